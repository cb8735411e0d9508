/*
 * Copies an object's bounds, position and simple measures out of Bullet, sorting it into a kind
 * that tells which closed form fits.
 */
#include "platform/engine/physics/NearbyObject.h"

namespace qb {

NearbyObject::NearbyObject(btCollisionObject* o) {
    NearbyObject& n = *this;
    n.object = o;
    // The object must already be in the world, since its bounds come from its broadphase proxy.
    const btBroadphaseProxy* p = o->getBroadphaseHandle();
    n.lo = p->m_aabbMin;
    n.hi = p->m_aabbMax;
    n.origin = o->getWorldTransform().getOrigin();
    n.dynamic = !o->isStaticOrKinematicObject();
    const btCollisionShape* s = o->getCollisionShape();
    switch (s->getShapeType()) {
        case SPHERE_SHAPE_PROXYTYPE:
            n.kind = Kind::Sphere;
            n.radius = static_cast<const btSphereShape*>(s)->getRadius();
            break;
        case CAPSULE_SHAPE_PROXYTYPE:
            // A capsule with a cylinder stays Other, its radius left at 0.
            if (auto* c = static_cast<const btCapsuleShape*>(s); c->getHalfHeight() == 0) {
                n.kind = Kind::Sphere;
                n.radius = c->getRadius();
            }
            break;
        case BOX_SHAPE_PROXYTYPE:
            // The comparison is exact: the slightest turn leaves the box as Other, because the box
            // arithmetic assumes world axes.
            if (o->getWorldTransform().getBasis() == btMatrix3x3::getIdentity()) {
                n.kind = Kind::Box;
                n.half = static_cast<const btBoxShape*>(s)->getHalfExtentsWithMargin();
            }
            break;
        default:
            break;
    }
}

}  // namespace qb
