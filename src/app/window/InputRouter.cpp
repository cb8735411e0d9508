/*
 * Drains SDL's event queue once a frame and turns each event into engine input, a widget pointer
 * or a request flag. poll() measures the window and zeroes the pointer axes, then hands each event
 * to handle(), which offers it to a pending capture before sorting it by type. Once the queue is
 * empty, the held joysticks are read and the frame's pointer axes recorded. Key states, pointer
 * scale and trigger states carry over from event to event, so the order inside poll() matters. The
 * screenshot and fullscreen flags wait until the caller takes them.
 */
#include "app/window/InputRouter.h"

#include <algorithm>
#include <string>
#include <utility>

#include "app/window/portable/Recorder.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Selectable.h"
#include "platform/engine/ui/TextInput.h"
#include "platform/engine/ui/Toggle.h"
#include "platform/engine/ui/WidgetInput.h"
#include "platform/kits/joystick/Joystick.h"

namespace qb {

// names_ is declared before controls_, so it is already built when controls_ receives it; keep
// that order in the class. A shortcut name SDL does not know gives SDL_SCANCODE_UNKNOWN, which
// key() drops before it compares shortcuts.
InputRouter::InputRouter(Engine& engine, WidgetInput& widgets, Recorder* recorder)
    : engine_(engine),
      widgets_(widgets),
      recorder_(recorder),
      controls_(engine, names_, recorder),
      mouseX_(engine.input().axisId("Mouse X")),
      mouseY_(engine.input().axisId("Mouse Y")),
      mouseButton_(engine.input().keyId("Mouse 0")),
      screenshotKey_(SDL_GetScancodeFromName(InputBindings::kScreenshotKey)),
      fullscreenKey_(SDL_GetScancodeFromName(InputBindings::kFullscreenKey)) {
    widgets_.onClick = [this](Selectable& s) { clicked(s); };
    widgets_.onHold = [this](Selectable& s, bool down) {
        // Only buttons pass their hold on to the controls; a held joystick is read by
        // gatherJoysticks() instead.
        if (auto* b = dynamic_cast<Button*>(&s)) controls_.held(*b, down);
    };
}

// Touches widgets_ and SDL, so the router has to go before the widgets and before SDL shuts down.
InputRouter::~InputRouter() {
    widgets_.onClick = nullptr;
    for (SDL_GameController* pad : pads_) SDL_GameControllerClose(pad);
}

// True swallows the event, so a press taken by a capture does not also act in the game. Key and
// button releases are not looked at here and go on to the controls as usual.
bool InputRouter::captured(const SDL_Event& e) {
    if (e.type == SDL_CONTROLLERAXISMOTION && (e.caxis.axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT ||
                                               e.caxis.axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT)) {
        // A trigger counts as pressed once it passes the press travel from rest.
        const float travel = InputBindings::deadZone(static_cast<float>(e.caxis.value) / 32767.0f);
        // The state is kept up even while no capture waits. A trigger already down when a capture
        // begins has was == true and is not taken; it must first fall below the rest and be
        // pressed again. Between the two limits the old state stands.
        bool& pressed = triggerPressed_[e.caxis.axis];
        const bool was = pressed;
        if (travel > InputBindings::kCapturePress)
            pressed = true;
        else if (travel < InputBindings::kCaptureRest)
            pressed = false;
        if (!controls_.capturingPad()) return false;
        if (!was && pressed) controls_.capturePad(KeyNames::kTriggerCodes + e.caxis.axis);
        // While a capture waits, all trigger motion is swallowed, including the part that did not
        // count as a press.
        return true;
    }
    if (e.type == SDL_KEYDOWN && !e.key.repeat) return controls_.captureKey(e.key.keysym.scancode);
    if (e.type == SDL_CONTROLLERBUTTONDOWN) return controls_.capturePad(e.cbutton.button);
    return false;
}

void InputRouter::recordKey(const std::string& name, bool down) {
    if (recorder_) recorder_->key(name, down, engine_.time().unscaledTime());
}

void InputRouter::focus(bool has) {
    // Keys are let go first, so a recording holds the mouse button's release before the loss of
    // focus.
    if (!has) releaseKeys();
    // Recorded as the focus change itself, not the pause it may press: the replay then pauses and
    // mutes as the settings ask, as the window did.
    if (recorder_) recorder_->command({{"do", "focus"}, {"value", has}}, engine_.time().unscaledTime());
    InputBindings::focusChanged(engine_, has);
}

void InputRouter::poll(SDL_Window* window) {
    int w = 0, h = 0, pw = 0, ph = 0;
    SDL_GetWindowSize(window, &w, &h);
    SDL_GL_GetDrawableSize(window, &pw, &ph);
    drawable_ = {static_cast<float>(pw), static_cast<float>(ph)};
    // A window 800 points wide with 1600 drawable pixels gives 2. A width of zero falls back to 1
    // rather than dividing by it. Both sizes are read before any event, since the pointer
    // positions below depend on them.
    pointScale_ = w > 0 ? static_cast<float>(pw) / static_cast<float>(w) : 1.0f;
    // The pointer axes are this frame's movement: they sum the frame's motion events.
    engine_.input().setAxis(mouseX_, 0);
    engine_.input().setAxis(mouseY_, 0);
    controls_.update();
    SDL_Event e;
    while (SDL_PollEvent(&e)) handle(e);
    gatherJoysticks();
    // Written after the queue is empty, so each frame records one total per axis, zero included,
    // however many motion events came in.
    if (recorder_) {
        const double t = engine_.time().unscaledTime();
        recorder_->axis("Mouse X", engine_.input().axis(mouseX_), t);
        recorder_->axis("Mouse Y", engine_.input().axis(mouseY_), t);
    }
}

void InputRouter::gatherJoysticks() {
    // Room for a horizontal and a vertical reading for each pointer; n counts those filled, and
    // only that part is handed on.
    std::array<InputBindings::Reading, 2 * WidgetInput::kMaxPointers> readings;
    size_t n = 0;
    widgets_.forEachHeld([&](Selectable& s) {
        if (const auto* stick = dynamic_cast<const Joystick*>(&s)) {
            readings[n++] = {stick->horizontalId(), stick->value().x};
            readings[n++] = {stick->verticalId(), stick->value().y};
        }
    });
    controls_.bindings().setOnScreen({readings.data(), n});
    if (recorder_) recordSticks();
}

void InputRouter::recordSticks() {
    const double t = engine_.time().unscaledTime();
    // Last frame's names move to sticksHeld_ and this frame's list starts empty. Say a stick with
    // the axis "A" is let go: "A" is in the old list but not in the new one, so its present
    // reading is written once. On the next frame neither list has it and nothing is written.
    sticksHeld_.swap(sticksHeldNow_);
    sticksHeldNow_.clear();
    widgets_.forEachHeld([&](Selectable& s) {
        if (const auto* stick = dynamic_cast<const Joystick*>(&s)) {
            const std::pair<const std::string*, float> axes[] = {{&stick->horizontalAxis, stick->value().x},
                                                                 {&stick->verticalAxis, stick->value().y}};
            // Axes the bindings drive are left out, because the bindings record those themselves
            // and they would be written twice.
            for (const auto& [name, value] : axes)
                if (!controls_.bindings().drives(engine_.input().axisId(*name))) {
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

// Reading clears the flag, so several presses between two calls count as one request.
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
                // Reached only when the state changes, so a second press from the mouse or a touch
                // is neither set nor recorded again.
                engine_.input().setKey(mouseButton_, e.type == SDL_MOUSEBUTTONDOWN);
                recordKey("Mouse 0", e.type == SDL_MOUSEBUTTONDOWN);
            }
            // The finger events below already bring this touch to the widgets.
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
            // The finger's id keeps its down, moves and up together as one pointer; the mouse
            // calls above pass none and use the default.
            widgets_.pointerDown(fingerPoint(e.tfinger), drawable_, e.tfinger.fingerId);
            break;
        case SDL_FINGERMOTION:
            widgets_.pointerMove(fingerPoint(e.tfinger), drawable_, e.tfinger.fingerId);
            break;
        case SDL_FINGERUP:
            widgets_.pointerUp(fingerPoint(e.tfinger), drawable_, e.tfinger.fingerId);
            break;
        case SDL_CONTROLLERDEVICEADDED:
            // SDL gives a device index in "which" when a pad is added, but an instance id when one
            // is removed, so the two calls take different kinds of number.
            openPad(e.cdevice.which);
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            closePad(e.cdevice.which);
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            controls_.pad(e.cbutton.button, e.type == SDL_CONTROLLERBUTTONDOWN);
            break;
        case SDL_CONTROLLERAXISMOTION: {
            using Stick = InputBindings::Stick;
            const float v = static_cast<float>(e.caxis.value) / 32767.0f;
            InputBindings& bindings = controls_.bindings();
            // SDL's sticks read y down; the virtual axes read y up.
            switch (e.caxis.axis) {
                case SDL_CONTROLLER_AXIS_LEFTX:
                    bindings.setStick(Stick::LeftX, v);
                    break;
                case SDL_CONTROLLER_AXIS_LEFTY:
                    bindings.setStick(Stick::LeftY, -v);
                    break;
                case SDL_CONTROLLER_AXIS_RIGHTX:
                    bindings.setStick(Stick::RightX, v);
                    break;
                case SDL_CONTROLLER_AXIS_RIGHTY:
                    bindings.setStick(Stick::RightY, -v);
                    break;
                case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
                case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
                    // Triggers go from 0 at rest to 1 fully pressed and act as buttons, with codes
                    // counted up from kTriggerCodes by axis number.
                    trigger(KeyNames::kTriggerCodes + e.caxis.axis, v);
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
    // Repeats matter only to an edit, where holding Backspace goes on deleting; the controls hear
    // just the first press.
    if (down && e.repeat) {
        if (widgets_.focused()) typing(e);
        return;
    }
    // The shortcuts come before the text focus, so they work during an edit too, and Alt+Enter
    // does not end it.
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
    controls_.key(sc, down);
}

// Needs a focused input, which both callers check. Letters do not come through here: SDL sends
// them as text events, with layout and Shift already applied.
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

Vec2 InputRouter::mousePoint(Sint32 x, Sint32 y) const {
    return Vec2{static_cast<float>(x), static_cast<float>(y)} * pointScale_;
}

// SDL gives finger positions as fractions of the window, so 0.5 across 1600 pixels is 800.
// pointScale_ plays no part.
Vec2 InputRouter::fingerPoint(const SDL_TouchFingerEvent& f) const {
    return {f.x * drawable_.x, f.y * drawable_.y};
}

// Held past the press travel, let go below the rest, so a finger resting near the middle does not
// flicker.
void InputRouter::trigger(int code, float travel) {
    // Travel between the two limits sends nothing. Beyond them each motion event sends the state
    // again, so pad() hears repeats.
    if (travel > InputBindings::kCapturePress)
        controls_.pad(code, true);
    else if (travel < InputBindings::kCaptureRest)
        controls_.pad(code, false);
}

// Serves the recording alone. Buttons are written by script name and toggles by object path; other
// widgets leave no entry.
void InputRouter::clicked(Selectable& s) {
    if (!recorder_) return;
    const double t = engine_.time().unscaledTime();
    if (dynamic_cast<Button*>(&s))
        recorder_->press(Recorder::scriptName(s.object()), t);
    else if (dynamic_cast<Toggle*>(&s))
        recorder_->toggle(s.object().path(), t);
}

void InputRouter::pointerMoved(const SDL_MouseMotionEvent& m) {
    // Window points, a tenth each, upward positive.
    constexpr float kUnitsPerPoint = 0.1f;
    Input& input = engine_.input();
    // Adds to what the frame has so far: moves of 30 and 20 points right make 3 + 2 = 5. SDL
    // counts y downward, so the line below subtracts.
    input.setAxis(mouseX_, input.axis(mouseX_) + static_cast<float>(m.xrel) * kUnitsPerPoint);
    input.setAxis(mouseY_, input.axis(mouseY_) - static_cast<float>(m.yrel) * kUnitsPerPoint);
}

void InputRouter::releaseKeys() {
    controls_.releaseAll();
    if (engine_.input().key(mouseButton_)) {
        engine_.input().setKey(mouseButton_, false);
        recordKey("Mouse 0", false);
    }
}

void InputRouter::openPad(int deviceIndex) {
    // A pad that fails to open is not kept, so pads_ holds only open handles, each closed once by
    // closePad() or the destructor.
    if (SDL_GameController* pad = SDL_GameControllerOpen(deviceIndex)) pads_.push_back(pad);
}

void InputRouter::closePad(SDL_JoystickID id) {
    auto it = std::find_if(pads_.begin(), pads_.end(), [id](SDL_GameController* pad) {
        return SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad)) == id;
    });
    // The removed device may be one that never opened here; then there is nothing to close or let
    // go.
    if (it == pads_.end()) return;
    SDL_GameControllerClose(*it);
    // Erased right after closing, as the next search would otherwise use a dead handle and the
    // destructor would close it again. The bindings are then let go, so a button or stick held as
    // the pad was pulled out does not stay down.
    pads_.erase(it);
    controls_.bindings().releaseAll();
}

}  // namespace qb
