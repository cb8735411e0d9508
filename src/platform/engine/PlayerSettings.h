#pragma once
// What the player chose in the settings panel: volumes, the window's manners, the aim's feel and the
// rebound controls. Each is one integer in the stored settings under a "settings." key of its own,
// apart from the game's progress. A stored value outside its range (a hand-edited or older file)
// falls back to the default with one log line. A change is stored and saved at once, so it holds
// after a restart however the game ends.
//
// The engine applies the volumes to its mixer; the window front applies the window's settings (as
// WindowPolicy reads them) and the rebound controls; the game's aim and helicopter read the aim
// factors where they read the axes.
#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace qb {

class Log;
class Prefs;

class PlayerSettings {
public:
    enum class Id {
        MasterVolume,
        MusicVolume,
        EffectsVolume,
        Fullscreen,
        Vsync,
        FrameCap,
        InvertX,
        InvertY,
        AimSensitivity,
        PauseOnFocusLoss,
        MuteOnFocusLoss,
    };
    static constexpr int kCount = 11;
    // One setting: its name (the stored key is "settings." + name), its default and its values, a
    // range walked in steps, or a short list of choices walked round.
    struct Spec {
        Id id;
        const char* name;
        int defaultValue;
        int min, max, step;
        std::span<const int> choices;  // empty: the range
    };
    static std::span<const Spec> specs();
    // The setting of that name, or nullptr.
    static const Spec* find(std::string_view name);
    static std::string key(const Spec& spec) { return std::string("settings.") + spec.name; }

    // A control rebound by the player: the key or pad button's code as the front numbers it, or
    // kUnbound. A code is at most kMaxCode.
    static constexpr int kUnbound = -1;
    static constexpr int kMaxCode = 1023;
    enum class Device { Keyboard, Gamepad };
    static std::string bindingKey(Device device, std::string_view action);

    PlayerSettings(Prefs& prefs, Log& log);

    int value(Id id) const { return values_[static_cast<int>(id)]; }
    bool on(Id id) const { return value(id) != 0; }
    // Held to the setting's range (or its nearest choice), stored and saved; false if unchanged.
    bool set(Id id, int value);
    // One step up (+1) or down (-1): a switch flips, choices go round, a range stops at its ends.
    void step(Id id, int direction);

    // The stored rebinding of an action, or none when the player never rebound it.
    bool hasBinding(Device device, std::string_view action) const;
    int binding(Device device, std::string_view action) const;
    void setBinding(Device device, std::string_view action, int code);

    // The controls the front lets the player rebind, as the settings panel shows them: the action's
    // stored name, what the panel calls it and its current key and pad button. The front fills the
    // list, a headless run as the window does.
    struct Control {
        std::string action, label, key, pad;
    };
    const std::vector<Control>& controls() const { return controls_; }
    void setControls(std::vector<Control> controls);
    // The panel asks the front for the next key or pad button pressed, for one control.
    struct Capture {
        int control = -1;  // -1: none asked for
        Device device = Device::Keyboard;
    };
    const Capture& capture() const { return capture_; }
    void setCapture(Capture capture);

    // The turret aim's axis factors: the sensitivity, negative where inverted.
    float aimX() const;
    float aimY() const;
    // The helicopter's sticks: -1 where inverted, else 1.
    float signX() const { return on(Id::InvertX) ? -1.0f : 1.0f; }
    float signY() const { return on(Id::InvertY) ? -1.0f : 1.0f; }

    // Sound while the window is in the background and the player chose to mute it.
    void setFocusMuted(bool muted);
    float masterGain() const;
    float musicGain() const { return value(Id::MusicVolume) / 100.0f; }
    float effectsGain() const { return value(Id::EffectsVolume) / 100.0f; }

    // Counts every change, so a panel or a front can tell it missed one without being called.
    uint64_t version() const { return version_; }
    // Called after every change (the engine puts the volumes into its mixer).
    std::function<void()> onChanged;

private:
    int read(const std::string& key, int lo, int hi, int fallback) const;
    void changed();

    Prefs& prefs_;
    Log& log_;
    std::array<int, kCount> values_{};
    std::vector<Control> controls_;
    Capture capture_;
    bool focusMuted_ = false;
    uint64_t version_ = 0;
};

}  // namespace qb
