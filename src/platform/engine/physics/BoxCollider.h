#pragma once
// A box collider: size along the object's own axes, centred on center.
#include "platform/engine/physics/Collider.h"

namespace qb {

class BoxCollider : public Collider {
public:
    static void describe(TypeInfo<BoxCollider>& t);

    Vec3 size() const { return size_; }
    void setSize(Vec3 s);
    ColliderShape shape(Vec3 lossyScale) const override;

private:
    Vec3 size_ = Vec3::one();
};

}  // namespace qb
