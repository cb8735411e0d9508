/*
 * Checks the path from a camera's transform and fields to what gets drawn: world and view
 * matrices, projection into clip space, the frustum built from both, and the choice of active
 * camera and main light. The matrix tests work on transforms alone and compare with points
 * computed by hand. The selection tests call start() first, because cameras and lights count only
 * once they are live, and then switch objects and components on and off to see who takes over.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "../EngineFixture.h"
#include "../MathExpect.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/render/Frustum.h"
#include "platform/engine/render/Light.h"
#include "platform/engine/render/Mat4.h"
#include "platform/engine/render/RenderList.h"

namespace qb::test {
namespace {

// Clip space divided by w: x, y in [-1, 1] on screen (y up), depth -1 at the near plane, 1 at the far.
Vec3 ndc(const Mat4& m, Vec3 p) {
    // The matrix's bottom row times (p, 1). transformPoint leaves this divide out, so it is done
    // here.
    const float w = m.at(3, 0) * p.x + m.at(3, 1) * p.y + m.at(3, 2) * p.z + m.at(3, 3);
    return m.transformPoint(p) / w;
}

class CameraTest : public EngineFixture {
protected:
    Camera& camera(const char* name, Vec3 position, Vec3 euler) {
        SceneObject& o = object(name);
        o.setLocalPosition(position);
        o.setLocalEulerAngles(euler);
        return o.addComponent<Camera>();
    }
};

TEST_F(CameraTest, WorldMatrixAgreesWithTheTransformChain) {
    // A non-uniform scale above a rotation skews: only the whole chain gets that right.
    SceneObject& a = object("a");
    a.setLocalPosition({1, 2, 3});
    a.setLocalEulerAngles({10, 40, 0});
    a.setLocalScale({2, 1, 0.5f});
    SceneObject& b = object("b", &a);
    b.setLocalPosition({0, 3, -1});
    b.setLocalEulerAngles({0, 0, 35});
    b.setLocalScale({1, 3, 1});
    SceneObject& c = object("c", &b);
    c.setLocalPosition({2, 0, 0});
    c.setLocalEulerAngles({-20, 0, 5});
    // No start() is needed, since the matrix is built from the transforms as they stand.
    for (const SceneObject* o : {&a, &b, &c}) {
        const Mat4 w = Mat4::world(*o);
        // The origin and the three unit points fix an affine matrix completely; the last point is
        // a general check on top.
        for (Vec3 p : {Vec3::zero(), Vec3{1, 0, 0}, Vec3{0, 1, 0}, Vec3{0, 0, 1}, Vec3{-2, 5, 0.5f}})
            EXPECT_TRUE(nearVec(w.transformPoint(p), o->transformPoint(p), 1e-4f))
                << o->name() << " " << show(p);
    }
}

TEST_F(CameraTest, ViewPutsTheWorldInFrontOfTheCamera) {
    // View space keeps +z ahead, +x right and +y up. In the rolled case the camera's right axis
    // points along the world's +y, so a point one unit above it lands at x = 1; had the scale of 3
    // counted, it would be a third of that.
    struct Case {
        const char* what;
        Vec3 position, euler, scale, world, view;
    } cases[] = {
        {"straight ahead", {0, 0, -10}, {0, 0, 0}, {1, 1, 1}, {0, 0, 0}, {0, 0, 10}},
        {"right and up stay right and up", {0, 0, 0}, {0, 0, 0}, {1, 1, 1}, {2, 3, 5}, {2, 3, 5}},
        {"turned right: the world's +x is ahead", {0, 0, 0}, {0, 90, 0}, {1, 1, 1}, {5, 0, 0}, {0, 0, 5}},
        {"turned right: the world's +z is to the left",
         {0, 0, 0},
         {0, 90, 0},
         {1, 1, 1},
         {0, 0, 5},
         {-5, 0, 0}},
        {"pitched down: a point below is ahead", {0, 10, 0}, {90, 0, 0}, {1, 1, 1}, {0, 0, 0}, {0, 0, 10}},
        {"rolled and scaled: the scale is ignored", {1, 1, 1}, {0, 0, 90}, {3, 3, 3}, {1, 2, 1}, {1, 0, 0}},
    };
    for (const Case& c : cases) {
        Camera& cam = camera(c.what, c.position, c.euler);
        cam.object().setLocalScale(c.scale);
        EXPECT_TRUE(nearVec(cam.view().transformPoint(c.world), c.view)) << c.what;
    }
}

TEST_F(CameraTest, ProjectionMapsTheViewVolumeOntoClipSpace) {
    Camera& cam = camera("cam", {0, 0, 0}, {0, 0, 0});
    cam.fieldOfView = 60;
    cam.nearClip = 0.5f;
    cam.farClip = 200;
    const float aspect = 2;
    const Mat4 p = cam.projection(aspect);
    // The field of view is vertical, so half the view's height at distance d is d * tan(30°), and
    // half its width is twice that at aspect 2. At distance 20 the half width is 40t, which puts
    // 20t halfway across. NAN marks a depth that the case leaves unchecked.
    const float t = std::tan(30 * kDeg2Rad);
    struct Case {
        const char* what;
        Vec3 view, clip;
    } cases[] = {
        {"centre of the near plane", {0, 0, 0.5f}, {0, 0, -1}},
        {"centre of the far plane", {0, 0, 200}, {0, 0, 1}},
        {"top edge of the view", {0, 10 * t, 10}, {0, 1, NAN}},
        {"bottom-left corner, wider by the aspect", {-20 * t, -10 * t, 10}, {-1, -1, NAN}},
        {"halfway across at twice the distance", {20 * t, 0, 20}, {0.5f, 0, NAN}},
    };
    for (const Case& c : cases) {
        const Vec3 n = ndc(p, c.view);
        EXPECT_NEAR(n.x, c.clip.x, 1e-4f) << c.what;
        EXPECT_NEAR(n.y, c.clip.y, 1e-4f) << c.what;
        // Tested first because a comparison with NAN would fail whatever the depth.
        if (!std::isnan(c.clip.z)) {
            EXPECT_NEAR(n.z, c.clip.z, 1e-4f) << c.what;
        }
    }
    // Depth grows with distance, so nearer things win the depth test.
    EXPECT_LT(ndc(p, {0, 0, 10}).z, ndc(p, {0, 0, 11}).z);
}

// The fields keep whatever was written, and the effective values are what gets limited: the angle
// to 1..179, near to at least 0.01, and far to at least 0.01 beyond near. So near 50 with far 20
// gives 50 and 50.01.
TEST_F(CameraTest, OutOfRangeFieldsAreBroughtIntoRange) {
    Camera& cam = camera("cam", {0, 0, 0}, {0, 0, 0});
    struct Case {
        float fov, nearClip, farClip;
        float effFov, effNear, effFar;
    } cases[] = {
        {60, 0.3f, 1000, 60, 0.3f, 1000},
        {0, 0, 0, 1, 0.01f, 0.02f},
        {200, -5, 10, 179, 0.01f, 10},
        {90, 50, 20, 90, 50, 50.01f},
    };
    for (const Case& c : cases) {
        cam.fieldOfView = c.fov;
        cam.nearClip = c.nearClip;
        cam.farClip = c.farClip;
        EXPECT_FLOAT_EQ(cam.effectiveFieldOfView(), c.effFov);
        EXPECT_FLOAT_EQ(cam.effectiveNear(), c.effNear);
        EXPECT_FLOAT_EQ(cam.effectiveFar(), c.effFar);
        const Mat4 p = cam.projection(0);  // a window with no height yet: no division by zero
        for (float v : p.m) EXPECT_TRUE(std::isfinite(v)) << c.fov << " " << c.nearClip << " " << c.farClip;
    }
}

TEST_F(CameraTest, FrustumKeepsWhatTheCameraCanSee) {
    Camera& cam = camera("cam", {0, 2, -10}, {0, 90, 0});  // looking along +x from (0, 2, -10)
    cam.fieldOfView = 90;
    cam.nearClip = 1;
    cam.farClip = 50;
    // The view is applied first, then the projection, so the planes come out in world space and
    // can be tested against world positions.
    const Frustum f(cam.projection(1) * cam.view());
    struct Case {
        const char* what;
        Vec3 center;
        float radius;
        // With 90 degrees and aspect 1 the view is as wide to each side as it is deep. Ten units
        // ahead, the left edge is at z = 0: a centre at z = 2 is 2 / sqrt(2) = 1.41 from the
        // slanted plane, more than its radius of 1, while z = 0.5 is only 0.35 away.
        bool visible;
    } cases[] = {
        {"ahead", {10, 2, -10}, 1, true},
        {"behind", {-10, 2, -10}, 1, false},
        {"behind but big enough to reach in front", {-1, 2, -10}, 3, true},
        {"inside the near plane", {0.5f, 2, -10}, 0.1f, false},
        {"past the far plane", {52, 2, -10}, 1, false},
        {"across the far plane", {50.5f, 2, -10}, 1, true},
        {"off to the left (the world's +z)", {10, 2, 2}, 1, false},
        {"touching the left edge", {10, 2, 0.5f}, 1, true},
        {"below the bottom edge", {10, -10, -10}, 1, false},
    };
    for (const Case& c : cases) EXPECT_EQ(f.mayContain(c.center, c.radius), c.visible) << c.what;
    // Unit normals make a plane's result a true distance, which can be compared directly with a
    // sphere's radius.
    for (const Frustum::Plane& p : f.planes()) EXPECT_NEAR(p.normal.length(), 1, 1e-5f);
}

// The greatest depth wins, and a tie goes to the camera that has been live longest. Being switched
// off costs a camera its seniority, so coming back puts it behind its equals.
TEST_F(CameraTest, TheActiveCameraIsTheDeepestLiveOne) {
    Camera& first = camera("first", {}, {});
    Camera& second = camera("second", {}, {});
    Camera& deep = camera("deep", {}, {});
    deep.depth = 5;
    // Set before start(), so the deepest camera is not live at first and the tie between the other
    // two shows.
    deep.object().setAuthoredActive(false);
    start();
    EXPECT_EQ(RenderList::activeCamera(scene()), &first) << "among equals, the one live the longest";
    deep.object().setActive(true);
    EXPECT_EQ(RenderList::activeCamera(scene()), &deep);
    deep.setEnabled(false);
    first.object().setActive(false);
    EXPECT_EQ(RenderList::activeCamera(scene()), &second);
    // Back on: now the newest of the two at depth 0.
    first.object().setActive(true);
    EXPECT_EQ(RenderList::activeCamera(scene()), &second);
    scene().destroy(second.object());
    // A frame passes before the check, so the test does not settle whether the destroyed camera
    // drops out at once.
    run(1);
    EXPECT_EQ(RenderList::activeCamera(scene()), &first);

    // Another scene's cameras never count.
    Scene other(engine(), "Other");
    EXPECT_EQ(RenderList::activeCamera(other), nullptr);
}

// The order of going live decides, so the lamp takes over only when the sun is disabled. An
// unturned light shines along +z, which a 90 degree pitch turns to -y.
TEST_F(CameraTest, TheSceneIsLitByItsFirstLiveLight) {
    SceneObject& sunObj = object("sun");
    sunObj.setLocalEulerAngles({90, 0, 0});
    Light& sun = sunObj.addComponent<Light>();
    Light& lamp = object("lamp").addComponent<Light>();
    EXPECT_EQ(RenderList::mainLight(scene()), nullptr) << "nothing is live before the scene starts";
    start();
    EXPECT_EQ(RenderList::mainLight(scene()), &sun);
    EXPECT_TRUE(nearVec(sun.direction(), {0, -1, 0})) << "pitched 90 degrees down, it shines down";
    sun.setEnabled(false);
    EXPECT_EQ(RenderList::mainLight(scene()), &lamp);
}

}  // namespace
}  // namespace qb::test
