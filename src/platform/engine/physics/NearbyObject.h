#pragma once
// Physics internals: something a character capsule's move may meet, with what its sweeps and overlap
// tests ask of it. Gathered once per move: nothing else moves meanwhile. Only physics .cpp files
// include it.
#include <btBulletDynamicsCommon.h>

#include <cstdint>

namespace qb {

struct NearbyObject {
    enum class Kind : uint8_t {
        Sphere,  // a sphere, or a capsule with no cylinder
        Box,     // a box that is not turned
        Other,
    };
    btCollisionObject* object = nullptr;
    btVector3 lo, hi;  // its broadphase bounds
    btVector3 origin;
    btVector3 half;       // Box: its half extents
    btScalar radius = 0;  // Sphere: its radius
    Kind kind = Kind::Other;
    bool dynamic = false;

    NearbyObject() = default;
    // Built in place where it is kept, as a move gathers several.
    explicit NearbyObject(btCollisionObject* o);

    // Whether its broadphase bounds meet the box, as Bullet's own queries would ask.
    bool meets(const btVector3& boxLo, const btVector3& boxHi) const {
        return TestAabbAgainstAabb2(boxLo, boxHi, lo, hi);
    }
};

}  // namespace qb
