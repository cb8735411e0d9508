/*
 * Turns key and pad codes into engine input: a table by code gives the first binding of a key or
 * pad button, and the bindings chain on from it to drive axes, virtual keys and on-screen buttons.
 * Settings flow both ways, as stored codes are applied to the bindings and the resulting names are
 * published back. When a capture is asked for, the next fitting code becomes a stored rebinding
 * instead of input. The tables by code are built from the bindings' names, so they have to be
 * rebuilt after every rebinding.
 */
#include "app/window/portable/BindingRouter.h"

#include <algorithm>
#include <cctype>
#include <utility>

#include "app/window/portable/KeyNames.h"
#include "app/window/portable/Recorder.h"
#include "platform/engine/Engine.h"
#include "platform/engine/PlayerSettings.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Text.h"

namespace qb {

namespace {

using Device = InputBindings::Device;
using PDevice = PlayerSettings::Device;

// Every code a stored rebinding may hold.
constexpr size_t kCodes = PlayerSettings::kMaxCode + 1;
// An action the player never rebound.
constexpr int kNotStored = PlayerSettings::kUnbound - 1;

// The unsigned char matters: std::tolower is undefined for a negative char, which a byte above 127
// can be.
std::string lowerCase(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

bool inRange(int code) {
    return code >= 0 && static_cast<size_t>(code) < kCodes;
}

}  // namespace

BindingRouter::BindingRouter(Engine& engine, const KeyNames& names, Recorder* recorder)
    : engine_(engine),
      names_(names),
      recorder_(recorder),
      bindings_(engine.input()),
      escape_(names.keyCode("Escape")),
      keyBinding_(kCodes, -1),
      padBinding_(kCodes, -1),
      rawKey_(kCodes, -1),
      rawName_(kCodes),
      rawHeld_(kCodes, false) {
    // stored_ is still empty here while the list it is compared with has two entries per action,
    // so this first call goes past the early return and builds the tables.
    applySettings();
    if (recorder_) {
        bindings_.onAxisChanged = [this](const std::string& axis, float value) {
            recorder_->axis(axis, value, now());
        };
        bindings_.onKeyChanged = [this](const char* key, bool down) { recorder_->key(key, down, now()); };
    }
}

double BindingRouter::now() const {
    return engine_.time().unscaledTime();
}

// The settings come first: when the bindings changed, applySettings() clears helpFilled_, so the
// help is written again in the same step.
void BindingRouter::update() {
    if (engine_.playerSettings().version() != settingsSeen_) applySettings();
    if (Scene* scene = engine_.scene(); scene && scene != helpFilled_) fillHelp(*scene);
}

void BindingRouter::applySettings() {
    PlayerSettings& settings = engine_.playerSettings();
    const auto& actions = InputBindings::actions();
    // Most changes are of other settings: the bindings stay, and so do the keys held through them.
    std::vector<int> stored;
    // Two entries per action, keyboard then pad, so action 3 sits at 6 and 7. kNotStored is one
    // below kUnbound, which tells an action never rebound from one stored as unbound.
    for (const InputBindings::Action& a : actions)
        for (PDevice d : {PDevice::Keyboard, PDevice::Gamepad})
            stored.push_back(settings.hasBinding(d, a.id) ? settings.binding(d, a.id) : kNotStored);
    settingsSeen_ = settings.version();
    if (stored == stored_) return;
    stored_ = std::move(stored);
    // Each change starts over from the defaults, so the result depends on the stored codes alone
    // and not on earlier choices. The rebindings then go in by action order: if two actions store
    // the same key, the later one keeps it.
    bindings_.reset();
    for (size_t a = 0; a < actions.size(); ++a) {
        const int action = static_cast<int>(a);
        if (const int code = stored_[2 * a]; code != kNotStored)
            bindings_.rebind(action, Device::Keyboard, names_.keyName(code));
        if (const int code = stored_[2 * a + 1]; code != kNotStored)
            bindings_.rebind(action, Device::Gamepad, names_.padName(code));
    }
    remap();
    std::vector<PlayerSettings::Control> controls;
    for (size_t a = 0; a < actions.size(); ++a)
        controls.push_back({actions[a].id, actions[a].label,
                            bindings_.boundNames(static_cast<int>(a), Device::Keyboard),
                            bindings_.boundNames(static_cast<int>(a), Device::Gamepad)});
    settings.setControls(std::move(controls));
    // Read again because setControls() may itself raise the version, and update() would then come
    // back here for nothing.
    settingsSeen_ = settings.version();
    helpFilled_ = nullptr;
}

void BindingRouter::remap() {
    std::fill(keyBinding_.begin(), keyBinding_.end(), -1);
    std::fill(padBinding_.begin(), padBinding_.end(), -1);
    // Each key and pad button starts at its first binding; the bindings chain on from there.
    const auto all = InputBindings::defaults();
    for (size_t i = 0; i < all.size(); ++i) {
        const std::string& name = bindings_.name(static_cast<int>(i));
        if (name.empty()) continue;
        const bool keyboard = all[i].device == Device::Keyboard;
        const int code = keyboard ? names_.keyCode(name) : names_.padCode(name);
        // A name whose code falls outside the tables gets no entry, so no press reaches that row.
        if (!inRange(code)) continue;
        int& first = (keyboard ? keyBinding_ : padBinding_)[code];
        // Rows are walked upwards, so the lowest one stays. By default Space leads to the row of
        // the virtual key "Jump", and next() goes on from there to the row of the jump button.
        if (first < 0) first = static_cast<int>(i);
    }
}

void BindingRouter::fillHelp(Scene& scene) {
    // Marked before the texts are looked for, so a scene without them is searched once and not at
    // every step.
    helpFilled_ = &scene;
    const InputBindings::HelpColumns help = bindings_.currentHelp();
    const std::pair<const char*, const std::string*> columns[] = {{"controlsHelpActions", &help.actions},
                                                                  {"controlsHelpKeys", &help.keyboard},
                                                                  {"controlsHelpPad", &help.gamepad}};
    for (const auto& [name, text] : columns)
        if (SceneObject* obj = scene.find(name))
            if (Text* t = obj->getComponent<Text>()) t->setText(*text);
}

// A control index outside the published list counts as no capture, which is what lets take() index
// controls() without a check.
bool BindingRouter::asked() const {
    const PlayerSettings& settings = engine_.playerSettings();
    const int control = settings.capture().control;
    return control >= 0 && control < static_cast<int>(settings.controls().size());
}

bool BindingRouter::capturingPad() const {
    return asked() && engine_.playerSettings().capture().device == PDevice::Gamepad;
}

bool BindingRouter::captureKey(int code) {
    if (!asked()) return false;
    PlayerSettings& settings = engine_.playerSettings();
    const bool cancel = code == escape_;
    // While the pad is waited for, any key but Escape is refused, and the false leaves it to the
    // caller as an ordinary press.
    if (!cancel && settings.capture().device != PDevice::Keyboard) return false;
    // Written as the key it was, so a replay's capture takes it the same.
    if (recorder_) recorder_->key(lowerCase(names_.keyName(code)), true, now());
    if (cancel)
        settings.setCapture({});
    else
        take(code);
    return true;
}

bool BindingRouter::capturePad(int code) {
    if (!capturingPad()) return false;
    if (recorder_) recorder_->pad(names_.padName(code), true, now());
    take(code);
    return true;
}

// Callers must have passed asked(). The capture and the action's id are copied out first, because
// the next lines change the settings they come from.
void BindingRouter::take(int code) {
    PlayerSettings& settings = engine_.playerSettings();
    const PlayerSettings::Capture c = settings.capture();
    const std::string action = settings.controls()[c.control].action;
    settings.setCapture({});
    settings.setBinding(c.device, action, code);
    // At once, so the panel shows the new key rather than the old one for a frame.
    applySettings();
}

void BindingRouter::key(int code, bool down) {
    if (!inRange(code)) return;
    // A key that pressed a button has done its work: the game does not hear it by its own name too
    // (Escape closing the settings over the main menu must not also ask to quit).
    const bool pressed = binding(keyBinding_[code], down);
    // The bindings run before this test, so a key's axes and buttons follow it even when its own
    // name stays silent. After Escape pressed a button rawHeld_ is still false, so its release
    // stops here too and no lone key-up goes out.
    if (rawHeld_[code] == down || (down && pressed)) return;
    // The id is looked up once per code and kept. A code without a name returns before rawHeld_ is
    // set, so releaseAll() never passes the -1 to setKey().
    if (rawKey_[code] < 0) {
        rawName_[code] = lowerCase(names_.keyName(code));
        if (rawName_[code].empty()) return;
        rawKey_[code] = engine_.input().keyId(rawName_[code]);
    }
    rawHeld_[code] = down;
    engine_.input().setKey(rawKey_[code], down);
    if (recorder_) recorder_->key(rawName_[code], down, now());
}

void BindingRouter::pad(int code, bool down) {
    if (inRange(code)) binding(padBinding_[code], down);
}

void BindingRouter::releaseAll() {
    bindings_.releaseAll();
    // These releases are recorded here; those of the bindings' axes and virtual keys reach the
    // recorder through the callbacks set in the constructor.
    for (size_t code = 0; code < rawHeld_.size(); ++code)
        if (rawHeld_[code]) {
            rawHeld_[code] = false;
            engine_.input().setKey(rawKey_[code], false);
            if (recorder_) recorder_->key(rawName_[code], false, now());
        }
}

bool BindingRouter::binding(int first, bool down) {
    bool pressed = false;
    // Every row of the chain is told of the change, but once one has pressed a button the others
    // press none. Without that, Escape would pause by its first row and could resume by its second
    // at once. On the way up each row that names buttons has its held ones released.
    for (int index = first; index >= 0; index = bindings_.next(index)) {
        if (const char* button = bindings_.setHeld(index, down))
            pressed = pressed || press(button);
        else if (const char* names = InputBindings::defaults()[index].button; names && !down)
            releaseNamed(names);
    }
    return pressed;
}

bool BindingRouter::press(std::string_view names) {
    Scene* scene = engine_.scene();
    Button* button = scene ? InputBindings::firstAnswering(*scene, names) : nullptr;
    if (!button) return false;
    // The hold and the press are both recorded before the button's own handlers run, so whatever
    // those record comes after them.
    if (button->hold()) held(*button, true);
    if (recorder_) recorder_->press(Recorder::scriptName(button->object()), now());
    button->press();
    return true;
}

// Which name answered the press is not remembered, so all are looked up and those still held are
// let go. They are searched for in the present scene, so a button of a scene since left is not
// touched.
void BindingRouter::releaseNamed(std::string_view names) {
    Scene* scene = engine_.scene();
    if (!scene) return;
    while (!names.empty()) {
        const size_t space = names.find(' ');
        const SceneObject* obj = scene->find(names.substr(0, space));
        names = space == std::string_view::npos ? std::string_view() : names.substr(space + 1);
        if (Button* button = obj ? obj->getComponent<Button>() : nullptr; button && button->held()) {
            button->release();
            held(*button, false);
        }
    }
}

// Only a button that acts while held goes into a recording as held: others replay from their press.
void BindingRouter::held(Button& button, bool down) {
    if (recorder_ && (!button.onDown.empty() || !button.onUp.empty()))
        recorder_->hold(button.object().path(), down, now());
}

}  // namespace qb
