#pragma once
// Physics internals: how the world marks Bullet's collision objects. Only physics .cpp files
// include it.
#include <btBulletDynamicsCommon.h>

namespace qb {

// Broadphase groups. Static and kinematic never pair; a trigger pairs with anything that moves.
enum CollisionGroup : int {
    kStatic = 1,
    kStaticTrigger = 2,
    kDynamic = 4,
    kKinematic = 8,
    kMovingTrigger = 16
};
constexpr int kAllGroups = kStatic | kStaticTrigger | kDynamic | kKinematic | kMovingTrigger;

constexpr int maskOf(int group) {
    switch (group) {
        case kStatic:
            return kDynamic | kMovingTrigger;
        case kStaticTrigger:
            return kDynamic | kKinematic | kMovingTrigger;
        case kKinematic:
            return kDynamic | kStaticTrigger | kMovingTrigger;
        default:
            return kAllGroups;
    }
}

// Static colliders and triggers.
inline bool isStill(const btCollisionObject& o) {
    return o.getBroadphaseHandle()->m_collisionFilterGroup & (kStatic | kStaticTrigger);
}

// What a Bullet collision object's user pointer holds.
enum UserTag : int { kNodeTag = 1, kBodyTag = 2 };

}  // namespace qb
