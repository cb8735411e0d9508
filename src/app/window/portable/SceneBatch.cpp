#include "app/window/portable/SceneBatch.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Scene.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/physics/PhysicsWorld.h"
#include "platform/engine/render/BlobShadow.h"
#include "platform/engine/render/Frustum.h"
#include "platform/engine/render/Mat4.h"
#include "platform/engine/render/RenderList.h"

namespace qb {

namespace {
constexpr float kMinHalf = 1e-4f;
// A shadow floats this far over its ground so the depth test never lets the ground through.
constexpr float kShadowLift = 0.03f;
constexpr float kShadowThickness = 0.002f;
// Rays start this far over the object's origin: its own colliders hold that point, and a ray
// starting inside a collider does not hit it.
constexpr float kShadowRayLift = 0.1f;
// Inner, darker core of the blob, as a fraction of its radius; two discs read as a soft edge.
constexpr float kShadowCore = 0.62f;
// Bounding radii on screen, in pixels, down to which each detail level is drawn.
constexpr float kDetailRadius[ShapeMesh::kDetailLevels - 1] = {48, 12};
}  // namespace

int SceneBatch::detailFor(float radiusPixels) {
    int detail = 0;
    while (detail < ShapeMesh::kDetailLevels - 1 && radiusPixels < kDetailRadius[detail]) ++detail;
    return detail;
}

int SceneBatch::detailAt(MeshRenderer::Shape shape, Vec3 center, float radius) const {
    if (!ShapeMesh::rounded(shape) || pixelsPerUnit_ <= 0) return 0;
    const float depth = dot(center - eye_, forward_);
    // Round the eye, or reaching past it: as fine as it gets.
    if (depth <= radius) return 0;
    return detailFor(radius * pixelsPerUnit_ / depth);
}

std::array<float, 4> SceneBatch::halfSize(MeshRenderer::Shape shape, Vec3 size) {
    auto half = [](float s) { return std::max(std::fabs(s) * 0.5f, kMinHalf); };
    switch (shape) {
        // The round ends take the narrower half width, and what is left of the half height becomes
        // straight wall: size (1, 2, 1) gives ends of 0.5 and a wall of 1 - 0.5 = 0.5. A height
        // below the width leaves a wall of 0.
        case MeshRenderer::Shape::Capsule: {
            const float rx = half(size.x), rz = half(size.z), ends = std::min(rx, rz);
            return {rx, ends, rz, std::max(half(size.y) - ends, 0.0f)};
        }
        case MeshRenderer::Shape::Plane:
            return {half(size.x), 1, half(size.z), 0};
        default:
            return {half(size.x), half(size.y), half(size.z), 0};
    }
}

void SceneBatch::fill(ShapeInstance& in, const Mat4& w, const std::array<float, 4>& h, Color color,
                      bool emissive) {
    const Vec3 c0 = w.column(0), c1 = w.column(1), c2 = w.column(2);
    const float det = dot(c0, cross(c1, c2));
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 4; ++col) in.model[row * 4 + col] = w.at(row, col);
    // The inverse transpose of a 3×3 with columns a, b, c has columns b×c, c×a, a×b over det.
    const Vec3 n[3] = {cross(c1, c2) / det, cross(c2, c0) / det, cross(c0, c1) / det};
    for (int col = 0; col < 3; ++col) {
        in.normal[col * 3] = n[col].x;
        in.normal[col * 3 + 1] = n[col].y;
        in.normal[col * 3 + 2] = n[col].z;
    }
    std::copy(h.begin(), h.end(), in.half);
    // A mirroring transform would turn the triangles inside out for face culling; mirroring the
    // (symmetric) unit mesh as well turns them back.
    if (det < 0) in.half[0] = -in.half[0];
    in.color[0] = color.r;
    in.color[1] = color.g;
    in.color[2] = color.b;
    in.color[3] = emissive ? 1.0f : 0.0f;
}

void SceneBatch::add(MeshRenderer::Shape shape, const Mat4& world, Vec3 size, Color color) {
    const std::array<float, 4> h = halfSize(shape, size);
    const Vec3 c0 = world.column(0), c1 = world.column(1), c2 = world.column(2);
    const float stretch = std::sqrt(std::max({c0.sqrLength(), c1.sqrLength(), c2.sqrLength()}));
    const float radius = Vec3{h[0], h[1] + h[3], h[2]}.length() * stretch;
    // Into the end of its detail group, so the groups stay whole.
    const int s = static_cast<int>(shape), detail = detailAt(shape, world.column(3), radius);
    auto& counts = detailCounts_[s];
    int at = 0;
    for (int d = 0; d <= detail; ++d) at += counts[d];
    ++counts[detail];
    auto& list = byShape_[s];
    fill(*list.emplace(list.begin() + at), world, h, color, true);
}

