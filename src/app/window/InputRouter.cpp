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
    keyBinding_.fill(-1);
    padBinding_.fill(-1);
    triggerBinding_.fill(-1);
    rawKey_.fill(-1);
    // Each key and pad button starts at its first binding; the bindings chain on from there.
    const auto all = InputBindings::defaults();
    auto first = [](int& slot, size_t i) {
        if (slot < 0) slot = static_cast<int>(i);
    };
    for (size_t i = 0; i < all.size(); ++i) {
        if (all[i].device == Device::Keyboard) {
            SDL_Scancode sc = SDL_GetScancodeFromName(all[i].name);
            if (sc != SDL_SCANCODE_UNKNOWN) first(keyBinding_[sc], i);
        } else if (SDL_GameControllerButton b = SDL_GameControllerGetButtonFromString(all[i].name);
                   b != SDL_CONTROLLER_BUTTON_INVALID) {
            first(padBinding_[b], i);
        } else if (SDL_GameControllerAxis a = SDL_GameControllerGetAxisFromString(all[i].name);
                   a == SDL_CONTROLLER_AXIS_TRIGGERLEFT || a == SDL_CONTROLLER_AXIS_TRIGGERRIGHT) {
            first(triggerBinding_[a], i);
        }
    }
    if (recorder_) {
        bindings_.onAxisChanged = [this](const std::string& axis, float value) {
            recorder_->axis(axis, value, engine_.time().unscaledTime());
        };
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

void InputRouter::poll(SDL_Window* window) {
    int w = 0, h = 0, pw = 0, ph = 0;
    SDL_GetWindowSize(window, &w, &h);
    SDL_GL_GetDrawableSize(window, &pw, &ph);
    drawable_ = {static_cast<float>(pw), static_cast<float>(ph)};
    pointScale_ = w > 0 ? static_cast<float>(pw) / static_cast<float>(w) : 1.0f;
    // The pointer axes are this frame's movement: they sum the frame's motion events.
    engine_.input().setAxis(mouseX_, 0);
    engine_.input().setAxis(mouseY_, 0);
    SDL_Event e;
    while (SDL_PollEvent(&e)) handle(e);
    gatherJoysticks();
    if (Scene* scene = engine_.scene(); scene && scene != helpFilled_) fillHelp(*scene);
}

void InputRouter::fillHelp(Scene& scene) {
    helpFilled_ = &scene;
    const InputBindings::HelpColumns help = InputBindings::help();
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
}

bool InputRouter::takeScreenshotRequest() {
    return std::exchange(screenshotRequested_, false);
}

bool InputRouter::takeFullscreenRequest() {
    return std::exchange(fullscreenRequested_, false);
}

void InputRouter::handle(const SDL_Event& e) {
    switch (e.type) {
        case SDL_QUIT:
            engine_.quit();
            break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST || e.window.event == SDL_WINDOWEVENT_MINIMIZED) {
                releaseKeys();
                pressNamed(InputBindings::kPauseButton);
            }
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
            engine_.input().setKey(mouseButton_, e.type == SDL_MOUSEBUTTONDOWN);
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
    if (rawHeld_[sc] != down) {
        if (rawKey_[sc] < 0) {
            std::string name = SDL_GetScancodeName(sc);
            std::transform(name.begin(), name.end(), name.begin(),
                           [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
            if (name.empty()) return;
            rawKey_[sc] = engine_.input().keyId(name);
        }
        rawHeld_[sc] = down;
        engine_.input().setKey(rawKey_[sc], down);
    }
    binding(keyBinding_[sc], down);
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

void InputRouter::binding(int first, bool down) {
    bool pressed = false;
    for (int index = first; index >= 0; index = bindings_.next(index)) {
        if (const char* button = bindings_.setHeld(index, down))
            pressed = pressed || pressNamed(button);
        else if (const char* names = InputBindings::defaults()[index].button; names && !down)
            releaseNamed(names);
    }
}

Vec2 InputRouter::mousePoint(Sint32 x, Sint32 y) const {
    return Vec2{static_cast<float>(x), static_cast<float>(y)} * pointScale_;
}

Vec2 InputRouter::fingerPoint(const SDL_TouchFingerEvent& f) const {
    return {f.x * drawable_.x, f.y * drawable_.y};
}

// Held past 0.6 of the travel, let go below 0.4, so a finger resting near the middle does not flicker.
void InputRouter::trigger(int index, float travel) {
    if (travel > 0.6f)
        binding(index, true);
    else if (travel < 0.4f)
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
    engine_.input().setKey(mouseButton_, false);
    for (size_t sc = 0; sc < rawHeld_.size(); ++sc)
        if (rawHeld_[sc]) {
            rawHeld_[sc] = false;
            engine_.input().setKey(rawKey_[sc], false);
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
