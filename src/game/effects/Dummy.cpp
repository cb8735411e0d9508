/*
 * Awake resolves the two axis names to ids once, so that Update only reads values by id.
 */
#include "game/effects/Dummy.h"

#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"

namespace qb {

void Dummy::describe(TypeInfo<Dummy>& t) {
    t.field("speed", &Dummy::speed);
}

void Dummy::Awake() {
    horizontal_ = engine().input().axisId("Horizontal");
    vertical_ = engine().input().axisId("Vertical");
}

void Dummy::Update() {
    const Input& input = engine().input();
    // At speed 2, a full axis over a 0.02 s frame moves 0.04 units.
    const float step = speed * time().deltaTime();
    object().translate({input.axis(horizontal_) * step, 0, input.axis(vertical_) * step});
}

}  // namespace qb
