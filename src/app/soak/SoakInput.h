#pragma once
// The random player of a soak: called in each frame's input step, it acts at random moments with a
// seeded generator of its own, so a seed replays the same run.
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace qb {

class Button;
class Engine;
class Scene;

class SoakInput {
public:
    explicit SoakInput(uint64_t seed) : rng_(seed) {}
    // Acts for this frame; returns true when it pressed (or took hold of) a button.
    bool act(Engine& engine);
    // The scene went away: nothing of it is held any more.
    void forgetScene() { held_ = nullptr; }

private:
    bool chance(double perSecond, float dt);
    void moveSticks(Engine& engine, Scene& scene);
    bool pressSomething(Scene& scene);
    void placeWolf(Scene& scene);

    std::mt19937_64 rng_;
    Button* held_ = nullptr;
    int holdFrames_ = 0;
    std::vector<Button*> buttons_;  // reused
    std::vector<std::string> axes_;
};

}  // namespace qb
