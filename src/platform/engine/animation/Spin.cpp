/*
 * Each frame applies the whole angle to the rotation stored by Start, so rounding does not build
 * up in the object's rotation.
 */
#include "platform/engine/animation/Spin.h"

#include <cmath>

#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"

namespace qb {

void Spin::describe(TypeInfo<Spin>& t) {
    t.field("axis", &Spin::axis);
    t.field("speed", &Spin::speed);
}

void Spin::Start() {
    rest_ = object().localRotation();
}

void Spin::Update() {
    // 350 plus 12 wraps to 2.
    angle_ = std::fmod(angle_ + speed * time().deltaTime(), 360.0f);
    object().setLocalRotation(rest_ * Quat::angleAxis(angle_, axis));
}

}  // namespace qb
