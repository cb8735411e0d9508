/*
 * Disables the object's own renderer once at Start and leaves the object active; without a
 * renderer nothing happens.
 */
#include "game/player/Waypoint.h"

#include "platform/engine/SceneObject.h"
#include "platform/engine/render/MeshRenderer.h"

namespace qb {

void Waypoint::describe(TypeInfo<Waypoint>&) {}

void Waypoint::Start() {
    if (MeshRenderer* r = object().getComponent<MeshRenderer>()) r->setEnabled(false);
}

}  // namespace qb
