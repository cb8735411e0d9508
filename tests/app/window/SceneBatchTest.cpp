#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "../../platform/engine/EngineFixture.h"
#include "../../platform/engine/MathExpect.h"
#include "app/window/portable/SceneBatch.h"
#include "app/window/portable/ShapeMesh.h"
#include "platform/engine/physics/BoxCollider.h"
#include "platform/engine/render/BlobShadow.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/render/Frustum.h"

namespace qb::test {
namespace {

using Shape = MeshRenderer::Shape;

// The world position an instance puts a unit-mesh point at, as the vertex shader does.
Vec3 place(const ShapeInstance& in, Vec3 unit, float cap = 0) {
    // The fourth half size moves the two ends of a capsule apart without stretching them. For a
    // capsule of size {1, 3, 1} the top point is 1 * 0.5 + 1 * 1 = 1.5, half its height. Other
    // shapes leave cap at 0.
    const Vec3 l{unit.x * in.half[0], unit.y * in.half[1] + cap * in.half[3], unit.z * in.half[2]};
    auto row = [&](int r) {
        // The model is three rows of four, with the translation last in each row, at 3, 7 and 11.
        return in.model[r * 4] * l.x + in.model[r * 4 + 1] * l.y + in.model[r * 4 + 2] * l.z +
               in.model[r * 4 + 3];
    };
    return {row(0), row(1), row(2)};
}

// Normals are divided by the half sizes where positions are multiplied, which keeps them
// perpendicular to faces stretched unevenly. A half size of zero would break this.
Vec3 normalOf(const ShapeInstance& in, Vec3 unitNormal) {
    const Vec3 n{unitNormal.x / in.half[0], unitNormal.y / in.half[1], unitNormal.z / in.half[2]};
    const float* m = in.normal;
    // Unlike the model, this 3x3 matrix is read column by column.
    return Vec3{m[0] * n.x + m[3] * n.y + m[6] * n.z, m[1] * n.x + m[4] * n.y + m[7] * n.z,
                m[2] * n.x + m[5] * n.y + m[8] * n.z}
        .normalized();
}

class SceneBatchTest : public EngineFixture {
protected:
    // A camera at the origin looking down +z, 90 degrees up and down, seeing to 100.
    SceneBatchTest() {
        Camera& cam = object("cam").addComponent<Camera>();
        cam.fieldOfView = 90;
        cam.farClip = 100;
        camera_ = &cam;
    }
    MeshRenderer& mesh(const char* name, Shape shape, Vec3 position, SceneObject* parent = nullptr) {
        SceneObject& o = object(name, parent);
        o.setLocalPosition(position);
        MeshRenderer& m = o.addComponent<MeshRenderer>();
        m.shape = shape;
        return m;
    }
    const SceneBatch& batch() {
        // The position and direction passed here match the camera only while it stays at the
        // origin, unturned. The returned reference is to the shared batch, so the next call
        // replaces what it shows.
        batch_.build(scene(), Frustum(camera_->projection(16.0f / 9.0f) * camera_->view()), Vec3::zero(),
                     Vec3::forward());
        return batch_;
    }
    Camera* camera_;
    SceneBatch batch_;
};

TEST_F(SceneBatchTest, GroupsByShapeAndLeavesOutWhatCannotBeSeen) {
    mesh("box", Shape::Box, {0, 0, 10});
    mesh("ball", Shape::Sphere, {2, 0, 10});
    mesh("ball2", Shape::Sphere, {-2, 0, 10});
    mesh("behind", Shape::Box, {0, 0, -10});
    mesh("beyond the far plane", Shape::Box, {0, 0, 150});
    mesh("far off to the side", Shape::Capsule, {500, 0, 10});
    // At depth 10 the view reaches 10 * 16 / 9 = 17.8 to each side. The centre lies just outside
    // that, but the radius of 1 reaches in to -16.9, so the cylinder must be kept.
    mesh("straddling the left edge", Shape::Cylinder, {-17.9f, 0, 10}).size = {2, 2, 2};
    mesh("flattened to nothing", Shape::Box, {0, 1, 10}).object().setLocalScale({1, 0, 1});
    // Switched off or inactive shapes are passed over without being counted as culled, unlike the
    // four below.
    mesh("switched off", Shape::Box, {0, 2, 10}).setEnabled(false);
    SceneObject& hidden = object("hidden");
    hidden.setAuthoredActive(false);
    mesh("under an inactive parent", Shape::Plane, {0, 0, 10}, &hidden);
    start();

    const SceneBatch& b = batch();
    EXPECT_EQ(b.instances(Shape::Box).size(), 1u);
    EXPECT_EQ(b.instances(Shape::Sphere).size(), 2u);
    EXPECT_EQ(b.instances(Shape::Capsule).size(), 0u);
    EXPECT_EQ(b.instances(Shape::Cylinder).size(), 1u);
    EXPECT_EQ(b.instances(Shape::Plane).size(), 0u);
    EXPECT_EQ(b.culled(), 4);  // behind, beyond, to the side, flattened

    // Rebuilding starts afresh: nothing doubles up from frame to frame.
    EXPECT_EQ(batch().instances(Shape::Sphere).size(), 2u);

    // One sphere is deactivated and the other destroyed; neither may linger in the next build.
    scene().find("ball")->setActive(false);
    scene().destroy(*scene().find("ball2"));
    run(1);
    EXPECT_EQ(batch().instances(Shape::Sphere).size(), 0u);
}

TEST_F(SceneBatchTest, NearestFirstSoHiddenPixelsFailTheDepthTestEarly) {
    // By depth along the view, not by distance: the one off to the side at z 5 is nearer than z 6.
    const float depths[] = {30, 5, 60, 12, 6};
    for (float z : depths) mesh("box", Shape::Box, {z == 5 ? 3.0f : 0.0f, 0, z});
    start();
    std::vector<float> order;
    // Element 11 is the z of the translation, which equals the depth because the camera looks down
    // +z from the origin.
    for (const ShapeInstance& in : batch().instances(Shape::Box)) order.push_back(in.model[11]);
    EXPECT_EQ(order, (std::vector<float>{5, 6, 12, 30, 60}));
}

TEST(SceneBatch, DetailFallsAsTheRadiusOnScreenShrinks) {
    const struct {
        float pixels;
        int detail;
    } cases[] = {{500, 0}, {48, 0}, {47.9f, 1}, {12, 1}, {11.9f, 2}, {0.5f, 2}, {0, 2}};
    for (const auto& c : cases) EXPECT_EQ(SceneBatch::detailFor(c.pixels), c.detail) << c.pixels;
}

// A unit ball (radius 0.5) at 100 pixels a unit at unit depth: 50 pixels at depth 1, 10 at 5.
TEST_F(SceneBatchTest, RoundShapesGroupByDetailFinestFirstEachNearestFirst) {
    const float depths[] = {5, 1.2f, 30, 2};
    for (float z : depths) mesh("ball", Shape::Sphere, {0, 0, z});
    mesh("box far off", Shape::Box, {0, 0, 30});
    mesh("ball round the eye", Shape::Sphere, {0, 0, 0.3f});
    start();
    batch_.build(scene(), Frustum(camera_->projection(16.0f / 9.0f) * camera_->view()), Vec3::zero(),
                 Vec3::forward(), 100);
    std::vector<float> order;
    for (const ShapeInstance& in : batch_.instances(Shape::Sphere)) order.push_back(in.model[11]);
    // Radius with the bounding sphere's slack: sqrt(3) / 2 units, so 86.6 pixels at depth 1.
    EXPECT_EQ(order, (std::vector<float>{0.3f, 1.2f, 2, 5, 30}));
    EXPECT_EQ(batch_.detailCount(Shape::Sphere, 0), 2);  // round the eye, and 72 px at 1.2
    EXPECT_EQ(batch_.detailCount(Shape::Sphere, 1), 2);  // 43 px at 2, 17 px at 5
    EXPECT_EQ(batch_.detailCount(Shape::Sphere, 2), 1);  // 3 px at 30
    // A box is a box at any size.
    EXPECT_EQ(batch_.detailCount(Shape::Box, 0), 1);

    // Effects added afterwards join their own group.
    batch_.add(Shape::Sphere, Mat4::translation({0, 0, 40}), Vec3::one(), {1, 1, 1, 1});
    batch_.add(Shape::Sphere, Mat4::translation({0, 0, 1}), Vec3::one(), {1, 1, 1, 1});
    order.clear();
    for (const ShapeInstance& in : batch_.instances(Shape::Sphere)) order.push_back(in.model[11]);
    EXPECT_EQ(order, (std::vector<float>{0.3f, 1.2f, 1, 2, 5, 30, 40}));
    EXPECT_EQ(batch_.detailCount(Shape::Sphere, 0), 3);
    EXPECT_EQ(batch_.detailCount(Shape::Sphere, 2), 2);

    // With no projection given every shape is drawn at its finest.
    batch();
    EXPECT_EQ(batch_.detailCount(Shape::Sphere, 0), 5);
}

TEST_F(SceneBatchTest, PlacesShapesThroughTheWholeHierarchy) {
    SceneObject& base = object("base");
    base.setLocalPosition({1, 2, 20});
    base.setLocalEulerAngles({0, 90, 0});
    base.setLocalScale({2, 1, 1});
    MeshRenderer& m = mesh("pillar", Shape::Box, {0, 1, 0}, &base);
    // A turn beneath the parent's uneven scale skews the box, so its normals can't simply be
    // rotated along with it.
    m.object().setLocalEulerAngles({0, 0, 30});
    m.size = {1, 4, 0.5f};
    m.center = {0, 2, 0};
    m.color = {0.2f, 0.4f, 0.6f, 1};
    m.emissive = true;
    start();

    ASSERT_EQ(batch().instances(Shape::Box).size(), 1u);
    // Reads the batch that the line above has just built, without building it again.
    const ShapeInstance& in = batch_.instances(Shape::Box)[0];
    // Each unit-box corner lands where the transforms put the matching corner of the sized box.
    for (Vec3 corner : {Vec3{-1, -1, -1}, Vec3{1, 1, 1}, Vec3{1, -1, 1}, Vec3{-1, 1, -1}}) {
        // Half of the size {1, 4, 0.5} is {0.5, 2, 0.25}; with the centre at y 2 the box runs from
        // 0 to 4 in its own space.
        const Vec3 local = m.center + Vec3{corner.x * 0.5f, corner.y * 2, corner.z * 0.25f};
        EXPECT_TRUE(nearVec(place(in, corner), m.object().transformPoint(local))) << show(corner);
    }
    // Normals stay perpendicular to the faces they belong to, however the scale skews them.
    const Vec3 a = place(in, {1, -1, -1}), b = place(in, {1, 1, -1}), c = place(in, {1, -1, 1});
    const Vec3 n = normalOf(in, {1, 0, 0});
    EXPECT_NEAR(dot(n, (b - a).normalized()), 0, 1e-5f);
    EXPECT_NEAR(dot(n, (c - a).normalized()), 0, 1e-5f);
    // Being perpendicular would also suit a normal that points inwards, so the direction is
    // checked as well.
    EXPECT_GT(dot(n, place(in, {1, 0, 0}) - place(in, {0, 0, 0})), 0);
    EXPECT_EQ(std::to_array(in.color), (std::array<float, 4>{0.2f, 0.4f, 0.6f, 1}));
}

// Culling keeps the triangles that face the camera by their winding: under a mirroring scale they
// must still wind outwards, and their normals still point out, or the shape shows its inside.
TEST_F(SceneBatchTest, MirroredShapesStayRightSideOut) {
    // The first three scales mirror the box, having an odd number of negative factors; the last is
    // the plain case for comparison. All four boxes share one spot, which is fine as the batch
    // doesn't drop shapes hidden by others.
    for (Vec3 scale : {Vec3{-1, 1, 1}, Vec3{1, -2, 1}, Vec3{-1, -1, -1}, Vec3{1, 1, 1}}) {
        SceneObject& o = mesh("box", Shape::Box, {0, 0, 10}).object();
        o.setLocalScale(scale);
        o.setLocalEulerAngles({10, 20, 30});
    }
    start();
    const ShapeMesh unit = ShapeMesh::build(Shape::Box);
    ASSERT_EQ(batch().instances(Shape::Box).size(), 4u);
    for (const ShapeInstance& in : batch_.instances(Shape::Box))
        for (size_t i = 0; i < unit.indices.size(); i += 3) {
            const ShapeVertex& va = unit.vertices[unit.indices[i]];
            auto at = [&](size_t k) {
                const ShapeVertex& v = unit.vertices[unit.indices[i + k]];
                return place(in, {v.position[0], v.position[1], v.position[2]});
            };
            // The cross product of two edges taken in index order points to the side from which
            // the triangle is wound.
            const Vec3 facing = cross(at(1) - at(0), at(2) - at(0));
            const Vec3 n = normalOf(in, {va.normal[0], va.normal[1], va.normal[2]});
            // From the box's centre to a corner of the triangle, which for a convex shape lies on
            // the outer side of the face.
            const Vec3 outwards = at(0) - place(in, {0, 0, 0});
            EXPECT_GT(dot(facing, n), 0) << "half x " << in.half[0] << ", triangle " << i / 3;
            // Needed beside the check above: a winding and a normal that were both turned inwards
            // would still agree with each other.
            EXPECT_GT(dot(n, outwards), 0) << "half x " << in.half[0] << ", triangle " << i / 3;
        }
}

// A blob lies on whatever is straight below, a hair above it, never on its own object's collider,
// thinning and widening with height and gone above its reach.
TEST_F(SceneBatchTest, ShadowsLieOnTheGroundBelowAndFadeWithHeight) {
    SceneObject& ground = object("ground");
    ground.setPosition({0, -0.5f, 0});
    ground.addComponent<BoxCollider>().setSize({100, 1, 100});
    SceneObject& roof = object("roof");
    roof.setPosition({20, 5, 10});
    roof.addComponent<BoxCollider>().setSize({4, 10, 4});
    struct Caster {
        const char* name;
        Vec3 at;
    } casters[] = {{"standing", {0, 0, 10}},
                   {"hovering", {5, 10, 10}},
                   {"on the roof", {20, 10, 10}},
                   {"out of reach", {-5, 40, 10}}};
    for (const Caster& k : casters) {
        SceneObject& o = object(k.name);
        o.setPosition(k.at);
        o.addComponent<BoxCollider>().setSize({1, 2, 1});  // holds the ray's start
        o.addComponent<BlobShadow>().radius = 1;
    }
    start();
    batch();
    batch_.addShadows(scene());
    const auto& discs = batch_.translucent(Shape::Cylinder);
    ASSERT_EQ(discs.size(), 6u);  // an outer disc and a darker core for each within reach
    const struct { float x, groundY; } expected[] = {{0, 0}, {5, 0}, {20, 10}};
    for (int k = 0; k < 3; ++k) {
        const ShapeInstance& outer = discs[k * 2];
        EXPECT_NEAR(outer.model[3], expected[k].x, 1e-3f) << casters[k].name;
        EXPECT_GT(outer.model[7], expected[k].groundY) << casters[k].name;
        EXPECT_LT(outer.model[7], expected[k].groundY + 0.1f) << casters[k].name;
        EXPECT_LT(discs[k * 2 + 1].half[0], outer.half[0]);
    }
    EXPECT_GT(discs[0].color[3], discs[2].color[3]);           // the hovering one is fainter
    EXPECT_LT(discs[0].half[0], discs[2].half[0]);             // and wider
    EXPECT_NEAR(discs[4].color[3], discs[0].color[3], 0.01f);  // on its roof it stands on the ground
}

TEST(SceneBatchHalfSize, CapsulesKeepRoundEnds) {
    using H = std::array<float, 4>;
    struct Case {
        const char* what;
        Shape shape;
        Vec3 size;
        // The first three scale the unit mesh and the fourth is half the straight part of a
        // capsule. For the oval one, the ends take the smaller radius, 0.5, and half the height
        // less that is 2 - 0.5 = 1.5.
        H half;
    } cases[] = {
        {"box", Shape::Box, {2, 4, 6}, {1, 2, 3, 0}},
        {"capsule: ends of its radius, the rest straight", Shape::Capsule, {1, 3, 1}, {0.5f, 0.5f, 0.5f, 1}},
        {"capsule shorter than wide is a sphere", Shape::Capsule, {2, 1, 2}, {1, 1, 1, 0}},
        {"oval capsule: ends of the smaller radius", Shape::Capsule, {2, 4, 1}, {1, 0.5f, 0.5f, 1.5f}},
        {"plane ignores its height", Shape::Plane, {10, 0, 4}, {5, 1, 2, 0}},
        {"a flat box stays invertible", Shape::Box, {2, 0, 2}, {1, 1e-4f, 1, 0}},
        {"negative sizes count as their length", Shape::Sphere, {-2, 2, 2}, {1, 1, 1, 0}},
    };
    for (const Case& c : cases) {
        const H h = SceneBatch::halfSize(c.shape, c.size);
        for (int i = 0; i < 4; ++i) EXPECT_NEAR(h[i], c.half[i], 1e-6f) << c.what << " [" << i << "]";
    }
}

}  // namespace
}  // namespace qb::test
