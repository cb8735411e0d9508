#pragma once
// Base of the collision shapes (box, sphere, capsule).
//
// A collider moves with the nearest enabled Rigidbody on its object or an ancestor; with none it is
// static, and moving its object moves it before the next physics step. A trigger blocks nothing and
// reports enter/exit instead of begin/end. Sizes are in the object's own units: its lossy scale
// applies. Which Rigidbody a collider belongs to is settled when either of them is enabled.
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/TypeInfo.h"

namespace qb {

struct PhysicsNode;

// A collider's shape in world units, for the physics world to build.
struct ColliderShape {
    enum class Kind { Box, Sphere, Capsule };
    Kind kind = Kind::Box;
    Vec3 halfExtents;  // box
    float radius = 0;  // sphere and capsule
    float height = 0;  // capsule: end to end, caps included, along the object's y axis
    Vec3 center;       // from the object's origin, in its scaled own axes
    float volume() const;
};

class Collider : public Component {
public:
    Vec3 center() const { return center_; }
    void setCenter(Vec3 c);
    bool isTrigger() const { return isTrigger_; }
    // A collider turned into a trigger (or back) rejoins the world: its pairs end silently.
    void setTrigger(bool on);

    // The shape at this lossy scale of its object.
    virtual ColliderShape shape(Vec3 lossyScale) const = 0;

    void OnEnable() override;
    void OnDisable() override;

protected:
    template <class T>
    static void describeCollider(TypeInfo<T>& t) {
        t.template field<Vec3>("center", &Collider::center_);
        t.template field<bool>("isTrigger", &Collider::isTrigger_);
    }
    // Called by setters of the shape's sizes, so the world rebuilds it.
    void shapeChanged();

private:
    friend class BulletWorld;
    friend class PhysicsWorld;
    Vec3 center_;
    bool isTrigger_ = false;
    PhysicsNode* node_ = nullptr;
};

}  // namespace qb
