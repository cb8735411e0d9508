/*
 * Holds one process-wide vector per kind of render component, each a function-local static built
 * on first use. Mesh renderers remember their index, so they leave by a swap and a pop; the other
 * lists are erased in place, which keeps the order that activeCamera and mainLight choose by.
 */
#include "platform/engine/render/RenderList.h"

#include <vector>

#include "platform/engine/render/BlobShadow.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/render/Light.h"
#include "platform/engine/render/MeshRenderer.h"

namespace qb {

std::vector<MeshRenderer*>& RenderList::meshes_() {
    static std::vector<MeshRenderer*> list;
    return list;
}

std::vector<Camera*>& RenderList::cameras_() {
    static std::vector<Camera*> list;
    return list;
}

std::vector<Light*>& RenderList::lights_() {
    static std::vector<Light*> list;
    return list;
}

std::vector<BlobShadow*>& RenderList::shadows_() {
    static std::vector<BlobShadow*> list;
    return list;
}

void RenderList::add(MeshRenderer& m) {
    m.listIndex_ = meshes_().size();
    meshes_().push_back(&m);
}

// Swapped out, not erased: a city's worth of renderers leaving with their scene stays linear.
void RenderList::remove(MeshRenderer& m) {
    auto& list = meshes_();
    // An unlisted renderer has index SIZE_MAX and fails the size test, so a second removal does
    // nothing.
    if (m.listIndex_ >= list.size() || list[m.listIndex_] != &m) return;
    list[m.listIndex_] = list.back();
    list[m.listIndex_]->listIndex_ = m.listIndex_;
    list.pop_back();
    // Must come last: when m is itself the back entry, the swap above writes its old index into it
    // again.
    m.listIndex_ = MeshRenderer::kNotListed;
}

void RenderList::remove(Camera& c) {
    std::erase(cameras_(), &c);
}
void RenderList::remove(Light& l) {
    std::erase(lights_(), &l);
}
void RenderList::remove(BlobShadow& s) {
    std::erase(shadows_(), &s);
}

const Camera* RenderList::activeCamera(const Scene& scene) {
    const Camera* best = nullptr;
    // The strict > keeps the earlier camera on a tie: depths 0, 2, 2 pick the second.
    for (const Camera* c : cameras_())
        if (&c->scene() == &scene && (!best || c->depth > best->depth)) best = c;
    return best;
}

const Light* RenderList::mainLight(const Scene& scene) {
    for (const Light* l : lights_())
        if (&l->scene() == &scene) return l;
    return nullptr;
}

}  // namespace qb
