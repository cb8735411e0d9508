#include "app/headless/autoplay/PathFollower.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace qb {

namespace {

// A waypoint on the way counts as passed this close; the last one is the objective itself, which
// fires as the wolf steps into it.
constexpr float kPassRadius = 1.2f;
constexpr float kArriveRadius = 0.4f;
// Facing within this the stick stays centred; beyond kFullTurn it is pushed all the way.
constexpr float kAimedTurn = 2;
constexpr float kFullTurn = 25;
// The sideways push that still turns: the wolf ignores anything within ±0.2.
constexpr float kLeastTurnPush = 0.25f;
// Walking full ahead within kWalkTurn of the heading; standing to turn beyond kStandTurn.
constexpr float kWalkTurn = 20;
constexpr float kStandTurn = 70;
// Close to a waypoint a wide turn would circle it: stand and turn sooner.
constexpr float kNearWaypoint = 3;
constexpr float kNearStandTurn = 35;

float length2(Vec2 v) {
    return std::sqrt(v.x * v.x + v.y * v.y);
}

}  // namespace

float turnTo(Vec2 forward, Vec2 to) {
    const float heading = std::atan2(forward.x, forward.y) * kRad2Deg;
    const float wanted = std::atan2(to.x, to.y) * kRad2Deg;
    return deltaAngle(heading, wanted);
}

void PathFollower::follow(std::vector<Vec2> waypoints) {
    waypoints_ = std::move(waypoints);
    next_ = 0;
    watchSince_ = -1;
}

Stick PathFollower::steer(Vec2 position, Vec2 forward) {
    while (!done()) {
        const bool last = next_ + 1 == waypoints_.size();
        if (length2(waypoints_[next_] - position) > (last ? kArriveRadius : kPassRadius)) break;
        ++next_;
    }
    if (done()) return {};
    const Vec2 to = waypoints_[next_] - position;
    const float turn = turnTo(forward, to);
    const float off = std::fabs(turn);
    Stick s;
    if (off > kAimedTurn)
        s.horizontal = std::copysign(std::clamp(off / kFullTurn, kLeastTurnPush, 1.0f), turn);
    const float stand = length2(to) < kNearWaypoint ? kNearStandTurn : kStandTurn;
    s.vertical = off <= kWalkTurn ? 1 : std::clamp((stand - off) / (stand - kWalkTurn), 0.0f, 1.0f);
    return s;
}

bool PathFollower::stuck(Vec2 position, float vertical, double now, double seconds, float distance) {
    if (watchSince_ < 0) {
        watchSince_ = now;
        watchFrom_ = position;
        pushed_ = 0;
        frames_ = 0;
    }
    pushed_ += vertical;
    ++frames_;
    if (now - watchSince_ < seconds) return false;
    const bool pushing = pushed_ / frames_ > 0.5;
    const bool stalled = pushing && length2(position - watchFrom_) < distance;
    watchSince_ = -1;
    return stalled;
}

}  // namespace qb
