#pragma once
// A kinematic character capsule, upright whatever its object's rotation. move() sweeps it through
// the world at once and slides along what it meets: up walkable slopes and ledges up to stepOffset,
// along walls, never through them however thin. It blocks dynamic bodies and enters triggers.
//
// Contacts count within skinWidth, and the capsule stops that far short of what it hits along its
// way, so the next sweep always starts clear; at rest it floats up to skinWidth above the floor.
// Nothing moves it but move() and its object's transform (a teleport). Dynamic bodies block it only
// sideways, and bounce off it.
#include <cstdint>
#include <limits>
#include <optional>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/TypeInfo.h"
#include "platform/engine/physics/Collider.h"
#include "platform/engine/physics/PhysicsWorld.h"

namespace qb {

struct PhysicsNode;

class CharacterCapsule : public Component {
public:
    static void describe(TypeInfo<CharacterCapsule>& t);

    // What the last move() touched.
    enum Flags : uint8_t { kNone = 0, kSides = 1, kAbove = 2, kBelow = 4 };

    Vec3 center() const { return center_; }
    void setCenter(Vec3 c);
    float radius() const { return radius_; }
    void setRadius(float r);
    // End to end, caps included.
    float height() const { return height_; }
    void setHeight(float h);

    float stepOffset = 0.3f;  // tallest ledge it walks up, world units
    float skinWidth = 0.08f;  // world units
    float slopeLimit = 45;    // steepest walkable slope, degrees

    // Moves by this displacement (world units), sliding; returns the collision flags. Does nothing
    // while it is disabled.
    uint8_t move(Vec3 displacement);
    uint8_t collisionFlags() const { return flags_; }
    // Stood on something in the last move().
    bool isGrounded() const { return (flags_ & kBelow) != 0; }

    // Its capsule at this lossy scale of its object: the radius takes the larger of x and z.
    ColliderShape shape(Vec3 lossyScale) const;

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class BulletWorld;
    friend class PhysicsWorld;
    // A move goes up, across, then down (see move()).
    enum class Pass { Up, Across, Down };
    // Sweeps and slides: each hit clips what is left of the move against the surface. The down pass
    // reports in `ground` the last thing it can stand on.
    Vec3 slide(PhysicsWorld& w, Pass pass, Vec3 from, Vec3 rest, uint8_t& flags,
               std::optional<SweepHit>* ground = nullptr) const;
    Vec3 clip(Vec3 rest, Vec3 normal) const;
    bool walkable(Vec3 normal) const;
    // The down pass: falls by `fall`, or on by up to `snap` more to keep to the ground below.
    Vec3 descend(PhysicsWorld& w, Vec3 from, float fall, float snap, uint8_t& flags,
                 std::optional<SweepHit>& ground) const;
    // Up by stepOffset (not a negligible one), across, and back down onto something to stand on;
    // false if that gets no farther than `plain`, the move without it.
    bool stepUp(PhysicsWorld& w, Vec3 from, Vec3 across, float fall, Vec3 plain, Vec3& to,
                uint8_t& flags) const;
    // A hit under the capsule, from its centre then, is the edge of walkable ground.
    bool onLedge(PhysicsWorld& w, const SweepHit& hit, Vec3 center) const;

    Vec3 center_;
    float radius_ = 0.5f;
    float height_ = 2.0f;
    uint8_t flags_ = kNone;
    PhysicsNode* node_ = nullptr;
    // walkable()'s threshold and the slopeLimit it was made for.
    mutable float limitOfCos_ = std::numeric_limits<float>::quiet_NaN();
    mutable float walkableCos_ = 0;
};

}  // namespace qb
