#include "app/window/portable/ShapeMesh.h"

#include <cmath>
#include <utility>

namespace qb {

namespace {

// Slices round and stacks from pole to pole at each detail level. Rounder than the first buys
// nothing at phone sizes; each level keeps the outline within about two pixels of a true circle at
// the sizes on screen it is drawn at, and costs a software renderer a fraction of the vertices.
constexpr int kSlices[ShapeMesh::kDetailLevels] = {24, 12, 8};
constexpr int kStacks[ShapeMesh::kDetailLevels] = {12, 8, 6};  // even, so a capsule splits at a ring

void add(ShapeMesh& m, Vec3 p, Vec3 n, float cap = 0) {
    m.vertices.push_back({{p.x, p.y, p.z}, {n.x, n.y, n.z}, cap});
}

// Where a vertex lies in a stretched shape: a capsule's halves pulled apart, so its straight wall,
// flat in the unit mesh, has a side to face.
Vec3 placed(const ShapeMesh& m, int i) {
    const ShapeVertex& v = m.vertices[i];
    return {v.position[0], v.position[1] + v.cap, v.position[2]};
}

Vec3 normal(const ShapeMesh& m, int i) {
    const float* n = m.vertices[i].normal;
    return {n[0], n[1], n[2]};
}

// A triangle wound the way its vertex normals face, so no shape below has to get its order by hand.
void tri(ShapeMesh& m, int a, int b, int c) {
    const Vec3 pa = placed(m, a);
    const Vec3 facing = cross(placed(m, b) - pa, placed(m, c) - pa);
    const Vec3 normals = normal(m, a) + normal(m, b) + normal(m, c);
    if (dot(facing, normals) < 0) std::swap(b, c);
    for (int i : {a, b, c}) m.indices.push_back(static_cast<uint16_t>(i));
}

void quad(ShapeMesh& m, int a, int b, int c, int d) {
    tri(m, a, b, c);
    tri(m, a, c, d);
}

void box(ShapeMesh& m) {
    // Each face: its normal and two axes across it.
    const Vec3 faces[6][3] = {
        {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}}, {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
        {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}}, {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
        {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}}, {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}},
    };
    for (const auto& f : faces) {
        const Vec3 n = f[0], u = f[1], v = f[2];
        const int base = static_cast<int>(m.vertices.size());
        add(m, n - u - v, n);
        add(m, n - u + v, n);
        add(m, n + u + v, n);
        add(m, n + u - v, n);
        quad(m, base, base + 1, base + 2, base + 3);
    }
}

// Rings from the top pole down; a capsule doubles its equator ring, once for each half, and the
// band between the two copies becomes its straight wall.
void sphere(ShapeMesh& m, bool capsule, int slices, int stacks) {
    std::vector<int> ringStart;
    for (int i = 0; i <= stacks; ++i) {
        const float lat = kPi * 0.5f - kPi * static_cast<float>(i) / stacks;
        const int copies = capsule && i == stacks / 2 ? 2 : 1;
        for (int copy = 0; copy < copies; ++copy) {
            float cap = 0;
            if (capsule) cap = i < stacks / 2 || (i == stacks / 2 && copy == 0) ? 1.0f : -1.0f;
            ringStart.push_back(static_cast<int>(m.vertices.size()));
            for (int j = 0; j <= slices; ++j) {
                const float lon = 2 * kPi * static_cast<float>(j) / slices;
                const Vec3 p{std::cos(lat) * std::cos(lon), std::sin(lat), std::cos(lat) * std::sin(lon)};
                add(m, p, p, cap);
            }
        }
    }
    for (size_t r = 0; r + 1 < ringStart.size(); ++r)
        for (int j = 0; j < slices; ++j) {
            const int a = ringStart[r] + j, b = ringStart[r + 1] + j;
            // The pole rings are points: only the triangle with an area is kept there.
            if (r == 0)
                tri(m, a, b, b + 1);
            else if (r + 2 == ringStart.size())
                tri(m, a, b, a + 1);
            else
                quad(m, a, b, b + 1, a + 1);
        }
}

