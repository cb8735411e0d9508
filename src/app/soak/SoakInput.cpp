/*
 * Plays one frame of random input at a time. act() offers the frame to the bot first; without one
 * it lets go of a button whose hold is over, then may move the sticks, close a video, place the
 * wolf and press a button. These choices share one generator, so the order and number of draws are
 * part of what a seed replays: adding or moving one changes the rest of the run. The held button
 * belongs to the current scene, so forgetScene() must be called when that scene goes.
 */
#include "app/soak/SoakInput.h"

#include <algorithm>
#include <string_view>

#include "game/level/LevelManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/ui/Button.h"
#include "platform/kits/joystick/Joystick.h"

namespace qb {

namespace {

// How often each thing happens, per second of run time: about what a restless player does.
constexpr double kStickMovesPerSecond = 1.5;
constexpr double kPressesPerSecond = 1.2;
constexpr double kVideoClosesPerSecond = 0.1;
constexpr double kWolfPlacesPerSecond = 0.08;
constexpr int kLongestHoldFrames = 120;
// The bot's stretches: how often one starts during a level, and how long it plays (run seconds).
constexpr double kBotStretchesPerSecond = 0.08;
constexpr double kShortestStretch = 10;
constexpr double kLongestStretch = 60;

// Matches anywhere in the name, case included, so "Portal (2)" counts as well.
bool isObjective(std::string_view name) {
    return name.find("Portal") != std::string_view::npos ||
           name.find("CompleteSpwaner") != std::string_view::npos;
}

}  // namespace

bool SoakInput::chance(double perSecond, float dt) {
    // The rate times the frame length is the chance for this frame: 1.5 a second at 1/60 s gives
    // 0.025. One number is drawn whatever the rate.
    return std::uniform_real_distribution<double>(0, 1)(rng_) < perSecond * dt;
}

bool SoakInput::act(Engine& engine) {
    Scene* scene = engine.scene();
    if (!scene) return false;
    // Unscaled, so the player keeps acting while the game's clock is stopped and can press the
    // button that lifts a pause.
    const float dt = engine.time().unscaledDeltaTime();
    // A bot's frame reports no press, so the caller's press count covers the random player alone.
    if (botPlays(engine, *scene)) return false;
    if (held_ && --holdFrames_ <= 0) {
        held_->release();
        held_ = nullptr;
    }
    if (chance(kStickMovesPerSecond, dt)) moveSticks(engine, *scene);
    if (engine.ads().isShowingVideo() && chance(kVideoClosesPerSecond, dt)) engine.ads().closeVideo();
    if (chance(kWolfPlacesPerSecond, dt)) placeWolf(*scene);
    return chance(kPressesPerSecond, dt) && pressSomething(*scene);
}

bool SoakInput::botPlays(Engine& engine, Scene& scene) {
    const double now = engine.time().unscaledTime();
    if (bot_ && (bot_->finished() || now >= botUntil_)) {
        bot_->letGo();
        bot_.reset();
    }
    // The chance comes first in the test, so a frame that starts without a bot draws it whether or
    // not a button is held or a level is in play.
    if (!bot_) {
        // The bot takes over only a level in play, with nothing of the random player's still held.
        if (!chance(kBotStretchesPerSecond, engine.time().unscaledDeltaTime()) || held_ ||
            engine.time().timeScale() == 0 || !scene.findObjectOfType<LevelManager>())
            return false;
        bot_.emplace(engine, quiet_);
        botUntil_ = now + std::uniform_real_distribution<double>(kShortestStretch, kLongestStretch)(rng_);
        ++botStretches_;
    }
    bot_->step();
    return true;
}

void SoakInput::moveSticks(Engine& engine, Scene& scene) {
    axes_ = {"Horizontal", "Vertical"};
    // Each axis is listed once, so joysticks that share one get a single draw and a single value.
    for (Joystick* j : scene.findObjectsOfType<Joystick>())
        for (const std::string* name : {&j->horizontalAxis, &j->verticalAxis})
            if (std::find(axes_.begin(), axes_.end(), *name) == axes_.end()) axes_.push_back(*name);
    std::uniform_real_distribution<float> value(-1, 1);
    for (const std::string& a : axes_) {
        // Often let go: a stick at rest matters as much as one pushed.
        const bool rest = std::uniform_int_distribution<int>(0, 3)(rng_) == 0;
        // One time in four the axis rests at zero, and then no value is drawn.
        engine.input().setAxis(a, rest ? 0.0f : value(rng_));
    }
}

bool SoakInput::pressSomething(Scene& scene) {
    buttons_.clear();
    for (Button* b : scene.findObjectsOfType<Button>())
        if (b->answers() && b != held_) buttons_.push_back(b);
    if (buttons_.empty()) return false;
    Button* b = buttons_[std::uniform_int_distribution<size_t>(0, buttons_.size() - 1)(rng_)];
    // A button that acts while held is held for a while, the others tapped.
    if (!b->onDown.empty() && !held_) {
        if (!b->hold()) return false;
        // Set only after hold() succeeds, so a button that refused is not released later.
        held_ = b;
        holdFrames_ = std::uniform_int_distribution<int>(1, kLongestHoldFrames)(rng_);
        return true;
    }
    // A button with onDown also ends up here while another is held, since there is room for one
    // held button.
    return b->press();
}

void SoakInput::placeWolf(Scene& scene) {
    SceneObject* wolf = scene.find("wolf");
    if (!wolf || !wolf->activeInHierarchy()) return;
    std::vector<SceneObject*> targets;
    std::vector<SceneObject*> todo(scene.roots().begin(), scene.roots().end());
    while (!todo.empty()) {
        SceneObject* o = todo.back();
        todo.pop_back();
        // Skipping an inactive object skips everything below it too, as its children are never
        // added.
        if (!o->activeInHierarchy()) continue;
        if (isObjective(o->name())) targets.push_back(o);
        todo.insert(todo.end(), o->children().begin(), o->children().end());
    }
    if (targets.empty()) return;
    wolf->setPosition(
        targets[std::uniform_int_distribution<size_t>(0, targets.size() - 1)(rng_)]->position());
}

}  // namespace qb
