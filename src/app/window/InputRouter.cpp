#include "app/window/InputRouter.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <utility>

#include "app/window/portable/Recorder.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Selectable.h"
#include "platform/engine/ui/Text.h"
#include "platform/engine/ui/TextInput.h"
#include "platform/engine/ui/Toggle.h"
#include "platform/engine/ui/WidgetInput.h"
#include "platform/kits/joystick/Joystick.h"

namespace qb {

namespace {

using Device = InputBindings::Device;

// The virtual key of a key's own name: SDL's name in lower case.
std::string rawName(SDL_Scancode sc) {
    std::string name = SDL_GetScancodeName(sc);
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return name;
}

// A name that addresses the object in a script: its own name when unique, else its path.
std::string scriptName(const SceneObject& obj) {
    return obj.scene().findAllNamed(obj.name()).size() == 1 ? obj.name() : obj.path();
}

}  // namespace

InputRouter::InputRouter(Engine& engine, WidgetInput& widgets, Recorder* recorder)
    : engine_(engine),
      widgets_(widgets),
      recorder_(recorder),
      bindings_(engine.input()),
      mouseX_(engine.input().axisId("Mouse X")),
      mouseY_(engine.input().axisId("Mouse Y")),
      mouseButton_(engine.input().keyId("Mouse 0")),
      screenshotKey_(SDL_GetScancodeFromName(InputBindings::kScreenshotKey)),
      fullscreenKey_(SDL_GetScancodeFromName(InputBindings::kFullscreenKey)) {
    rawKey_.fill(-1);
    applyBindings();
    if (recorder_) {
        bindings_.onAxisChanged = [this](const std::string& axis, float value) {
            recorder_->axis(axis, value, engine_.time().unscaledTime());
        };
        bindings_.onKeyChanged = [this](const char* key, bool held) { recordKey(key, held); };
    }
    widgets_.onClick = [this](Selectable& s) { clicked(s); };
    widgets_.onHold = [this](Selectable& s, bool down) {
        if (auto* b = dynamic_cast<Button*>(&s)) held(*b, down);
    };
}

InputRouter::~InputRouter() {
    widgets_.onClick = nullptr;
    for (SDL_GameController* pad : pads_) SDL_GameControllerClose(pad);
}

void InputRouter::remap() {
    keyBinding_.fill(-1);
    padBinding_.fill(-1);
    triggerBinding_.fill(-1);
    // Each key and pad button starts at its first binding; the bindings chain on from there.
    const auto all = InputBindings::defaults();
    auto first = [](int& slot, size_t i) {
        if (slot < 0) slot = static_cast<int>(i);
    };
    for (size_t i = 0; i < all.size(); ++i) {
        const char* name = bindings_.name(static_cast<int>(i)).c_str();
        if (!name[0]) continue;
        if (all[i].device == Device::Keyboard) {
            SDL_Scancode sc = SDL_GetScancodeFromName(name);
            if (sc != SDL_SCANCODE_UNKNOWN) first(keyBinding_[sc], i);
        } else if (SDL_GameControllerButton b = SDL_GameControllerGetButtonFromString(name);
                   b != SDL_CONTROLLER_BUTTON_INVALID) {
            first(padBinding_[b], i);
        } else if (SDL_GameControllerAxis a = SDL_GameControllerGetAxisFromString(name);
                   a == SDL_CONTROLLER_AXIS_TRIGGERLEFT || a == SDL_CONTROLLER_AXIS_TRIGGERRIGHT) {
            first(triggerBinding_[a], i);
        }
    }
}

namespace {

// A pad's code in the stored settings: its button, or a trigger past the buttons.
constexpr int kTriggerCodes = 100;

std::string padName(int code) {
    const char* name =
        code >= kTriggerCodes
            ? SDL_GameControllerGetStringForAxis(static_cast<SDL_GameControllerAxis>(code - kTriggerCodes))
            : SDL_GameControllerGetStringForButton(static_cast<SDL_GameControllerButton>(code));
    return name ? name : "";
}

}  // namespace

void InputRouter::applyBindings() {
    PlayerSettings& settings = engine_.playerSettings();
    using PDevice = PlayerSettings::Device;
    bindings_.reset();
    const auto& actions = InputBindings::actions();
    for (size_t a = 0; a < actions.size(); ++a) {
        const int action = static_cast<int>(a);
        if (settings.hasBinding(PDevice::Keyboard, actions[a].id)) {
            const int code = settings.binding(PDevice::Keyboard, actions[a].id);
            const char* name = code >= 0 && code < SDL_NUM_SCANCODES
                                   ? SDL_GetScancodeName(static_cast<SDL_Scancode>(code))
                                   : "";
            bindings_.rebind(action, Device::Keyboard, name);
        }
        if (settings.hasBinding(PDevice::Gamepad, actions[a].id)) {
            const int code = settings.binding(PDevice::Gamepad, actions[a].id);
            bindings_.rebind(action, Device::Gamepad, code >= 0 ? padName(code) : "");
        }
    }
    remap();
    std::vector<PlayerSettings::Control> controls;
    for (size_t a = 0; a < actions.size(); ++a)
        controls.push_back({actions[a].id, actions[a].label,
                            bindings_.boundNames(static_cast<int>(a), Device::Keyboard),
                            bindings_.boundNames(static_cast<int>(a), Device::Gamepad)});
    settings.setControls(std::move(controls));
    settingsSeen_ = settings.version();
    helpFilled_ = nullptr;
}

bool InputRouter::captured(const SDL_Event& e) {
    PlayerSettings& settings = engine_.playerSettings();
    const PlayerSettings::Capture c = settings.capture();
    const bool asked = c.control >= 0 && c.control < static_cast<int>(settings.controls().size());
    using PDevice = PlayerSettings::Device;
    int code = -1;
    if (e.type == SDL_CONTROLLERAXISMOTION && (e.caxis.axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT ||
                                               e.caxis.axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT)) {
        // A trigger counts as pressed once it passes the press travel from rest.
        const float travel = InputBindings::deadZone(static_cast<float>(e.caxis.value) / 32767.0f);
        bool& pressed = triggerPressed_[e.caxis.axis];
        const bool was = pressed;
        if (travel > InputBindings::kCapturePress)
            pressed = true;
        else if (travel < InputBindings::kCaptureRest)
            pressed = false;
        if (!asked || c.device != PDevice::Gamepad) return false;
        if (was || !pressed) return true;
        code = kTriggerCodes + e.caxis.axis;
    } else if (!asked) {
        return false;
    } else if (e.type == SDL_KEYDOWN && !e.key.repeat) {
        if (e.key.keysym.scancode == SDL_SCANCODE_ESCAPE) {
            settings.setCapture({});
            return true;
        }
        if (c.device != PDevice::Keyboard) return false;
        code = e.key.keysym.scancode;
    } else if (e.type == SDL_CONTROLLERBUTTONDOWN && c.device == PDevice::Gamepad) {
        code = e.cbutton.button;
    } else {
        return false;
    }
    const std::string action = settings.controls()[c.control].action;
    settings.setCapture({});
    settings.setBinding(c.device, action, code);
    return true;
}

void InputRouter::recordKey(const std::string& name, bool down) {
    if (recorder_) recorder_->key(name, down, engine_.time().unscaledTime());
}

void InputRouter::focus(bool has) {
    if (!has) releaseKeys();
    if (engine_.windowPolicy().setFocused(has)) pressNamed(InputBindings::kPauseButton);
}

void InputRouter::poll(SDL_Window* window) {
    int w = 0, h = 0, pw = 0, ph = 0;
    SDL_GetWindowSize(window, &w, &h);
    SDL_GL_GetDrawableSize(window, &pw, &ph);
    drawable_ = {static_cast<float>(pw), static_cast<float>(ph)};
    pointScale_ = w > 0 ? static_cast<float>(pw) / static_cast<float>(w) : 1.0f;
    // The pointer axes are this frame's movement: they sum the frame's motion events.
    engine_.input().setAxis(mouseX_, 0);
    engine_.input().setAxis(mouseY_, 0);
    if (engine_.playerSettings().version() != settingsSeen_) applyBindings();
    SDL_Event e;
    while (SDL_PollEvent(&e)) handle(e);
    gatherJoysticks();
    if (recorder_) {
        const double t = engine_.time().unscaledTime();
        recorder_->axis("Mouse X", engine_.input().axis(mouseX_), t);
        recorder_->axis("Mouse Y", engine_.input().axis(mouseY_), t);
    }
    if (Scene* scene = engine_.scene(); scene && scene != helpFilled_) fillHelp(*scene);
}

void InputRouter::fillHelp(Scene& scene) {
    helpFilled_ = &scene;
    const InputBindings::HelpColumns help = bindings_.currentHelp();
    const std::pair<const char*, const std::string*> columns[] = {{"controlsHelpActions", &help.actions},
                                                                  {"controlsHelpKeys", &help.keyboard},
                                                                  {"controlsHelpPad", &help.gamepad}};
    for (const auto& [name, text] : columns)
        if (SceneObject* obj = scene.find(name))
            if (Text* t = obj->getComponent<Text>()) t->setText(*text);
}

void InputRouter::gatherJoysticks() {
    std::array<InputBindings::Reading, 2 * WidgetInput::kMaxPointers> readings;
    size_t n = 0;
    widgets_.forEachHeld([&](Selectable& s) {
        if (const auto* stick = dynamic_cast<const Joystick*>(&s)) {
            readings[n++] = {stick->horizontalId(), stick->value().x};
            readings[n++] = {stick->verticalId(), stick->value().y};
        }
    });
    bindings_.setOnScreen({readings.data(), n});
    if (recorder_) recordSticks();
}

void InputRouter::recordSticks() {
    const double t = engine_.time().unscaledTime();
    sticksHeld_.swap(sticksHeldNow_);
    sticksHeldNow_.clear();
    widgets_.forEachHeld([&](Selectable& s) {
        if (const auto* stick = dynamic_cast<const Joystick*>(&s)) {
            const std::pair<const std::string*, float> axes[] = {{&stick->horizontalAxis, stick->value().x},
                                                                 {&stick->verticalAxis, stick->value().y}};
            for (const auto& [name, value] : axes)
                if (!bindings_.drives(engine_.input().axisId(*name))) {
                    recorder_->axis(*name, value, t);
                    sticksHeldNow_.push_back(*name);
                }
        }
    });
    // A stick let go has given its axes back: what they read now.
    for (const std::string& name : sticksHeld_)
        if (std::find(sticksHeldNow_.begin(), sticksHeldNow_.end(), name) == sticksHeldNow_.end())
            recorder_->axis(name, engine_.input().axis(name), t);
}

bool InputRouter::takeScreenshotRequest() {
    return std::exchange(screenshotRequested_, false);
}

bool InputRouter::takeFullscreenRequest() {
    return std::exchange(fullscreenRequested_, false);
}

void InputRouter::handle(const SDL_Event& e) {
    if (captured(e)) return;
    switch (e.type) {
        case SDL_QUIT:
            engine_.quit();
            break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST || e.window.event == SDL_WINDOWEVENT_MINIMIZED)
                focus(false);
            else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED)
                focus(true);
            break;
        case SDL_KEYDOWN:
            key(e.key, true);
            break;
        case SDL_KEYUP:
            key(e.key, false);
            break;
        case SDL_TEXTINPUT:
            if (TextInput* input = widgets_.focused()) input->insertText(e.text.text);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (e.button.button != SDL_BUTTON_LEFT) break;
            // The look's button hears the mouse SDL makes up from a touch too: a touch counts.
            if (engine_.input().key(mouseButton_) != (e.type == SDL_MOUSEBUTTONDOWN)) {
                engine_.input().setKey(mouseButton_, e.type == SDL_MOUSEBUTTONDOWN);
                recordKey("Mouse 0", e.type == SDL_MOUSEBUTTONDOWN);
            }
            if (e.button.which == SDL_TOUCH_MOUSEID) break;
            if (e.type == SDL_MOUSEBUTTONDOWN)
                widgets_.pointerDown(mousePoint(e.button.x, e.button.y), drawable_);
            else
                widgets_.pointerUp(mousePoint(e.button.x, e.button.y), drawable_);
            break;
        case SDL_MOUSEMOTION:
            pointerMoved(e.motion);
            if (e.motion.which != SDL_TOUCH_MOUSEID)
                widgets_.pointerMove(mousePoint(e.motion.x, e.motion.y), drawable_);
            break;
        case SDL_FINGERDOWN:
            widgets_.pointerDown(fingerPoint(e.tfinger), drawable_, e.tfinger.fingerId);
            break;
        case SDL_FINGERMOTION:
            widgets_.pointerMove(fingerPoint(e.tfinger), drawable_, e.tfinger.fingerId);
            break;
        case SDL_FINGERUP:
            widgets_.pointerUp(fingerPoint(e.tfinger), drawable_, e.tfinger.fingerId);
            break;
        case SDL_CONTROLLERDEVICEADDED:
            openPad(e.cdevice.which);
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            closePad(e.cdevice.which);
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            if (e.cbutton.button < padBinding_.size())
                binding(padBinding_[e.cbutton.button], e.type == SDL_CONTROLLERBUTTONDOWN);
            break;
        case SDL_CONTROLLERAXISMOTION: {
            using Stick = InputBindings::Stick;
            const float v = static_cast<float>(e.caxis.value) / 32767.0f;
            if (e.caxis.axis < triggerBinding_.size() && triggerBinding_[e.caxis.axis] >= 0) {
                trigger(triggerBinding_[e.caxis.axis], v);
                break;
            }
            // SDL's sticks read y down; the virtual axes read y up.
            switch (e.caxis.axis) {
                case SDL_CONTROLLER_AXIS_LEFTX:
                    bindings_.setStick(Stick::LeftX, v);
                    break;
                case SDL_CONTROLLER_AXIS_LEFTY:
                    bindings_.setStick(Stick::LeftY, -v);
                    break;
                case SDL_CONTROLLER_AXIS_RIGHTX:
                    bindings_.setStick(Stick::RightX, v);
                    break;
                case SDL_CONTROLLER_AXIS_RIGHTY:
                    bindings_.setStick(Stick::RightY, -v);
                    break;
                default:
                    break;
            }
            break;
        }
        default:
            break;
    }
}

