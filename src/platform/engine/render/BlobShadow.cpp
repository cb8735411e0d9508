/*
 * Keeps the shadow in the render list while it is live. The destructor removes it as well, which
 * does nothing when OnDisable already has.
 */
#include "platform/engine/render/BlobShadow.h"

#include "platform/engine/render/RenderList.h"

namespace qb {

void BlobShadow::describe(TypeInfo<BlobShadow>& t) {
    t.field("radius", &BlobShadow::radius);
    t.field("length", &BlobShadow::length);
    t.field("maxHeight", &BlobShadow::maxHeight);
    t.field("darkness", &BlobShadow::darkness);
}

BlobShadow::~BlobShadow() {
    RenderList::remove(*this);
}

void BlobShadow::OnEnable() {
    RenderList::add(*this);
}
void BlobShadow::OnDisable() {
    RenderList::remove(*this);
}

}  // namespace qb
