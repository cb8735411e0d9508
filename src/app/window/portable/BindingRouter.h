#pragma once
// The keyboard's and the pad's presses, by the front's codes, through the bindings into the engine,
// the same for either front: the window turns SDL's events into these calls, a headless run its
// script's "key" and "pad" commands, so a key bound to an action acts alike in both. A binding that
// names buttons presses one, as Escape presses the pause button; the pad's triggers count as
// buttons. Every key is also held as a virtual key of its own lower-case name ("m", "space", "left
// shift"), unless it pressed a button.
//
// The player's rebound controls come from the settings, and go back into them as the settings panel
// shows them; while the panel waits for a key or pad button, the next one pressed is taken for the
// control and does nothing else (Escape gives up). The controls help's three texts
// (controlsHelpActions, controlsHelpKeys, controlsHelpPad) are filled from the bindings in each scene
// that has them.
//
// With a recorder, the bindings' axis changes and virtual keys, the keys going down and up by their
// own names, the buttons they press and hold, and the key or pad button a capture took are written
// down, so a replay presses, holds and rebinds the same.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "app/window/portable/InputBindings.h"

namespace qb {

class Button;
class Engine;
class KeyNames;
class Recorder;
class Scene;

class BindingRouter {
public:
    // The names outlive the router.
    BindingRouter(Engine& engine, const KeyNames& names, Recorder* recorder);
    BindingRouter(const BindingRouter&) = delete;
    BindingRouter& operator=(const BindingRouter&) = delete;

    InputBindings& bindings() { return bindings_; }

    // At the start of each input step: the stored rebindings again after the settings changed, and
    // the help in a scene that has not had it.
    void update();

    // A key or pad button going down, offered to the settings panel's capture first: true when the
    // capture took it (Escape, from either device's capture, gives it up).
    bool captureKey(int code);
    bool capturePad(int code);
    // The panel waits for a press of the pad (its triggers then move for the capture alone).
    bool capturingPad() const;

    // A key went down or up; repeats are the caller's to drop.
    void key(int code, bool down);
    // A pad button or trigger went down or up.
    void pad(int code, bool down);
    // Lets go of every key and centres the sticks (the focus went, the pad went away).
    void releaseAll();

    // A binding's button is pressed as a tap on it would be, and held until the key comes up; true
    // when one of the names answered.
    bool press(std::string_view names);
    // A button that acts while held went down or was let go, by a binding or by a pointer.
    void held(Button& button, bool down);

private:
    // Every binding of one key or pad button, from the first; true when a button was pressed.
    bool binding(int first, bool down);
    void releaseNamed(std::string_view names);
    void applySettings();
    void remap();
    void fillHelp(Scene& scene);
    // The capture asked for, if any, takes the code for its control.
    void take(int code);
    bool asked() const;
    double now() const;

    Engine& engine_;
    const KeyNames& names_;
    Recorder* recorder_;
    InputBindings bindings_;
    int escape_;
    uint64_t settingsSeen_ = 0;          // the settings' version the bindings were last applied at
    std::vector<int> stored_;            // the stored codes they were applied from, two per action
    const Scene* helpFilled_ = nullptr;  // the scene whose help texts are filled
    // By code: the first binding of each key and pad button (-1: none).
    std::vector<int> keyBinding_, padBinding_;
    // By code: the virtual key of the key's own name, looked up on its first press (-1 until then).
    std::vector<Input::Id> rawKey_;
    std::vector<std::string> rawName_;
    std::vector<bool> rawHeld_;
};

}  // namespace qb
