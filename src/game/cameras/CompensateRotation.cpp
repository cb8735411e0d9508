/*
 * Sets the object's local roll to minus that of the parent found at start; reparenting later is
 * not followed.
 */
#include "game/cameras/CompensateRotation.h"

#include "platform/engine/SceneObject.h"

namespace qb {

void CompensateRotation::describe(TypeInfo<CompensateRotation>&) {}

void CompensateRotation::Start() {
    t = object().parent();
}

void CompensateRotation::Update() {
    object().setLocalEulerAngles({0, 0, -t->localEulerAngles().z});
}

}  // namespace qb