void InputRouter::key(const SDL_KeyboardEvent& e, bool down) {
    const SDL_Scancode sc = e.keysym.scancode;
    if (sc <= SDL_SCANCODE_UNKNOWN || sc >= SDL_NUM_SCANCODES) return;
    if (down && e.repeat) {
        if (widgets_.focused()) typing(e);
        return;
    }
    if (down && sc == screenshotKey_) {
        screenshotRequested_ = true;
        return;
    }
    if (down && (sc == fullscreenKey_ ||
                 ((sc == SDL_SCANCODE_RETURN || sc == SDL_SCANCODE_KP_ENTER) && (e.keysym.mod & KMOD_ALT)))) {
        fullscreenRequested_ = true;
        return;
    }
    // Keys go up whatever has the focus, so nothing stays held from before an edit began.
    if (down && widgets_.focused()) return typing(e);
    // A key that pressed a button has done its work: the game does not hear it by its own name too
    // (Escape closing the settings over the main menu must not also ask to quit).
    const bool pressed = binding(keyBinding_[sc], down);
    if (rawHeld_[sc] != down && !(down && pressed)) {
        if (rawKey_[sc] < 0) {
            const std::string name = rawName(sc);
            if (name.empty()) return;
            rawKey_[sc] = engine_.input().keyId(name);
        }
        rawHeld_[sc] = down;
        engine_.input().setKey(rawKey_[sc], down);
        if (recorder_) recordKey(rawName(sc), down);
    }
}

