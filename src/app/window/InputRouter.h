#pragma once
// SDL's events into the engine, in the frame's input step. The mouse and each finger go to the widgets
// as pointers of their own (the mouse SDL makes up from touches is dropped, so a tap counts once), so
// two fingers can hold two joysticks. Keyboard and gamepad drive the virtual axes and keys through
// InputBindings, which also hears the held on-screen joysticks after the pointers moved; a binding
// that names buttons presses one, as Escape presses the pause button. The pad's triggers count as
// buttons. Every key is also held as a virtual key of its own lower-case SDL name ("m", "space",
// "left shift"), unless it pressed a button. While a text input has the focus, typing goes to it
// instead and Return ends the edit.
//
// A window that loses the focus or is minimised lets go of every key and, as the player's settings
// ask, presses the pause button as the player would, where it answers (in play), and mutes the
// sound until it has the focus again; paused, it stays paused until the player resumes. F11 and
// Alt+Enter ask for full screen and back, F12 for a screenshot. The controls help's three texts
// (controlsHelpActions, controlsHelpKeys, controlsHelpPad) are filled from the bindings in each scene
// that has them.
//
// The player's rebound controls come from the settings, and go back into them as the settings panel
// shows them; while the panel waits for a key or pad button, the next one pressed (a trigger only
// from rest past the press travel; Escape gives up) is taken for the control and does nothing else.
//
// With a recorder, axis changes, keys going down and up (their own names and the bindings' virtual
// keys), the mouse's movement and button, the held on-screen joysticks' axes that the bindings do not
// make up (the turret's aim), and widget presses are written down as they happen.
#include <SDL.h>

#include <array>
#include <string_view>
#include <vector>

#include "app/window/portable/InputBindings.h"
#include "platform/engine/Input.h"
#include "platform/engine/Math.h"
#include "platform/engine/ui/WidgetInput.h"

namespace qb {

class Engine;
class Recorder;
class Scene;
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
    // Every binding of one key or pad button, from the first; true when a button was pressed.
    bool binding(int first, bool down);
    void trigger(int index, float travel);
    // In drawable pixels.
    Vec2 mousePoint(Sint32 x, Sint32 y) const;
    Vec2 fingerPoint(const SDL_TouchFingerEvent& f) const;
    // Adds a motion to the pointer axes "Mouse X" and "Mouse Y".
    void pointerMoved(const SDL_MouseMotionEvent& m);
    // Hands the held joysticks' readings to the bindings.
    void gatherJoysticks();
    void clicked(Selectable& s);
    // True when a button answered and was pressed.
    bool pressNamed(std::string_view names);
    void fillHelp(Scene& scene);
    void releaseNamed(std::string_view names);
    void held(Button& button, bool down);
    void releaseKeys();
    // The stored rebindings into the bindings and the panel's list of controls; the help again.
    void applyBindings();
    void remap();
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
    InputBindings bindings_;
    // The pointer's drag and primary button, for the look components.
    Input::Id mouseX_;
    Input::Id mouseY_;
    Input::Id mouseButton_;
    Vec2 drawable_;
    float pointScale_ = 1;  // drawable pixels per window point
    bool screenshotRequested_ = false;
    bool fullscreenRequested_ = false;
    SDL_Scancode screenshotKey_, fullscreenKey_;
    const Scene* helpFilled_ = nullptr;  // the scene whose help texts are filled
    std::array<int, SDL_NUM_SCANCODES> keyBinding_;
    std::array<int, SDL_CONTROLLER_BUTTON_MAX> padBinding_;
    std::array<int, SDL_CONTROLLER_AXIS_MAX> triggerBinding_;
    // Virtual keys of the keys' own names, looked up on first press (-1 until then).
    std::array<Input::Id, SDL_NUM_SCANCODES> rawKey_;
    std::array<bool, SDL_NUM_SCANCODES> rawHeld_{};
    std::vector<SDL_GameController*> pads_;
    std::array<bool, SDL_CONTROLLER_AXIS_MAX> triggerPressed_{};  // past the press travel since rest
    uint64_t settingsSeen_ = 0;
    std::vector<std::string> sticksHeld_, sticksHeldNow_;  // axis names, for the recording  // the settings'
                                                           // version the bindings were last applied at
};

}  // namespace qb
