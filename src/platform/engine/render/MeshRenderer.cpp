/*
 * Exposes the shape's fields to the type description and keeps the renderer in RenderList while it
 * is enabled.
 */
#include "platform/engine/render/MeshRenderer.h"

#include "platform/engine/render/RenderList.h"

namespace qb {

void MeshRenderer::describe(TypeInfo<MeshRenderer>& t) {
    t.field("shape", &MeshRenderer::shape);
    t.field("size", &MeshRenderer::size);
    t.field("center", &MeshRenderer::center);
    t.field("color", &MeshRenderer::color);
    t.field("emissive", &MeshRenderer::emissive);
}

MeshRenderer::~MeshRenderer() {
    // After OnDisable the index reads kNotListed, so this second removal returns early.
    RenderList::remove(*this);
}

void MeshRenderer::OnEnable() {
    RenderList::add(*this);
}
void MeshRenderer::OnDisable() {
    RenderList::remove(*this);
}

}  // namespace qb