void InputRouter::typing(const SDL_KeyboardEvent& e) {
    TextInput* input = widgets_.focused();
    switch (e.keysym.scancode) {
        case SDL_SCANCODE_BACKSPACE:
            input->deleteBackward();
            break;
        case SDL_SCANCODE_RETURN:
        case SDL_SCANCODE_KP_ENTER:
        case SDL_SCANCODE_ESCAPE:
            widgets_.endEdit();
            break;
        default:
            break;
    }
}

bool InputRouter::binding(int first, bool down) {
    bool pressed = false;
    for (int index = first; index >= 0; index = bindings_.next(index)) {
        if (const char* button = bindings_.setHeld(index, down))
            pressed = pressed || pressNamed(button);
        else if (const char* names = InputBindings::defaults()[index].button; names && !down)
            releaseNamed(names);
    }
    return pressed;
}

Vec2 InputRouter::mousePoint(Sint32 x, Sint32 y) const {
    return Vec2{static_cast<float>(x), static_cast<float>(y)} * pointScale_;
}

Vec2 InputRouter::fingerPoint(const SDL_TouchFingerEvent& f) const {
    return {f.x * drawable_.x, f.y * drawable_.y};
}

// Held past the press travel, let go below the rest, so a finger resting near the middle does not
// flicker.
void InputRouter::trigger(int index, float travel) {
    if (travel > InputBindings::kCapturePress)
        binding(index, true);
    else if (travel < InputBindings::kCaptureRest)
        binding(index, false);
}

