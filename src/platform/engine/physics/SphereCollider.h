#pragma once
// A sphere collider; a non-uniform scale takes its largest axis, so the sphere stays round.
#include "platform/engine/physics/Collider.h"

namespace qb {

class SphereCollider : public Collider {
public:
    static void describe(TypeInfo<SphereCollider>& t);

    float radius() const { return radius_; }
    void setRadius(float r);
    ColliderShape shape(Vec3 lossyScale) const override;

private:
    float radius_ = 0.5f;
};

}  // namespace qb
