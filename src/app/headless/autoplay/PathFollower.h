#pragma once
// Walks along planned waypoints with the wolf's movement stick, as the wolf moves: it only walks
// forward and turns about itself, so the follower turns toward the next waypoint (on the spot when
// it lies well off the heading) and pushes forward once roughly facing it. It also notices when a
// push forward has stopped getting anywhere.
#include <vector>

#include "platform/engine/Math.h"

namespace qb {

struct Stick {
    float horizontal = 0;  // -1 turns left, 1 right
    float vertical = 0;    // 0 to 1 forward
};

class PathFollower {
public:
    void follow(std::vector<Vec2> waypoints);
    void clear() { waypoints_.clear(); }
    bool done() const { return next_ >= waypoints_.size(); }
    const std::vector<Vec2>& waypoints() const { return waypoints_; }

    // This frame's stick for a walker at `position` facing `forward` (world x, z).
    Stick steer(Vec2 position, Vec2 forward);

    // True once `seconds` of mostly forward pushing moved the walker less than `distance`; the watch
    // then starts over.
    bool stuck(Vec2 position, float vertical, double now, double seconds, float distance);

private:
    std::vector<Vec2> waypoints_;
    size_t next_ = 0;
    Vec2 watchFrom_;
    double watchSince_ = -1;
    double pushed_ = 0;
    int frames_ = 0;
};

// Turning (degrees, positive to the right) from heading `forward` to direction `to`.
float turnTo(Vec2 forward, Vec2 to);

}  // namespace qb
