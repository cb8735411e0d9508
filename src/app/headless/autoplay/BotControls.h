#pragma once
// The on-screen controls the autoplay bot works, found once by their names in the gameplay
// interface: buttons it taps or holds and the joysticks whose virtual axes it pushes. Each acts only
// while its control answers (active and interactable), as a finger would find it; a stick that
// stops answering lets go, its axes back at 0.
#include <optional>
#include <string>

#include "platform/engine/Input.h"

namespace qb {

class Button;
class Joystick;
class Scene;
class SceneObject;

class BotControls {
public:
    struct Stick {
        Joystick* joystick = nullptr;
        Input::Id horizontal = -1, vertical = -1;
        bool pushed = false;
    };

    // Every control, or none with the name of the first one missing in `missing`.
    static std::optional<BotControls> find(Scene& scene, Input& input, std::string* missing);

    static bool answers(const Button* b);
    static bool answers(const Stick& s);
    static bool shown(const SceneObject* panel);
    // Taps (or holds) the button if it answers; true when it did.
    static bool tap(Button* b);
    static bool hold(Button* b);
    static void release(Button* b);
    // Pushes the stick to (horizontal, vertical) if it answers, else lets it go.
    void push(Stick& s, float horizontal, float vertical);
    void letGo(Stick& s) { push(s, 0, 0); }

    Button *ok = nullptr, *attack = nullptr, *jump = nullptr, *turret = nullptr;
    Button *fire = nullptr, *missile = nullptr, *turretExit = nullptr, *watchVideo = nullptr;
    Stick walk, aim;
    SceneObject *completePanel = nullptr, *failPanel = nullptr, *ratePanel = nullptr, *revivePanel = nullptr;

private:
    explicit BotControls(Input& input) : input_(&input) {}
    Input* input_;
};

}  // namespace qb
