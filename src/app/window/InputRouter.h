#pragma once
// SDL's events into the engine, in the frame's input step. The mouse and each finger go to the widgets
// as pointers of their own (the mouse SDL makes up from touches is dropped, so a tap counts once), so
// two fingers can hold two joysticks. Keyboard and gamepad go through the bindings (BindingRouter, by
// SDL's codes and names), which also hear the held on-screen joysticks after the pointers moved.
// While a text input has the focus, typing goes to it instead and Return ends the edit.
//
// A window that loses the focus or is minimised lets go of every key and, as the player's settings
// ask, presses the pause button as the player would, where it answers (in play), and mutes the
// sound until it has the focus again; paused, it stays paused until the player resumes. F11 and
// Alt+Enter ask for full screen and back, F12 for a screenshot.
//
// While the settings panel waits for a pad button, a trigger counts only from rest past the press
// travel, and a stick never.
//
// With a recorder, what the bindings write down, the mouse's movement and button, the held
// on-screen joysticks' axes that the bindings do not make up (the turret's aim), and widget presses
// are written down as they happen.
#include <SDL.h>

#include <array>
#include <string_view>
#include <vector>

#include "app/window/SdlKeyNames.h"
#include "app/window/portable/BindingRouter.h"
#include "platform/engine/Input.h"
#include "platform/engine/Math.h"
#include "platform/engine/ui/WidgetInput.h"

namespace qb {

class Engine;
class Recorder;
class Selectable;

class InputRouter {
public:
    InputRouter(Engine& engine, WidgetInput& widgets, Recorder* recorder);
    ~InputRouter();
    InputRouter(const InputRouter&) = delete;
    InputRouter& operator=(const InputRouter&) = delete;

    // Takes every pending event. The pointer is placed in drawable pixels of the window.
    void poll(SDL_Window* window);

    // F12 went down since the last call.
    bool takeScreenshotRequest();
    // F11 or Alt+Enter went down since the last call.
    bool takeFullscreenRequest();

private:
    void handle(const SDL_Event& e);
    void key(const SDL_KeyboardEvent& e, bool down);
    void typing(const SDL_KeyboardEvent& e);
    void trigger(int code, float travel);
    // In drawable pixels.
    Vec2 mousePoint(Sint32 x, Sint32 y) const;
    Vec2 fingerPoint(const SDL_TouchFingerEvent& f) const;
    // Adds a motion to the pointer axes "Mouse X" and "Mouse Y".
    void pointerMoved(const SDL_MouseMotionEvent& m);
    // Hands the held joysticks' readings to the bindings.
    void gatherJoysticks();
    void clicked(Selectable& s);
    void releaseKeys();
    // True when the event went to a capture the settings panel asked for.
    bool captured(const SDL_Event& e);
    void recordKey(const std::string& name, bool down);
    // The held joysticks' own axes, and those let go since the last frame, into the recording.
    void recordSticks();
    void focus(bool has);
    void openPad(int deviceIndex);
    void closePad(SDL_JoystickID id);

    Engine& engine_;
    WidgetInput& widgets_;
    Recorder* recorder_;
    SdlKeyNames names_;
    BindingRouter controls_;
    // The pointer's drag and primary button, for the look components.
    Input::Id mouseX_;
    Input::Id mouseY_;
    Input::Id mouseButton_;
    Vec2 drawable_;
    float pointScale_ = 1;  // drawable pixels per window point
    bool screenshotRequested_ = false;
    bool fullscreenRequested_ = false;
    SDL_Scancode screenshotKey_, fullscreenKey_;
    std::vector<SDL_GameController*> pads_;
    std::array<bool, SDL_CONTROLLER_AXIS_MAX> triggerPressed_{};  // past the press travel since rest
    std::vector<std::string> sticksHeld_, sticksHeldNow_;         // axis names, for the recording
};

}  // namespace qb
