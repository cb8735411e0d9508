#pragma once
// Physics internals: our math types to Bullet's and back. Only physics .cpp files include it.
#include <btBulletDynamicsCommon.h>

#include "platform/engine/Math.h"
#include "platform/engine/SceneObject.h"

namespace qb {

inline btVector3 toBt(Vec3 v) {
    return {v.x, v.y, v.z};
}
inline btQuaternion toBt(Quat q) {
    return {q.x, q.y, q.z, q.w};
}
inline Vec3 toQb(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline Quat toQb(const btQuaternion& q) {
    return {q.x(), q.y(), q.z(), q.w()};
}
inline btTransform poseOf(Vec3 p, Quat q) {
    return btTransform(toBt(q), toBt(p));
}
inline btTransform poseOf(const SceneObject& o) {
    return poseOf(o.position(), o.rotation());
}

}  // namespace qb
