/*
 * Keeps the light in RenderList while it is enabled and takes its direction from the object's
 * forward axis.
 */
#include "platform/engine/render/Light.h"

#include "platform/engine/SceneObject.h"
#include "platform/engine/render/RenderList.h"

namespace qb {

void Light::describe(TypeInfo<Light>& t) {
    t.field("color", &Light::color);
    t.field("intensity", &Light::intensity);
    t.field("ambientColor", &Light::ambientColor);
}

Light::~Light() {
    // Leaves no dangling pointer in the list; a repeated removal finds nothing to erase.
    RenderList::remove(*this);
}

void Light::OnEnable() {
    RenderList::add(*this);
}
void Light::OnDisable() {
    RenderList::remove(*this);
}

Vec3 Light::direction() const {
    return object().forward().normalized();
}

}  // namespace qb
