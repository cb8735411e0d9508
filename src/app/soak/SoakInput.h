#pragma once
// The random player of a soak: called in each frame's input step, it acts at random moments with a
// seeded generator of its own, so a seed replays the same run. Now and then during a level it hands
// the controls to the autoplay bot for a stretch, so the soak also plays the way a player who knows
// the level does: long walks, whole fights, objectives reached.
#include <cstdint>
#include <optional>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "app/headless/autoplay/Autoplay.h"

namespace qb {

class Button;
class Engine;
class Scene;

class SoakInput {
public:
    explicit SoakInput(uint64_t seed) : rng_(seed) {}
    // Acts for this frame; returns true when it pressed (or took hold of) a button.
    bool act(Engine& engine);
    // The scene went away: nothing of it is held any more, and a bot playing it stops.
    void forgetScene() {
        held_ = nullptr;
        bot_.reset();
    }
    // How many stretches the bot was given.
    int botStretches() const { return botStretches_; }

private:
    bool chance(double perSecond, float dt);
    void moveSticks(Engine& engine, Scene& scene);
    bool pressSomething(Scene& scene);
    void placeWolf(Scene& scene);
    bool botPlays(Engine& engine, Scene& scene);

    std::mt19937_64 rng_;
    Button* held_ = nullptr;
    int holdFrames_ = 0;
    std::vector<Button*> buttons_;  // reused
    std::vector<std::string> axes_;

    // The bot's progress lines say nothing a soak needs.
    std::ostream quiet_{nullptr};
    std::optional<Autoplay> bot_;
    double botUntil_ = 0;  // unscaled seconds
    int botStretches_ = 0;
};

}  // namespace qb
