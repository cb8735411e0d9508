#pragma once
// The autoplay bot of the headless front: plays the gameplay scene's current level to its end with
// the on-screen controls only, exactly as a player could (the movement and aiming sticks' virtual
// axes, taps and holds of buttons that answer). Like a player looking at the screen it reads the
// scene to decide: where the wolf stands, which objective point is open, where the drones fly and
// where the buildings and the water are.
//
// The level's course: close the objective panel with its OK button; walk to each portal opening
// along a path planned once per objective on a grid of the level's obstacles; fight the wave it
// opens (WaveFighter), walking a few planned metres when a drone is out of the gun's reach; after the
// last wave walk to the completion point. One line per objective goes
// to `out` ("autoplay: level 3: portal 1 reached at 41.2 s"), and a last one with the outcome. A
// death with the revive offer on screen is answered by watching the video.
//
// Everything the frame step needs is found and planned when the level binds or an objective opens;
// a frame itself neither allocates nor searches the scene.
#include <cstddef>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "app/headless/autoplay/BotControls.h"
#include "app/headless/autoplay/NavGrid.h"
#include "app/headless/autoplay/PathFollower.h"
#include "app/headless/autoplay/WalkObstacles.h"
#include "app/headless/autoplay/WaveFighter.h"
#include "platform/engine/Math.h"

namespace qb {

class CharacterCapsule;
class Engine;
class LevelManager;
class LocationDamage;
class Scene;
class SceneObject;

class Autoplay {
public:
    // The exit code of a run whose level the bot did not complete.
    static constexpr int kExitNotCompleted = 4;

    Autoplay(Engine& engine, std::ostream& out) : engine_(engine), out_(out) {}

    // One frame of play; the engine's input step calls it, before the physics and the game.
    void step();
    // The run stops without the bot having ended it: a level still in play was not completed.
    void runEnded();
    // Hands the controls back, in the scene it played: the sticks at rest, nothing held.
    void letGo();

    bool finished() const { return finished_; }
    bool completed() const { return completed_; }

private:
    void bind();
    void finish(bool completed, const std::string& how);
    void line(const std::string& text);
    std::string at(double seconds) const;

    void trackObjectives(double now);
    void objectiveOpened(double now);
    void objectiveReached(double now);
    void gatherEnemies();
    bool enemiesLeft() const;

    void walkTo(const SceneObject& goal, double now);
    // A walk the fight asked for: off to another angle on a drone, or closer to a far one.
    void reposition(double now);
    bool planReposition();
    void plan(Vec2 from);
    void unstick(double now);

    Engine& engine_;
    std::ostream& out_;
    bool finished_ = false, completed_ = false;

    Scene* scene_ = nullptr;
    LevelManager* levelManager_ = nullptr;
    int level_ = 0;  // counted from 1, as the player reads it
    int timeLimit_ = 0;
    SceneObject* wolf_ = nullptr;
    std::optional<BotControls> controls_;
    std::optional<WaveFighter> fighter_;
    WalkObstacles obstacles_;
    float clearance_ = 0;

    // The portal openings in number order, then the completion point.
    std::vector<SceneObject*> objectives_;
    size_t next_ = 0;
    bool nextOpen_ = false;
    double completedAt_ = -1;
    int revives_ = 0;
    bool watching_ = false;

    std::optional<NavGrid> grid_;
    Vec2 goal_;
    PathFollower path_;
    int stuck_ = 0;
    bool repositioning_ = false;
    double repositionSince_ = 0;
    int repositions_ = 0;

    std::vector<LocationDamage*> enemies_;
    double idleSince_ = -1;
};

}  // namespace qb
