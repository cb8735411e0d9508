#pragma once
// A capsule collider along the object's y axis. height runs end to end, caps included; a height
// under twice the radius makes a sphere. The radius scales with the larger of x and z.
#include "platform/engine/physics/Collider.h"

namespace qb {

class CapsuleCollider : public Collider {
public:
    static void describe(TypeInfo<CapsuleCollider>& t);

    float radius() const { return radius_; }
    void setRadius(float r);
    float height() const { return height_; }
    void setHeight(float h);
    ColliderShape shape(Vec3 lossyScale) const override;

private:
    float radius_ = 0.5f;
    float height_ = 2.0f;
};

}  // namespace qb
