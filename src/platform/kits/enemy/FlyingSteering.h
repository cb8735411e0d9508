#pragma once
// Steering for flying enemies, without a navigation mesh: each step flies toward a goal within a
// height band above whatever lies below, probing ahead with rays. A blocked way is climbed over when
// the way is clear a little higher, else flown around by turning to the side that was clear last
// (so the enemy follows a wall instead of dithering at it). No move ends inside a collider it probed.
//
// Per step: a few rays, no allocation, no scene search.
#include <cstdint>
#include <optional>

#include "platform/engine/Math.h"
#include "platform/engine/TypeInfo.h"

namespace qb {

class PhysicsWorld;
class SceneObject;

struct FlyingSteering {
    static void describe(TypeInfo<FlyingSteering>& t);

    float speed = 8;          // units per second
    float acceleration = 16;  // units per second, per second
    float climbSpeed = 5;     // units per second, up or down
    float minHeight = 3;      // the band above the ground below
    float maxHeight = 14;
    float openGround = 0;  // the ground's height where no collider lies below
    float lookAhead = 5;   // how far ahead the way is probed
    float climbProbe = 4;  // how much higher a blocked way is tried before flying around
    float clearance = 1;   // kept between the body's centre and what it probes

    // The position after one step of dt toward goal; goal.y is clamped into the height band.
    // Rays see the layers of `layerMask`; hits on `ignore` or its children do not block.
    Vec3 step(PhysicsWorld& world, Vec3 position, Vec3 goal, float dt, uint32_t layerMask,
              const SceneObject* ignore);
    Vec3 velocity() const { return velocity_; }
    void stop() { velocity_ = Vec3(); }

private:
    // The normal of what blocks the way, if anything does.
    std::optional<Vec3> blocked(PhysicsWorld& world, Vec3 from, Vec3 dir, uint32_t mask,
                                const SceneObject* ignore) const;
    // What lies below counts as ground, the target included: the band then rides above it.
    float groundBelow(PhysicsWorld& world, Vec3 position, uint32_t mask) const;

    Vec3 velocity_;
    float side_ = 1;  // the turn (+1 right, -1 left) that last got round an obstacle
};

}  // namespace qb
