#pragma once
// One frame's shapes: every live mesh renderer of a scene that may be in view, packed per shape in
// the layout of the renderer's instance buffers, nearest first (by its centre's depth in the view),
// so what stands in front hides the rest before it costs any shading. The lists keep their storage
// from frame to frame: a steady scene allocates nothing once the largest frame has been seen.
#include <array>
#include <cstdint>
#include <vector>

#include "platform/engine/render/MeshRenderer.h"

namespace qb {

class Frustum;
struct Mat4;
class Scene;

struct ShapeInstance {
    float model[12];  // rows of the 3×4 world matrix: the object's, then the renderer's center
    float normal[9];  // columns of that matrix's inverse transpose, which keeps normals under any scale
    float half[4];    // the unit mesh's scale along x (negative under a mirroring transform), y and z;
                      // the capsule's straight half-length
    float color[4];   // r, g, b, and 1 for emissive (unlit), 0 for lit; see-through shapes: the opacity
};

class SceneBatch {
public:
    // eye and forward: the camera's position and unit forward axis, in world space.
    void build(const Scene& scene, const Frustum& frustum, Vec3 eye, Vec3 forward);

    // One more shape after build's, unlit in its colour, neither culled nor sorted: brief effects,
    // few and bright.
    void add(MeshRenderer::Shape shape, const Mat4& world, Vec3 size, Color color);

    // A see-through shape, unlit, its colour's alpha its opacity: smoke, shadows. Drawn after every
    // solid shape, neither culled nor sorted.
    void addTranslucent(MeshRenderer::Shape shape, const Mat4& world, Vec3 size, Color color);
    // A blob shadow on the ground under each live BlobShadow of the scene (found by a ray straight
    // down from just above the object, so the object's own colliders stay out of it).
    void addShadows(const Scene& scene);

    const std::vector<ShapeInstance>& instances(MeshRenderer::Shape shape) const {
        return byShape_[static_cast<int>(shape)];
    }
    const std::vector<ShapeInstance>& translucent(MeshRenderer::Shape shape) const {
        return translucent_[static_cast<int>(shape)];
    }
    // Renderers left out this frame: outside the view, or scaled to nothing.
    int culled() const { return culled_; }
    // The camera's position given to the last build.
    Vec3 eye() const { return eye_; }

    // The unit mesh's scale and the capsule's straight half-length for a renderer's size; the
    // scales stay above zero so normals survive a flat size.
    static std::array<float, 4> halfSize(MeshRenderer::Shape shape, Vec3 size);

private:
    static void fill(ShapeInstance& in, const Mat4& w, const std::array<float, 4>& half, Color color,
                     bool emissive);

    std::array<std::vector<ShapeInstance>, MeshRenderer::kShapeCount> byShape_;
    std::array<std::vector<ShapeInstance>, MeshRenderer::kShapeCount> translucent_;
    struct Depth {
        float depth;
        uint32_t index;
    };
    std::array<std::vector<Depth>, MeshRenderer::kShapeCount> depths_;
    std::vector<ShapeInstance> sorted_;
    int culled_ = 0;
    Vec3 eye_;
};

}  // namespace qb