void SceneBatch::addTranslucent(MeshRenderer::Shape shape, const Mat4& world, Vec3 size, Color color) {
    ShapeInstance& in = translucent_[static_cast<int>(shape)].emplace_back();
    fill(in, world, halfSize(shape, size), color, true);
    in.color[3] = color.a;
}

void SceneBatch::addShadows(const Scene& scene) {
    PhysicsWorld* physics = scene.existingPhysics();
    if (!physics) return;
    for (const BlobShadow* s : RenderList::shadows()) {
        if (&s->scene() != &scene || s->maxHeight <= 0) continue;
        const SceneObject& o = s->object();
        const Vec3 from = o.position() + Vec3::up() * kShadowRayLift;
        const auto hit = physics->raycast(from, -Vec3::up(), s->maxHeight + kShadowRayLift);
        if (!hit) continue;
        const float height = std::max(hit->distance - kShadowRayLift, 0.0f);
        const float fade = 1 - height / s->maxHeight;
        // Widens as the object rises, as a shadow under a broad sky light would.
        const float radius = s->radius * (1 + 0.6f * height / s->maxHeight);
        Vec3 ahead = o.forward();
        ahead.y = 0;
        const Quat facing = ahead.sqrLength() > 1e-6f ? Quat::lookRotation(ahead.normalized()) : Quat();
        const Mat4 w = Mat4::trs(hit->point + Vec3::up() * kShadowLift, facing, Vec3::one());
        const float alpha = s->darkness * fade * 0.5f;
        const Vec3 outer{radius * 2, kShadowThickness, radius * 2 * s->length};
        addTranslucent(MeshRenderer::Shape::Cylinder, w, outer, {0, 0, 0, alpha});
        addTranslucent(MeshRenderer::Shape::Cylinder, w * Mat4::translation(Vec3::up() * kShadowThickness),
                       outer * kShadowCore, {0, 0, 0, alpha});
    }
}

void SceneBatch::build(const Scene& scene, const Frustum& frustum, Vec3 eye, Vec3 forward,
                       float pixelsPerUnit) {
    for (auto& list : byShape_) list.clear();
    for (auto& counts : detailCounts_) counts.fill(0);
    pixelsPerUnit_ = pixelsPerUnit;
    forward_ = forward;
    for (auto& list : translucent_) list.clear();
    for (auto& list : depths_) list.clear();
    culled_ = 0;
    eye_ = eye;
    for (const MeshRenderer* r : RenderList::meshes()) {
        if (&r->scene() != &scene) continue;
        const Mat4 w = Mat4::world(r->object()) * Mat4::translation(r->center);
        const Vec3 c0 = w.column(0), c1 = w.column(1), c2 = w.column(2);
        const float det = dot(c0, cross(c1, c2));
        const std::array<float, 4> h = halfSize(r->shape, r->size);
        const bool flat = r->shape == MeshRenderer::Shape::Plane;
        const Vec3 extent{h[0], flat ? 0 : h[1] + h[3], h[2]};
        const float stretch = std::sqrt(std::max({c0.sqrLength(), c1.sqrLength(), c2.sqrLength()}));
        const float radius = extent.length() * stretch;
        if (std::fabs(det) < 1e-12f || !frustum.mayContain(w.column(3), radius)) {
            ++culled_;
            continue;
        }
        const int shape = static_cast<int>(r->shape), detail = detailAt(r->shape, w.column(3), radius);
        ++detailCounts_[shape][detail];
        // By the far side of its bounding sphere: a ground stretching past the horizon goes after
        // everything standing on it, which hides most of it before it costs any shading.
        depths_[shape].push_back({detail, dot(w.column(3) - eye, forward) + radius,
                                  static_cast<uint32_t>(byShape_[shape].size())});
        fill(byShape_[shape].emplace_back(), w, h, r->color, r->emissive);
    }
    for (int shape = 0; shape < MeshRenderer::kShapeCount; ++shape) {
        auto& depths = depths_[shape];
        auto& list = byShape_[shape];
        std::sort(depths.begin(), depths.end(), [](const Depth& a, const Depth& b) {
            return a.detail != b.detail ? a.detail < b.detail : a.depth < b.depth;
        });
        sorted_.clear();
        for (const Depth& d : depths) sorted_.push_back(list[d.index]);
        // Copied back rather than swapped, so each list keeps the storage it has grown.
        std::copy(sorted_.begin(), sorted_.end(), list.begin());
    }
}

}  // namespace qb
