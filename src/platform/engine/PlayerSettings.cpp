/*
 * Holds the settings as integers in memory, loaded at construction and checked against a fixed
 * table of ranges and choices. A new value is first brought into its range or list, and only a
 * real difference is stored, saved and announced. Rebindings have no copy here: each query goes
 * back to the store. An announcement raises the version before it calls the listener, which
 * therefore reads the new state.
 */
#include "platform/engine/PlayerSettings.h"

#include <algorithm>
#include <cstdlib>

#include "platform/engine/Log.h"
#include "platform/engine/Prefs.h"

namespace qb {

namespace {

using Id = PlayerSettings::Id;

// Frames a second; 0 leaves the rate to the display (or to nothing).
constexpr int kFrameCaps[] = {30, 60, 120, 0};

// clang-format off
constexpr PlayerSettings::Spec kSpecs[] = {
    {Id::MasterVolume,     "masterVolume",     100, 0,  100, 10, {}},
    {Id::MusicVolume,      "musicVolume",      100, 0,  100, 10, {}},
    {Id::EffectsVolume,    "effectsVolume",    100, 0,  100, 10, {}},
    {Id::Fullscreen,       "fullscreen",       0,   0,  1,   1,  {}},
    {Id::Vsync,            "vsync",            1,   0,  1,   1,  {}},
    {Id::FrameCap,         "frameCap",         60,  0,  120, 0,  kFrameCaps},
    {Id::InvertX,          "invertX",          0,   0,  1,   1,  {}},
    {Id::InvertY,          "invertY",          0,   0,  1,   1,  {}},
    {Id::AimSensitivity,   "aimSensitivity",   100, 25, 300, 25, {}},  // percent
    {Id::PauseOnFocusLoss, "pauseOnFocusLoss", 1,   0,  1,   1,  {}},
    {Id::MuteOnFocusLoss,  "muteOnFocusLoss",  0,   0,  1,   1,  {}},
};
// clang-format on
static_assert(std::size(kSpecs) == PlayerSettings::kCount);

// The id is used as the index, so the table's rows must stand in the enum's order; the
// static_assert checks only their number.
const PlayerSettings::Spec& spec(Id id) {
    return kSpecs[static_cast<int>(id)];
}

bool isChoice(const PlayerSettings::Spec& s, int v) {
    return std::find(s.choices.begin(), s.choices.end(), v) != s.choices.end();
}

}  // namespace

std::span<const PlayerSettings::Spec> PlayerSettings::specs() {
    return kSpecs;
}

const PlayerSettings::Spec* PlayerSettings::find(std::string_view name) {
    for (const Spec& s : kSpecs)
        if (name == s.name) return &s;
    return nullptr;
}

std::string PlayerSettings::bindingKey(Device device, std::string_view action) {
    return std::string(device == Device::Keyboard ? "settings.key." : "settings.pad.") + std::string(action);
}

PlayerSettings::PlayerSettings(Prefs& prefs, Log& log) : prefs_(prefs), log_(log) {
    for (size_t i = 0; i < std::size(kSpecs); ++i) {
        const Spec& s = kSpecs[i];
        values_[i] = read(key(s), s.min, s.max, s.defaultValue);
        // The range alone does not prove a choice: a stored frameCap of 45 lies within 0..120 and
        // passes read, yet is not in the list, so it becomes 60.
        if (!s.choices.empty() && !isChoice(s, values_[i])) {
            log_.write("stored setting \"" + key(s) + "\" = " + std::to_string(values_[i]) +
                       " is not one of its choices; using " + std::to_string(s.defaultValue));
            values_[i] = s.defaultValue;
        }
    }
}

int PlayerSettings::read(const std::string& key, int lo, int hi, int fallback) const {
    // A setting never stored is normal, so it takes the fallback without a log line.
    if (!prefs_.hasKey(key)) return fallback;
    const int v = prefs_.getInt(key, fallback);
    if (v >= lo && v <= hi) return v;
    log_.write("stored setting \"" + key + "\" = " + std::to_string(v) + " is outside " + std::to_string(lo) +
               ".." + std::to_string(hi) + "; using " + std::to_string(fallback));
    return fallback;
}

bool PlayerSettings::set(Id id, int v) {
    const Spec& s = spec(id);
    if (s.choices.empty()) {
        v = std::clamp(v, s.min, s.max);
    } else if (!isChoice(s, v)) {
        // On a tie the earlier choice wins: 90 is 30 away from both 60 and 120 and becomes 60.
        v = *std::min_element(s.choices.begin(), s.choices.end(),
                              [v](int a, int b) { return std::abs(a - v) < std::abs(b - v); });
    }
    int& slot = values_[static_cast<int>(id)];
    if (slot == v) return false;
    slot = v;
    prefs_.setInt(key(s), v);
    prefs_.save();
    changed();
    return true;
}

void PlayerSettings::step(Id id, int direction) {
    const Spec& s = spec(id);
    const int v = value(id);
    // A span of 1 marks a switch, mirrored whatever the direction: 1 - (1 - 0) = 0. A range relies
    // on set to clamp: 100 + 10 comes back to 100, so nothing is saved.
    if (s.choices.empty()) {
        // A switch flips either way; a range stops at its ends.
        set(id, s.max - s.min == 1 ? s.max - (v - s.min) : v + direction * s.step);
        return;
    }
    const auto n = static_cast<int>(s.choices.size());
    // The constructor and set admit only listed values, so the search finds one. Adding n keeps
    // the index from going negative: down from 30, (-1 % 4 + 4) % 4 = 3, the last choice.
    const int at = static_cast<int>(std::find(s.choices.begin(), s.choices.end(), v) - s.choices.begin());
    set(id, s.choices[((at + (direction < 0 ? -1 : 1)) % n + n) % n]);
}

bool PlayerSettings::hasBinding(Device device, std::string_view action) const {
    return prefs_.hasKey(bindingKey(device, action));
}

int PlayerSettings::binding(Device device, std::string_view action) const {
    // A missing, out-of-range or deliberately unbound code reads as kUnbound; hasBinding tells
    // whether anything is stored.
    return read(bindingKey(device, action), kUnbound, kMaxCode, kUnbound);
}

void PlayerSettings::setBinding(Device device, std::string_view action, int code) {
    // Unlike set, this saves and announces even an unchanged code.
    prefs_.setInt(bindingKey(device, action), std::clamp(code, kUnbound, kMaxCode));
    prefs_.save();
    changed();
}

void PlayerSettings::setControls(std::vector<Control> controls) {
    controls_ = std::move(controls);
    changed();
}

void PlayerSettings::setCapture(Capture capture) {
    capture_ = capture;
    changed();
}

// Stored as percent: 150 with the axis inverted gives -1.5.
float PlayerSettings::aimX() const {
    return value(Id::AimSensitivity) / 100.0f * signX();
}

float PlayerSettings::aimY() const {
    return value(Id::AimSensitivity) / 100.0f * signY();
}

void PlayerSettings::setFocusMuted(bool muted) {
    // Repeated calls with the same state announce nothing.
    if (focusMuted_ == muted) return;
    focusMuted_ = muted;
    changed();
}

float PlayerSettings::masterGain() const {
    // Muting leaves the stored volume alone, so it returns when the mute is lifted.
    return focusMuted_ ? 0.0f : value(Id::MasterVolume) / 100.0f;
}

void PlayerSettings::changed() {
    ++version_;
    if (onChanged) onChanged();
}

}  // namespace qb
