#pragma once
// Physics internals: a character capsule's move through the world. What it may meet is gathered once
// per move (still colliders from its StillColliderCache, what moves looked through directly); the
// move's sweeps and overlap tests then look at nothing else, and solve spheres meeting spheres and
// an upright capsule meeting an unturned box in closed form. Only physics .cpp files include it.
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/engine/physics/Broadphase.h"
#include "platform/engine/physics/NearbyObject.h"
#include "platform/engine/physics/PhysicsWorld.h"
#include "platform/engine/physics/StepWorld.h"

namespace qb {

struct PhysicsNode;

class CharacterSweep {
public:
    CharacterSweep(StepWorld& world, Broadphase& broadphase);
    CharacterSweep(const CharacterSweep&) = delete;
    CharacterSweep& operator=(const CharacterSweep&) = delete;

    // Gathers what the capsule at that centre could meet within `reach`, still colliders as of that
    // still version. False when nothing is there (free air).
    bool gather(PhysicsNode& character, Vec3 center, float reach, uint64_t stillVersion);
    // Sweeps the capsule from a centre, ignoring itself and triggers; hits facing away are skipped.
    // With `bodies`, dynamic bodies stop it too, as walls: their normals are made horizontal.
    std::optional<SweepHit> sweep(const PhysicsNode& character, Vec3 from, Vec3 direction, float distance,
                                  bool bodies) const;
    // How far the capsule at that centre must move to leave the static or kinematic collider it
    // overlaps most (zero if none).
    Vec3 overlap(const PhysicsNode& character, Vec3 center);
    // Puts the capsule there, at the end of its move, and its object with it.
    void place(PhysicsNode& character, Vec3 center);

private:
    // Calls f(object) for each collision object whose broadphase leaf meets the bounds.
    template <class F>
    void forEachIn(const btDbvtVolume& bounds, F&& f);
    // False, changing nothing, when the tree must hear of the move.
    bool moveWithinLeaf(btDbvtProxy& proxy, const btVector3& lo, const btVector3& hi);

    StepWorld& world_;
    Broadphase& broadphase_;
    // Stands in for the capsule somewhere else in overlap tests; not in the world.
    btCollisionObject probe_;
    // What the current move may meet, and the stack of the tree walks that find it; reused so moves
    // allocate nothing.
    std::vector<NearbyObject> nearby_;
    std::vector<const btDbvtNode*> stack_;
    // Whether the capsule of the move under way is inside nothing static or kinematic, as the last
    // gather or overlap() found.
    bool clear_ = false;
};

}  // namespace qb
