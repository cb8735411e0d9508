#include <gtest/gtest.h>

#include <cmath>

#include "../../platform/engine/MathExpect.h"
#include "app/window/portable/ShapeMesh.h"

namespace qb::test {
namespace {

using Shape = MeshRenderer::Shape;

// A capsule as drawn with its halves pulled one unit apart: a unit sphere split by a cylinder of
// radius 1 and height 2.
Vec3 placed(const ShapeVertex& v) {
    return {v.position[0], v.position[1] + v.cap, v.position[2]};
}

TEST(ShapeMesh, EveryShapeIsClosedAndFacesOutwards) {
    // The signed volume sums each triangle's tetrahedron with the origin: it comes out as the shape's
    // volume only when the surface is closed and every triangle faces out, so a hole or a triangle
    // wound the wrong way (drawn from the inside, culled from the outside) shows up here.
    struct Case {
        Shape shape;
        const char* name;
        double volume;
    } cases[] = {
        {Shape::Box, "box", 8},
        {Shape::Sphere, "sphere", 4.0 / 3.0 * M_PI},
        {Shape::Capsule, "capsule", 4.0 / 3.0 * M_PI + 2 * M_PI},
        {Shape::Cylinder, "cylinder", 2 * M_PI},
        {Shape::Cone, "cone", 2.0 / 3.0 * M_PI},
    };
    for (const Case& c : cases) {
        const ShapeMesh m = ShapeMesh::build(c.shape);
        ASSERT_EQ(m.indices.size() % 3, 0u) << c.name;
        double volume = 0;
        for (size_t i = 0; i < m.indices.size(); i += 3) {
            for (int k = 0; k < 3; ++k) ASSERT_LT(m.indices[i + k], m.vertices.size()) << c.name;
            const Vec3 a = placed(m.vertices[m.indices[i]]), b = placed(m.vertices[m.indices[i + 1]]),
                       d = placed(m.vertices[m.indices[i + 2]]);
            volume += dot(a, cross(b, d)) / 6.0;
        }
        // Tessellation shaves a little off round shapes, never adds.
        EXPECT_LE(volume, c.volume * 1.0001) << c.name;
        EXPECT_GE(volume, c.volume * 0.95) << c.name;
    }
}

// The coarser levels of a round shape are closed and face out too, each cheaper than the last;
// boxes and planes stay as they are.
TEST(ShapeMesh, CoarserDetailLevelsStayClosedAndCostLess) {
    for (int s = 0; s < MeshRenderer::kShapeCount; ++s) {
        const auto shape = static_cast<Shape>(s);
        size_t finer = ShapeMesh::build(shape, 0).indices.size();
        for (int d = 1; d < ShapeMesh::kDetailLevels; ++d) {
            const ShapeMesh m = ShapeMesh::build(shape, d);
            if (!ShapeMesh::rounded(shape)) {
                EXPECT_EQ(m.indices.size(), finer) << s << " at " << d;
                continue;
            }
            EXPECT_LT(m.indices.size(), finer) << s << " at " << d;
            finer = m.indices.size();
            double volume = 0;
            for (size_t i = 0; i < m.indices.size(); i += 3) {
                const Vec3 a = placed(m.vertices[m.indices[i]]), b = placed(m.vertices[m.indices[i + 1]]),
                           c = placed(m.vertices[m.indices[i + 2]]);
                volume += dot(a, cross(b, c)) / 6.0;
            }
            const double full = [&] {
                const ShapeMesh f = ShapeMesh::build(shape, 0);
                double v = 0;
                for (size_t i = 0; i < f.indices.size(); i += 3)
                    v += dot(placed(f.vertices[f.indices[i]]), cross(placed(f.vertices[f.indices[i + 1]]),
                                                                     placed(f.vertices[f.indices[i + 2]]))) /
                         6.0;
                return v;
            }();
            EXPECT_LT(volume, full) << s << " at " << d;
            EXPECT_GT(volume, full * 0.8) << s << " at " << d;
        }
    }
}

// The rough ball for smoke is closed and faces out like the others, at a fraction of their cost.
TEST(ShapeMesh, PuffIsAClosedRoughBall) {
    const ShapeMesh puff = ShapeMesh::puff();
    double volume = 0;
    for (size_t i = 0; i < puff.indices.size(); i += 3) {
        const Vec3 a = placed(puff.vertices[puff.indices[i]]), b = placed(puff.vertices[puff.indices[i + 1]]),
                   d = placed(puff.vertices[puff.indices[i + 2]]);
        volume += dot(a, cross(b, d)) / 6.0;
    }
    EXPECT_LT(volume, 4.0 / 3.0 * M_PI);
    EXPECT_GT(volume, 4.0 / 3.0 * M_PI * 0.7);
    EXPECT_LT(puff.indices.size() * 3, ShapeMesh::build(Shape::Sphere).indices.size());
}

TEST(ShapeMesh, PlaneFacesUp) {
    const ShapeMesh m = ShapeMesh::build(Shape::Plane);
    ASSERT_EQ(m.indices.size(), 6u);
    for (size_t i = 0; i < m.indices.size(); i += 3) {
        const Vec3 a = placed(m.vertices[m.indices[i]]), b = placed(m.vertices[m.indices[i + 1]]),
                   c = placed(m.vertices[m.indices[i + 2]]);
        EXPECT_GT(cross(b - a, c - a).y, 0);
    }
}

TEST(ShapeMesh, UnitSizeUnitNormalsAndCapSigns) {
    for (int s = 0; s < MeshRenderer::kShapeCount; ++s) {
        const auto shape = static_cast<Shape>(s);
        const ShapeMesh m = ShapeMesh::build(shape);
        Vec3 lo{1e9f, 1e9f, 1e9f}, hi{-1e9f, -1e9f, -1e9f};
        for (const ShapeVertex& v : m.vertices) {
            const Vec3 p{v.position[0], v.position[1], v.position[2]};
            lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
            hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
            EXPECT_NEAR(Vec3(v.normal[0], v.normal[1], v.normal[2]).length(), 1, 1e-5f) << s;
            if (shape == Shape::Capsule) {
                // Upper half pulled up, lower half down; the equator belongs to both, once each.
                EXPECT_EQ(std::fabs(v.cap), 1) << "capsule vertex " << show(p);
                EXPECT_GE(p.y * v.cap, -1e-6f) << "capsule vertex " << show(p);
            } else {
                EXPECT_EQ(v.cap, 0) << s;
            }
        }
        const float flat = shape == Shape::Plane ? 0.0f : 1.0f;
        EXPECT_TRUE(nearVec(lo, {-1, -flat, -1}, 1e-5f)) << s;
        EXPECT_TRUE(nearVec(hi, {1, flat, 1}, 1e-5f)) << s;
    }
}

}  // namespace
}  // namespace qb::test
