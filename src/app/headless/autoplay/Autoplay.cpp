#include "app/headless/autoplay/Autoplay.h"

#include <cmath>
#include <cstdio>

#include "app/headless/autoplay/GridPath.h"
#include "game/level/LevelManager.h"
#include "game/player/WolfShooting.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/physics/BoxCollider.h"
#include "platform/engine/physics/CharacterCapsule.h"
#include "platform/kits/enemy/LocationDamage.h"

namespace qb {

namespace {

// The grid: half-metre cells, reaching this far round the walk's ends (wider when no walk is found).
constexpr float kCellSize = 0.5f;
constexpr float kMargins[] = {40, 120};
// Kept between the wolf's capsule and a wall, and more from water; where no near walk keeps that
// much, the tight gaps are tried.
constexpr float kWallGap = 0.5f;
constexpr float kWaterGap = 1.5f;
constexpr float kTightWallGap = 0.1f;
constexpr float kTightWaterGap = 0.4f;
// A forward push that has got less than this far in that long is stuck.
constexpr double kStuckSeconds = 1.5;
constexpr float kStuckDistance = 1.0f;
// What a stuck wolf takes to be in its way, just ahead.
constexpr float kBlockAhead = 1.2f;
constexpr float kBlockRadius = 0.8f;
// With no wave and no objective in sight this long, look again for enemies the bot missed.
constexpr double kLookAgain = 2;
// Unscaled seconds after which the bot gives up: longer than any level's clock and its panels.
constexpr double kGiveUp = 1200;
// A walk for a better angle on a drone: this far, in the first of these ways (degrees from straight
// away from the drone) that has a short walk to it, for this long at most. Closing in on a far drone
// stops this far short of it.
constexpr float kNewAngleWalk = 10;
constexpr float kWaysOff[] = {0, 45, -45, 90, -90, 135, -135};
constexpr float kDetour = 2;
constexpr double kRepositionLongest = 6;
constexpr float kCloseEnough = 25;

// Turned by degrees to the right, as a heading is.
Vec2 turned(Vec2 v, float degrees) {
    const float c = std::cos(degrees * kDeg2Rad), s = std::sin(degrees * kDeg2Rad);
    return {v.x * c + v.y * s, -v.x * s + v.y * c};
}

float length2(Vec2 v) {
    return std::sqrt(v.x * v.x + v.y * v.y);
}

Vec2 flat(Vec3 v) {
    return {v.x, v.z};
}

// Where the objective's trigger volume is centred, else the object itself.
Vec2 goalPointOf(const SceneObject& o) {
    if (const BoxCollider* box = o.getComponent<BoxCollider>())
        return flat(o.position() + o.rotation() * box->shape(o.lossyScale()).center);
    return flat(o.position());
}

// "1 hazard", "2 hazards".
std::string counted(size_t n, const char* thing) {
    return std::to_string(n) + " " + thing + (n == 1 ? "" : "s");
}

bool alive(const LocationDamage* d) {
    return !d->isDead() && !d->object().destroyed() && d->object().activeInHierarchy();
}

}  // namespace

std::string Autoplay::at(double seconds) const {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f s", seconds);
    return text;
}

void Autoplay::line(const std::string& text) {
    out_ << "autoplay: level " << level_ << ": " << text << '\n' << std::flush;
}

void Autoplay::finish(bool completed, const std::string& how) {
    finished_ = true;
    completed_ = completed;
    line(how);
    engine_.quit();
}

void Autoplay::runEnded() {
    if (finished_) return;
    finished_ = true;
    if (!scene_) {
        out_ << "autoplay: no level was played\n";
        return;
    }
    line("not completed: the run stopped at " + at(engine_.time().time()));
}

void Autoplay::letGo() {
    if (!controls_) return;
    BotControls::release(controls_->fire);
    controls_->letGo(controls_->walk);
    controls_->letGo(controls_->aim);
}

void Autoplay::bind() {
    scene_ = engine_.scene();
    levelManager_ = scene_ ? scene_->findObjectOfType<LevelManager>() : nullptr;
    auto refuse = [this](const std::string& why) {
        finished_ = true;
        out_ << "autoplay: " << why << '\n';
        engine_.quit();
    };
    if (!levelManager_)
        return refuse("scene \"" + (scene_ ? scene_->name() : std::string()) +
                      "\" has no level to play (start with --scene Gameplay)");
    level_ = levelManager_->currentlevel + 1;
    const auto group = levelManager_->levelGroup(levelManager_->currentlevel);
    if (!group)
        return refuse("LevelToLoad " + std::to_string(levelManager_->currentlevel) + " names no level");
    wolf_ = levelManager_->wolf;
    const CharacterCapsule* capsule = wolf_ ? wolf_->getComponent<CharacterCapsule>() : nullptr;
    const WolfShooting* gun = wolf_ ? wolf_->getComponentInChildren<WolfShooting>(true) : nullptr;
    if (!capsule || !gun) return refuse("the wolf has no character capsule or no turret gun");
    std::string missing;
    controls_ = BotControls::find(*scene_, engine_.input(), &missing);
    if (!controls_) return refuse("no control \"" + missing + "\" in scene \"" + scene_->name() + "\"");
    timeLimit_ = levelManager_->timeAmount;
    for (int i = 0; i < group->portalCount; ++i)
        objectives_.push_back(group->portals[static_cast<size_t>(i)]);
    objectives_.push_back(group->completeObject);
    const float floor = wolf_->position().y;
    obstacles_ = WalkObstacles::read(*scene_, floor, capsule->stepOffset, capsule->height());
    clearance_ = capsule->radius() + kWallGap;
    fighter_.emplace(*controls_, *wolf_, gun->object());
    enemies_.reserve(64);
    line("playing, " + counted(group->portalCount, "portal opening") + ", " + std::to_string(timeLimit_) +
         " s on the clock, " + counted(obstacles_.solids().size(), "obstacle") + " and " +
         counted(obstacles_.hazards().size(), "hazard") + " on the way");
}

void Autoplay::step() {
    if (finished_) return;
    if (!scene_) {
        bind();
        if (finished_) return;
    }
    if (engine_.scene() != scene_) return finish(false, "not completed: the gameplay scene was left");
    const double now = engine_.time().time();
    BotControls& c = *controls_;
    if (BotControls::shown(c.failPanel)) return finish(false, "failed at " + at(now) + ": mission failed");
    if (BotControls::shown(c.completePanel) || BotControls::shown(c.ratePanel)) {
        if (completedAt_ < 0) return finish(false, "not completed: a completion panel came up unasked");
        return finish(true, "completed in " + at(completedAt_) + " of game time (limit " +
                                std::to_string(timeLimit_) + " s, " + counted(revives_, "revive") + ", " +
                                counted(repositions_, "walk") + " for a better angle)");
    }
    if (engine_.time().unscaledTime() > kGiveUp) return finish(false, "not completed: gave up at " + at(now));
    if (BotControls::tap(c.ok)) return;
    // The offer stays up while its video plays: one tap, then wait.
    if (BotControls::shown(c.revivePanel)) {
        if (!watching_ && BotControls::tap(c.watchVideo)) {
            watching_ = true;
            ++revives_;
            line("the wolf went down at " + at(now) + ": watching the video to revive");
        }
        return;
    }
    watching_ = false;

    trackObjectives(now);
    if (next_ < objectives_.size() && nextOpen_) {
        idleSince_ = -1;
        return walkTo(*objectives_[next_], now);
    }
    controls_->letGo(c.walk);
    if (enemiesLeft()) {
        idleSince_ = -1;
        if (fighter_->need() != WaveFighter::Need::Nothing) return reposition(now);
        return fighter_->step(enemies_, now);
    }
    fighter_->standDown();
    if (next_ >= objectives_.size()) return;
    if (idleSince_ < 0) idleSince_ = now;
    if (now - idleSince_ > kLookAgain) {
        gatherEnemies();
        idleSince_ = now;
    }
}

void Autoplay::trackObjectives(double now) {
    while (next_ < objectives_.size()) {
        const bool open = objectives_[next_]->activeInHierarchy();
        if (open && !nextOpen_) {
            nextOpen_ = true;
            objectiveOpened(now);
        }
        // Open, or not open yet.
        if (open || !nextOpen_) return;
        objectiveReached(now);
        nextOpen_ = false;
        ++next_;
    }
}

void Autoplay::objectiveOpened(double now) {
    if (next_ > 0) line("wave " + std::to_string(next_) + " cleared at " + at(now));
    stuck_ = 0;
    goal_ = goalPointOf(*objectives_[next_]);
    plan(flat(wolf_->position()));
}

void Autoplay::objectiveReached(double now) {
    grid_.reset();
    path_.clear();
    controls_->letGo(controls_->walk);
    if (next_ + 1 == objectives_.size()) {
        completedAt_ = now;
        return line("complete at " + at(now));
    }
    line("portal " + std::to_string(next_ + 1) + " reached at " + at(now));
    gatherEnemies();
}

void Autoplay::gatherEnemies() {
    enemies_.clear();
    for (LocationDamage* d : scene_->findObjectsOfType<LocationDamage>())
        if (alive(d) && !d->object().hasTag("Player")) enemies_.push_back(d);
}

bool Autoplay::enemiesLeft() const {
    for (const LocationDamage* d : enemies_)
        if (alive(d)) return true;
    return false;
}

void Autoplay::plan(Vec2 from) {
    // Near ways first: a squeeze through a narrow gap rather than a long way round.
    const float tight = clearance_ - kWallGap + kTightWallGap;
    for (float margin : kMargins)
        for (const float wall : {clearance_, tight}) {
            const float water = wall + (wall == tight ? kTightWaterGap : kWaterGap);
            grid_.emplace(obstacles_.grid(from, goal_, margin, kCellSize, wall, water));
            std::vector<Vec2> walk = findPath(*grid_, from, goal_);
            if (!walk.empty()) return path_.follow(std::move(walk));
        }
    line("no walk found to the next objective: heading straight for it");
    path_.follow({goal_});
}

void Autoplay::reposition(double now) {
    BotControls& c = *controls_;
    if (!fighter_->standDown()) return c.letGo(c.walk);
    if (!repositioning_) {
        if (!planReposition()) return fighter_->moved(false, now);
        repositioning_ = true;
        repositionSince_ = now;
        ++repositions_;
    }
    const Vec2 at = flat(wolf_->position());
    const Stick s = path_.steer(at, flat(wolf_->forward()));
    c.push(c.walk, s.horizontal, s.vertical);
    const bool stuck = path_.stuck(at, s.vertical, now, kStuckSeconds, kStuckDistance);
    if (path_.done() || stuck || now - repositionSince_ > kRepositionLongest) {
        repositioning_ = false;
        c.letGo(c.walk);
        fighter_->moved(true, now);
    }
}

bool Autoplay::planReposition() {
    const LocationDamage* target = fighter_->target();
    if (!target) return false;
    const Vec2 at = flat(wolf_->position());
    const Vec2 from = at - flat(target->object().position());
    const float apart = length2(from);
    const Vec2 away = apart > 1e-3f ? from / apart : Vec2(0, 1);
    const bool closer = fighter_->need() == WaveFighter::Need::Closer;
    const float walk = closer ? std::max(apart - kCloseEnough, kNewAngleWalk) : kNewAngleWalk;
    grid_.emplace(
        obstacles_.grid(at, at, walk + kNewAngleWalk, kCellSize, clearance_, clearance_ + kWaterGap));
    for (float off : kWaysOff) {
        const Vec2 to = at + turned(closer ? away * -1.0f : away, off) * walk;
        if (grid_->blocked(grid_->cellAt(to))) continue;
        std::vector<Vec2> way = findPath(*grid_, at, to);
        float length = 0;
        Vec2 from2 = at;
        for (Vec2 w : way) {
            length += length2(w - from2);
            from2 = w;
        }
        if (way.empty() || length > walk * kDetour) continue;
        path_.follow(std::move(way));
        return true;
    }
    return false;
}

void Autoplay::walkTo(const SceneObject& goal, double now) {
    BotControls& c = *controls_;
    if (!fighter_->standDown()) return c.letGo(c.walk);
    const Vec2 at = flat(wolf_->position());
    // The planned walk may end beside the point when its centre lies in an obstacle's margin.
    const Vec2 point = goalPointOf(goal);
    if (path_.done() && (path_.waypoints().empty() || path_.waypoints().back() != point))
        path_.follow({point});
    const Stick s = path_.steer(at, flat(wolf_->forward()));
    c.push(c.walk, s.horizontal, s.vertical);
    if (path_.stuck(at, s.vertical, now, kStuckSeconds, kStuckDistance)) unstick(now);
}

void Autoplay::unstick(double now) {
    BotControls& c = *controls_;
    ++stuck_;
    // First a jump, which carries the wolf up and forward over a low ledge; then the way ahead is
    // taken as blocked and the walk planned afresh round it.
    if (stuck_ % 3 == 1 && BotControls::tap(c.jump)) return;
    const Vec3 ahead = wolf_->position() + wolf_->forward() * kBlockAhead;
    if (!grid_) plan(flat(wolf_->position()));
    grid_->blockDisc(flat(ahead), kBlockRadius);
    std::vector<Vec2> walk = findPath(*grid_, flat(wolf_->position()), goal_);
    if (walk.empty()) {
        // Boxed in by what was marked: start from the obstacles alone.
        plan(flat(wolf_->position()));
    } else {
        path_.follow(std::move(walk));
    }
    if (stuck_ == 3) line("stuck at " + at(now) + ": walking round what is in the way");
}

}  // namespace qb
