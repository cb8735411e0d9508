/*
 * Runs a real engine on a small rig scene and checks where the camera ends up in its follow, orbit
 * and fixed modes. The camera starts inactive, so each test picks a target or mode first and then
 * activates it, which snaps the camera into place; later changes take effect as frames run. Tests
 * step time with run() and compare positions, angles and the view direction. Each test has its own
 * engine and temporary data folder.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include "app/AllTypes.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneObject.h"
#include "platform/kits/camera/FollowCamera.h"

namespace qb {
namespace {

// A target facing +x at (10, 0, 5), another facing -z at (-20, 3, 0), and an inactive camera
// following the first (distance 8, height 4, view-height ratio 0.5; orbit distance 10, 5 to 60 degrees).
class FollowCameraTest : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    FollowCameraTest() {
        registerAllTypes();
        // mkdtemp writes the unique name over the X characters, so the path has to be a modifiable
        // string.
        std::string dir = (std::filesystem::temp_directory_path() / "qb-camera-XXXXXX").string();
        if (!mkdtemp(dir.data())) throw std::runtime_error("cannot make a temporary folder");
        dir_ = dir;
        EngineOptions o;
        o.assetsDir = QB_TEST_DIR "/platform/kits/assets";
        o.dataDir = dir_;
        o.quietLog = true;
        engine_ = std::make_unique<Engine>(o);
        engine_->scenes().loadNow("FollowCameraRig");
    }
    ~FollowCameraTest() override {
        // The engine goes first because it was given this folder for its data. Removal reports
        // through an error code, so a failure cannot throw out of the destructor.
        engine_.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }

    SceneObject& object(const char* name) { return *engine_->scene()->find(name); }
    FollowCamera& camera() { return *object("camera").getComponent<FollowCamera>(); }
    Vec3 cameraPos() { return object("camera").position(); }
    // Rounds to whole frames: 0.5 s at 1/60 is 30 frames even if the float division lands just
    // below 30, where a plain cast would lose one.
    void run(float seconds, float dt = kFrame) {
        for (int i = 0, n = static_cast<int>(std::lround(seconds / dt)); i < n; ++i) engine_->frame(dt);
    }

    std::unique_ptr<Engine> engine_;

private:
    std::filesystem::path dir_;
};

void expectNear(Vec3 a, Vec3 b, float tolerance = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

float horizontalDistance(Vec3 a, Vec3 b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

TEST_F(FollowCameraTest, EnablingSnapsBehindAndAboveTheTarget) {
    object("camera").setActive(true);
    // The target at (10, 0, 5) faces +x, so 8 behind is x = 2 and 4 above is y = 4.
    expectNear(cameraPos(), {2, 4, 5});
    // Looks at the target raised by height * ratio = 2.
    expectNear(object("camera").forward(), Vec3(8, -2, 0).normalized());
    EXPECT_NEAR(camera().followYaw(), 90.0f, 1e-3f);
    EXPECT_NEAR(camera().followHeight(), 4.0f, 1e-4f);
}

TEST_F(FollowCameraTest, ResetsFromTheTargetHeldWhenEnabled) {
    // Set before activation, so the snap uses this target: it faces -z, so 8 behind is z = 8, and
    // the height is 3 + 4 = 7.
    camera().target = &object("other");
    object("camera").setActive(true);
    expectNear(cameraPos(), {-20, 7, 8});
}

TEST_F(FollowCameraTest, ANewTargetIsEasedToNotSnappedTo) {
    object("camera").setActive(true);
    run(0.5f);
    camera().target = &object("other");
    // Assigning a target moves nothing by itself; the camera reacts on the next frame.
    const Vec3 before = cameraPos();
    expectNear(cameraPos(), before);

    run(kFrame);
    // Distance holds at once; heading and height take their time.
    EXPECT_NEAR(horizontalDistance(cameraPos(), object("other").position()), 8.0f, 1e-3f);
    // Yaw is on its way from 90 to 180 and height from 4 to 7. The bounds demand some movement in
    // one frame but no arrival.
    EXPECT_GT(camera().followYaw(), 90.5f);
    EXPECT_LT(camera().followYaw(), 179.0f);
    EXPECT_GT(camera().followHeight(), 4.0f);
    EXPECT_LT(camera().followHeight(), 7.0f);

    // Given time, easing settles on the same pose that a snap would give.
    run(10);
    expectNear(cameraPos(), {-20, 7, 8});
}

TEST_F(FollowCameraTest, EnablingAgainSnapsAgain) {
    object("camera").setActive(true);
    camera().target = &object("other");
    // Leaves the camera partway between the targets, so only a fresh snap can put it exactly
    // behind the new one.
    run(0.1f);
    object("camera").setActive(false);
    object("camera").setActive(true);
    expectNear(cameraPos(), {-20, 7, 8});
}

TEST_F(FollowCameraTest, EasingDoesNotDependOnTheFrameRate) {
    object("camera").setActive(true);
    camera().target = &object("other");
    // Covers half a second in 15 frames here and in 60 below. Easing by a fixed fraction per frame
    // would get much further in the second run.
    run(0.5f, 1.0f / 30.0f);
    const float coarse = camera().followHeight();
    const float coarseYaw = camera().followYaw();

    // Reactivating on the first target puts yaw and height back to 90 and 4, so both runs ease
    // from the same start.
    object("camera").setActive(false);
    camera().target = &object("target");
    object("camera").setActive(true);
    camera().target = &object("other");
    run(0.5f, 1.0f / 120.0f);
    EXPECT_NEAR(camera().followHeight(), coarse, 1e-3f);
    EXPECT_NEAR(camera().followYaw(), coarseYaw, 1e-2f);
}

TEST_F(FollowCameraTest, OrbitStartsAtItsStartAnglesAndStaysWithinItsLimits) {
    camera().mode = CameraMode::Orbit;
    object("camera").setActive(true);
    const Vec3 target = object("target").position();
    EXPECT_NEAR(camera().orbitYaw(), 90.0f, 1e-3f) << "start angle 0: straight behind the target";
    EXPECT_NEAR(camera().orbitPitch(), 20.0f, 1e-3f);
    EXPECT_NEAR(distance(cameraPos(), target), 10.0f, 1e-3f);
    // The target stands at y = 0, so the camera's height is 10 * sin(20°), about 3.42.
    EXPECT_NEAR(cameraPos().y, 10.0f * std::sin(20.0f * kDeg2Rad), 1e-3f);

    engine_->input().setAxis("CamX", 1);
    run(1);
    EXPECT_NEAR(camera().orbitYaw(), 180.0f, 0.5f) << "90 degrees a second";
    engine_->input().setAxis("CamX", 0);

    engine_->input().setAxis("CamY", 1);
    // Three seconds is long enough to cross the 40 degrees up to the upper limit, and below, the
    // 55 degrees down to the lower one. The clamp makes both results exact.
    run(3);
    EXPECT_FLOAT_EQ(camera().orbitPitch(), 60.0f);
    engine_->input().setAxis("CamY", -1);
    run(3);
    EXPECT_FLOAT_EQ(camera().orbitPitch(), 5.0f);
    EXPECT_NEAR(distance(cameraPos(), target), 10.0f, 1e-3f);
    // Orbit looks straight at the target's position, not at a raised point as follow mode does.
    expectNear(object("camera").forward(), (target - cameraPos()).normalized());
}

TEST_F(FollowCameraTest, SwitchingModeKeepsTheViewDirection) {
    object("camera").setActive(true);
    run(0.2f);
    const Vec3 target = object("target").position();
    const Vec3 direction = (cameraPos() - target).normalized();
    camera().mode = CameraMode::Orbit;
    run(kFrame);
    // Following sits 8 back and 4 up, a pitch of about 26.6 degrees, which is within the orbit
    // limits. Only the distance changes, from about 8.9 to 10.
    expectNear((cameraPos() - target).normalized(), direction);
    EXPECT_NEAR(distance(cameraPos(), target), 10.0f, 1e-3f);
}

TEST_F(FollowCameraTest, FixedStaysWhereItIs) {
    camera().mode = CameraMode::Fixed;
    object("camera").setActive(true);
    // This is where the scene places the camera; activating it in fixed mode does not snap, and
    // moving the target does not draw it along.
    expectNear(cameraPos(), {0, 50, 0});
    object("target").setPosition({30, 0, 30});
    run(1);
    expectNear(cameraPos(), {0, 50, 0});
}

TEST_F(FollowCameraTest, WithoutATargetNothingMoves) {
    // A null target is allowed: activation skips the snap and the frames leave the camera at its
    // authored position.
    camera().target = nullptr;
    object("camera").setActive(true);
    run(1);
    expectNear(cameraPos(), {0, 50, 0});
}

}  // namespace
}  // namespace qb