void cylinder(ShapeMesh& m, int slices) {
    const int side = static_cast<int>(m.vertices.size());
    for (int j = 0; j <= slices; ++j) {
        const float lon = 2 * kPi * static_cast<float>(j) / slices;
        const Vec3 n{std::cos(lon), 0, std::sin(lon)};
        add(m, n + Vec3::up(), n);
        add(m, n - Vec3::up(), n);
    }
    for (int j = 0; j < slices; ++j)
        quad(m, side + 2 * j, side + 2 * j + 1, side + 2 * j + 3, side + 2 * j + 2);
    for (float y : {1.0f, -1.0f}) {
        const Vec3 n{0, y, 0};
        const int centre = static_cast<int>(m.vertices.size());
        add(m, n, n);
        for (int j = 0; j <= slices; ++j) {
            const float lon = 2 * kPi * static_cast<float>(j) / slices;
            add(m, {std::cos(lon), y, std::sin(lon)}, n);
        }
        for (int j = 0; j < slices; ++j) tri(m, centre, centre + 1 + j, centre + 2 + j);
    }
}

// Apex at the top, one vertex per slice there so each side facet keeps its own normal.
void cone(ShapeMesh& m, int slices) {
    const float slope = 1 / std::sqrt(5.0f);  // normals of a cone 2 high over a radius of 1
    const int side = static_cast<int>(m.vertices.size());
    for (int j = 0; j <= slices; ++j) {
        const float lon = 2 * kPi * static_cast<float>(j) / slices;
        const float mid = 2 * kPi * (static_cast<float>(j) + 0.5f) / slices;
        const Vec3 n{2 * slope * std::cos(lon), slope, 2 * slope * std::sin(lon)};
        add(m, {std::cos(lon), -1, std::sin(lon)}, n);
        add(m, Vec3::up(), {2 * slope * std::cos(mid), slope, 2 * slope * std::sin(mid)});
    }
    for (int j = 0; j < slices; ++j) tri(m, side + 2 * j, side + 2 * j + 1, side + 2 * j + 2);
    const Vec3 n = -Vec3::up();
    const int centre = static_cast<int>(m.vertices.size());
    add(m, n, n);
    for (int j = 0; j <= slices; ++j) {
        const float lon = 2 * kPi * static_cast<float>(j) / slices;
        add(m, {std::cos(lon), -1, std::sin(lon)}, n);
    }
    for (int j = 0; j < slices; ++j) tri(m, centre, centre + 1 + j, centre + 2 + j);
}

void plane(ShapeMesh& m) {
    const Vec3 n = Vec3::up();
    add(m, {-1, 0, -1}, n);
    add(m, {-1, 0, 1}, n);
    add(m, {1, 0, 1}, n);
    add(m, {1, 0, -1}, n);
    quad(m, 0, 1, 2, 3);
}

}  // namespace

ShapeMesh ShapeMesh::puff() {
    ShapeMesh m;
    sphere(m, false, 12, 7);
    return m;
}

ShapeMesh ShapeMesh::build(MeshRenderer::Shape shape, int detail) {
    ShapeMesh m;
    const int slices = kSlices[detail], stacks = kStacks[detail];
    switch (shape) {
        case MeshRenderer::Shape::Box:
            box(m);
            break;
        case MeshRenderer::Shape::Sphere:
            sphere(m, false, slices, stacks);
            break;
        case MeshRenderer::Shape::Capsule:
            sphere(m, true, slices, stacks);
            break;
        case MeshRenderer::Shape::Cylinder:
            cylinder(m, slices);
            break;
        case MeshRenderer::Shape::Plane:
            plane(m);
            break;
        case MeshRenderer::Shape::Cone:
            cone(m, slices);
            break;
    }
    return m;
}

}  // namespace qb