void InputRouter::clicked(Selectable& s) {
    if (!recorder_) return;
    const double t = engine_.time().unscaledTime();
    if (dynamic_cast<Button*>(&s))
        recorder_->press(scriptName(s.object()), t);
    else if (dynamic_cast<Toggle*>(&s))
        recorder_->toggle(s.object().path(), t);
}

// A binding's button is pressed as a tap on it would be, and held until the key comes up.
bool InputRouter::pressNamed(std::string_view names) {
    Scene* scene = engine_.scene();
    Button* button = scene ? InputBindings::firstAnswering(*scene, names) : nullptr;
    if (!button) return false;
    if (button->hold()) held(*button, true);
    if (recorder_) recorder_->press(scriptName(button->object()), engine_.time().unscaledTime());
    button->press();
    return true;
}

void InputRouter::releaseNamed(std::string_view names) {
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
void InputRouter::held(Button& button, bool down) {
    if (recorder_ && (!button.onDown.empty() || !button.onUp.empty()))
        recorder_->hold(button.object().path(), down, engine_.time().unscaledTime());
}

void InputRouter::pointerMoved(const SDL_MouseMotionEvent& m) {
    // Window points, a tenth each, upward positive.
    constexpr float kUnitsPerPoint = 0.1f;
    Input& input = engine_.input();
    input.setAxis(mouseX_, input.axis(mouseX_) + static_cast<float>(m.xrel) * kUnitsPerPoint);
    input.setAxis(mouseY_, input.axis(mouseY_) - static_cast<float>(m.yrel) * kUnitsPerPoint);
}

void InputRouter::releaseKeys() {
    bindings_.releaseAll();
    if (engine_.input().key(mouseButton_)) {
        engine_.input().setKey(mouseButton_, false);
        recordKey("Mouse 0", false);
    }
    for (size_t sc = 0; sc < rawHeld_.size(); ++sc)
        if (rawHeld_[sc]) {
            rawHeld_[sc] = false;
            engine_.input().setKey(rawKey_[sc], false);
            if (recorder_) recordKey(rawName(static_cast<SDL_Scancode>(sc)), false);
        }
}

void InputRouter::openPad(int deviceIndex) {
    if (SDL_GameController* pad = SDL_GameControllerOpen(deviceIndex)) pads_.push_back(pad);
}

void InputRouter::closePad(SDL_JoystickID id) {
    auto it = std::find_if(pads_.begin(), pads_.end(), [id](SDL_GameController* pad) {
        return SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad)) == id;
    });
    if (it == pads_.end()) return;
    SDL_GameControllerClose(*it);
    pads_.erase(it);
    bindings_.releaseAll();
}

}  // namespace qb
