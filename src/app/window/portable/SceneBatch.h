#pragma once
// One frame's shapes: every live mesh renderer of a scene that may be in view, packed per shape in
// the layout of the renderer's instance buffers, nearest first (by the far side of its bounding
// sphere, in view depth), so what stands in front hides the rest before it costs any shading, and a
// ground reaching past the horizon comes after all that stands on it. Round shapes are grouped by
// how finely they need dividing for their size on screen, finest first, each group nearest first:
// a ball a few pixels across costs a software renderer its vertices whether they show or not. The
// lists keep their storage from frame to frame: a steady scene allocates nothing once the largest
// frame has been seen.
#include <array>
#include <cstdint>
#include <vector>

#include "app/window/portable/ShapeMesh.h"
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
    // eye and forward: the camera's position and unit forward axis, in world space. pixelsPerUnit:
    // how many pixels a unit spans on screen at unit depth (half the viewport's height over the
    // tangent of half the field of view); 0 draws every shape at its finest.
    void build(const Scene& scene, const Frustum& frustum, Vec3 eye, Vec3 forward, float pixelsPerUnit = 0);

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
    // How many of instances(shape) are at each detail level (ShapeMesh's), in the list's order.
    int detailCount(MeshRenderer::Shape shape, int detail) const {
        return detailCounts_[static_cast<int>(shape)][detail];
    }
    // The detail level for a shape whose bounding radius covers that many pixels on screen.
    static int detailFor(float radiusPixels);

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
    int detailAt(MeshRenderer::Shape shape, Vec3 center, float radius) const;

    struct Depth {
        int detail;
        float depth;
        uint32_t index;
    };
    std::array<std::array<int, ShapeMesh::kDetailLevels>, MeshRenderer::kShapeCount> detailCounts_{};
    float pixelsPerUnit_ = 0;
    Vec3 forward_;
    std::array<std::vector<Depth>, MeshRenderer::kShapeCount> depths_;
    std::vector<ShapeInstance> sorted_;
    int culled_ = 0;
    Vec3 eye_;
};

}  // namespace qb
