#pragma once
// The unit meshes the renderer draws instanced, one per MeshRenderer shape. Each spans [-1, 1] along
// every axis it has, so an instance's half size scales it into place. Capsule vertices carry a cap
// sign, +1 on the upper half and -1 on the lower; the renderer pushes the halves apart by the
// capsule's straight half-length, so one mesh makes every capsule without stretching its ends.
// Every triangle (a, b, c) has cross(b - a, c - a) pointing out of the shape.
#include <cstdint>
#include <vector>

#include "platform/engine/render/MeshRenderer.h"

namespace qb {

struct ShapeVertex {
    float position[3];
    float normal[3];
    float cap;
};

struct ShapeMesh {
    std::vector<ShapeVertex> vertices;
    std::vector<uint16_t> indices;  // triangles

    // Round shapes come in kDetailLevels divisions, 0 the finest, for ever smaller sizes on screen;
    // boxes and planes are the same at every level.
    static constexpr int kDetailLevels = 3;
    static ShapeMesh build(MeshRenderer::Shape shape, int detail = 0);
    static bool rounded(MeshRenderer::Shape shape) {
        return shape != MeshRenderer::Shape::Box && shape != MeshRenderer::Shape::Plane;
    }
    // A rough ball for see-through puffs of smoke: their soft, fading edges hide its facets, and
    // there may be many of them, each costing its triangles on a software renderer.
    static ShapeMesh puff();
};

}  // namespace qb
