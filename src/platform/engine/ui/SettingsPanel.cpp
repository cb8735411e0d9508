/*
 * Shows the player settings and control bindings as text and changes them through operations that
 * buttons can bind. The values live in the engine's PlayerSettings; the panel keeps only the
 * selected control, the texts found in Awake and the settings version it last showed. Operations
 * write to the settings, and show() copies the state back into the texts, called directly or by
 * Update when the version has moved on. At most one control waits for a new key or pad button, and
 * moving the selection, unbinding or disabling the panel ends that wait.
 */
#include "platform/engine/ui/SettingsPanel.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/audio/AudioMixer.h"
#include "platform/engine/ui/Text.h"

namespace qb {

namespace {

using Id = PlayerSettings::Id;
using Device = PlayerSettings::Device;

// The frame cap is tested first because it is a plain number, with 0 meaning no cap. A range of
// exactly one step is a switch, so 0 to 1 reads ON or OFF, while 70 in a range of 0 to 100 reads
// "70%".
std::string shownValue(const PlayerSettings::Spec& s, int v) {
    if (s.id == Id::FrameCap) return v == 0 ? "OFF" : std::to_string(v);
    if (s.max - s.min == 1) return v ? "ON" : "OFF";
    return std::to_string(v) + "%";
}

}  // namespace

void SettingsPanel::describe(TypeInfo<SettingsPanel>& t) {
    using P = SettingsPanel;
    t.field("controlText", &P::controlText);
    t.field("keyText", &P::keyText);
    t.field("padText", &P::padText);
    t.field("control", &P::control);
    t.reading("masterGain", &P::masterGain);
    t.reading("musicGain", &P::musicGain);
    t.reading("effectsGain", &P::effectsGain);
    t.reading("fullscreen", &P::fullscreen);
    t.reading("swapInterval", &P::swapInterval);
    t.reading("frameTime", &P::frameTime);
    t.reading("pausesOnFocusLoss", &P::pausesOnFocusLoss);
    t.reading("mutesOnFocusLoss", &P::mutesOnFocusLoss);
    t.reading("focused", &P::focused);
    t.reading("aimX", &P::aimX);
    t.reading("aimY", &P::aimY);
    t.op("raise", &P::raise);
    t.op("lower", &P::lower);
    t.op("nextControl", &P::nextControl);
    t.op("previousControl", &P::previousControl);
    t.op("captureKey", &P::captureKey);
    t.op("capturePad", &P::capturePad);
    t.op("unbindKey", &P::unbindKey);
    t.op("unbindPad", &P::unbindPad);
}

PlayerSettings& SettingsPanel::settings() const {
    return engine().playerSettings();
}

// This and the readings below ask the engine on each call, so they report what is in effect there
// and not a copy held by the panel.
float SettingsPanel::masterGain() const {
    return engine().audio().gains().master;
}

float SettingsPanel::musicGain() const {
    return engine().audio().gains().music;
}

float SettingsPanel::effectsGain() const {
    return engine().audio().gains().effects;
}

bool SettingsPanel::fullscreen() const {
    return engine().windowPolicy().fullscreen();
}

int SettingsPanel::swapInterval() const {
    return engine().windowPolicy().swapInterval();
}

float SettingsPanel::frameTime() const {
    return static_cast<float>(engine().windowPolicy().frameTime());
}

bool SettingsPanel::pausesOnFocusLoss() const {
    return engine().windowPolicy().pausesOnFocusLoss();
}

bool SettingsPanel::mutesOnFocusLoss() const {
    return engine().windowPolicy().mutesOnFocusLoss();
}

bool SettingsPanel::focused() const {
    return engine().windowPolicy().focused();
}

float SettingsPanel::aimX() const {
    return settings().aimX();
}

float SettingsPanel::aimY() const {
    return settings().aimY();
}

void SettingsPanel::Awake() {
    // A setting's text is found by object name, the setting's name followed by "Value". An object
    // without a Text stores null, which show() skips.
    for (const PlayerSettings::Spec& s : PlayerSettings::specs())
        if (SceneObject* obj = scene().find(std::string(s.name) + "Value"))
            values_[static_cast<int>(s.id)] = obj->getComponent<Text>();
}

void SettingsPanel::OnEnable() {
    show();
}

void SettingsPanel::OnDisable() {
    // A capture left open would take the next key pressed in play.
    if (settings().capture().control >= 0) settings().setCapture({});
}

void SettingsPanel::Update() {
    // Catches changes made outside the panel's own operations; comparing versions spares the texts
    // on frames where nothing changed.
    if (settings().version() != shown_) show();
}

void SettingsPanel::raise(std::string name) {
    stepNamed(name, 1);
}

void SettingsPanel::lower(std::string name) {
    stepNamed(name, -1);
}

// Turns a name given by a binding into a setting and moves it one step up (1) or down (-1). An
// unknown name is logged and changes nothing.
void SettingsPanel::stepNamed(const std::string& name, int direction) {
    const PlayerSettings::Spec* s = PlayerSettings::find(name);
    if (!s) return engine().log().error("SettingsPanel: no setting \"" + name + "\"");
    settings().step(s->id, direction);
    show();
}

void SettingsPanel::nextControl() {
    const int n = static_cast<int>(settings().controls().size());
    if (n == 0) return;
    // Wraps past the end: with 3 controls, 2 goes to 0. The empty list has returned above, as % 0
    // is undefined.
    control = (control + 1) % n;
    // The open capture belongs to the control just left, so it is dropped before the texts are
    // redrawn.
    settings().setCapture({});
    show();
}

void SettingsPanel::previousControl() {
    const int n = static_cast<int>(settings().controls().size());
    if (n == 0) return;
    // Adding n keeps the left side from going negative, since % would then yield a negative index:
    // with 3 controls, 0 goes to (0 + 3 - 1) % 3 = 2.
    control = (control + n - 1) % n;
    settings().setCapture({});
    show();
}

void SettingsPanel::captureKey() {
    // Does nothing when the selection is past the end, as with an empty list. The prompt appears
    // at the next show(), not here.
    if (control < static_cast<int>(settings().controls().size()))
        settings().setCapture({control, Device::Keyboard});
}

void SettingsPanel::capturePad() {
    if (control < static_cast<int>(settings().controls().size()))
        settings().setCapture({control, Device::Gamepad});
}

void SettingsPanel::unbindKey() {
    unbind(Device::Keyboard);
}

void SettingsPanel::unbindPad() {
    unbind(Device::Gamepad);
}

void SettingsPanel::unbind(Device device) {
    const auto& controls = settings().controls();
    if (control >= static_cast<int>(controls.size())) return;
    // Ends any capture first, so the next key pressed does not bind a control that was just
    // cleared.
    settings().setCapture({});
    settings().setBinding(device, controls[control].action, PlayerSettings::kUnbound);
}

// Brings every text up to date with the settings. It also repairs the selection, so it must run
// before anything trusts control after the list of controls has shrunk.
void SettingsPanel::show() {
    const PlayerSettings& s = settings();
    shown_ = s.version();
    for (const PlayerSettings::Spec& spec : PlayerSettings::specs())
        if (Text* t = values_[static_cast<int>(spec.id)]; t) {
            const std::string v = shownValue(spec, s.value(spec.id));
            // Texts are set only when the words differ, so an unchanged one is left untouched.
            if (t->text() != v) t->setText(v);
        }
    const auto& controls = s.controls();
    // Done before controls[control] is read below. An empty list also gives 0, which is then never
    // used as an index because any is false.
    if (control >= static_cast<int>(controls.size())) control = 0;
    const bool any = !controls.empty();
    const PlayerSettings::Capture& c = s.capture();
    auto put = [](Text* t, const std::string& v) {
        if (t && t->text() != v) t->setText(v);
    };
    put(controlText, any ? controls[control].label : "-");
    // The prompt replaces the binding only if the capture is for both this control and this
    // device, so waiting for a key leaves the pad text as it is.
    put(keyText, !any                                                   ? "-"
                 : c.control == control && c.device == Device::Keyboard ? "PRESS A KEY"
                                                                        : controls[control].key);
    put(padText, !any                                                  ? "-"
                 : c.control == control && c.device == Device::Gamepad ? "PRESS A BUTTON"
                                                                       : controls[control].pad);
}

}  // namespace qb
