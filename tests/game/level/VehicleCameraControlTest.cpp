/*
 * Checks which follow-camera numbers VehicleCameraControl writes for the wolf and for the
 * helicopter, and that the rest stays as it was. The value tests share one table, kSettings:
 * settingsOf takes a snapshot through the table's getters before the call, and expectForm then
 * compares the camera with the table's number or, where there is none, with the snapshot. The
 * remaining tests look at the outcome in the scene, namely the spot an activated camera snaps to
 * and the offset it settles at. Each run is stepped at least once before the camera is read or
 * changed.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <vector>

#include "../GameplayRun.h"
#include "game/level/LevelManager.h"
#include "platform/kits/camera/FollowCamera.h"

namespace qb {
namespace {

using test::GameplayRun;

// Every number of the follow camera's settings, with what each form writes (nothing: left as is).
struct Setting {
    const char* name;
    float (*get)(const FollowCamera&);
    std::optional<float> wolf;
    std::optional<float> helicopter;
};

// The position of a row is also its index in the vectors that settingsOf returns, so a new row is
// covered by the snapshot and the comparison together. The lambdas capture nothing, which lets
// them convert to the plain function pointer in Setting.
const Setting kSettings[] = {
    {"smoothFollow.distance", [](const FollowCamera& c) { return c.smoothFollow.distance; }, 7.95f, 5.85f},
    {"smoothFollow.height", [](const FollowCamera& c) { return c.smoothFollow.height; }, 5.7f, 2.73f},
    {"smoothFollow.viewHeightRatio", [](const FollowCamera& c) { return c.smoothFollow.viewHeightRatio; },
     0.48f, 0.17f},
    {"orbit.distance", [](const FollowCamera& c) { return c.orbit.distance; }, 10.7f, 16.5f},
    {"orbit.minVerticalAngle", [](const FollowCamera& c) { return c.orbit.minVerticalAngle; }, 8.0f,
     std::nullopt},
    {"orbit.maxVerticalAngle", [](const FollowCamera& c) { return c.orbit.maxVerticalAngle; }, 42.13f,
     std::nullopt},
    {"smoothFollow.heightDamping", [](const FollowCamera& c) { return c.smoothFollow.heightDamping; },
     std::nullopt, std::nullopt},
    {"smoothFollow.rotationDamping", [](const FollowCamera& c) { return c.smoothFollow.rotationDamping; },
     std::nullopt, std::nullopt},
    {"orbit.horizontalSpeed", [](const FollowCamera& c) { return c.orbit.horizontalSpeed; }, std::nullopt,
     std::nullopt},
    {"orbit.verticalSpeed", [](const FollowCamera& c) { return c.orbit.verticalSpeed; }, std::nullopt,
     std::nullopt},
    {"orbit.startHorizontalAngle", [](const FollowCamera& c) { return c.orbit.startHorizontalAngle; },
     std::nullopt, std::nullopt},
    {"orbit.startVerticalAngle", [](const FollowCamera& c) { return c.orbit.startVerticalAngle; },
     std::nullopt, std::nullopt},
};

// Returns copies in table order, so a snapshot keeps the old values while the camera changes under
// it.
std::vector<float> settingsOf(const FollowCamera& c) {
    std::vector<float> out;
    for (const Setting& s : kSettings) out.push_back(s.get(c));
    return out;
}

// Each setting holds the form's value, or the value it had before when the form does not write it.
void expectForm(const FollowCamera& cam, const std::vector<float>& before, bool helicopter) {
    for (size_t i = 0; i < std::size(kSettings); ++i) {
        const Setting& s = kSettings[i];
        // For the helicopter, row 0 wants 5.85, while row 4 (orbit.minVerticalAngle) has no number
        // and so wants before[4].
        std::optional<float> want = helicopter ? s.helicopter : s.wolf;
        // Exact equality is fine here because the settings are assigned or left untouched, not
        // computed.
        EXPECT_EQ(s.get(cam), want.value_or(before[i])) << s.name;
    }
    // The mode is not a float and so has no row in the table; both forms must end in SmoothFollow.
    EXPECT_EQ(cam.mode, CameraMode::SmoothFollow);
}

TEST(VehicleCameraControl, HelicopterAndBackHoldsEveryWolfValue) {
    GameplayRun run(0);
    run.run(1);
    LevelManager& lm = run.levelManager();
    FollowCamera& cam = *lm.vehicelCam;
    // Level index 0 has already applied the wolf's settings by now, which is why the vertical
    // limit of 8 is still expected after the switch to the helicopter.
    const std::vector<float> afterSetUp = settingsOf(cam);

    lm.VehicleCameraControl(1);
    EXPECT_EQ(cam.target, &run.object("helicopter"));
    expectForm(cam, afterSetUp, true);
    EXPECT_EQ(cam.orbit.minVerticalAngle, 8.0f) << "the helicopter keeps the wolf's vertical limits";

    lm.VehicleCameraControl(0);
    EXPECT_EQ(cam.target, &run.object("wolf"));
    expectForm(cam, afterSetUp, false);
}

TEST(VehicleCameraControl, HelicopterOverAuthoredSettingsLeavesTheVerticalLimits) {
    GameplayRun run(12);  // nothing set up: the camera holds its authored settings
    run.run(1);
    LevelManager& lm = run.levelManager();
    FollowCamera& cam = *lm.vehicelCam;
    // Moves the mode away from SmoothFollow, so that the mode check in expectForm passes only if
    // the call wrote it.
    cam.mode = CameraMode::Orbit;
    const std::vector<float> authored = settingsOf(cam);

    lm.VehicleCameraControl(1);
    expectForm(cam, authored, true);
}

// The parameter is the value handed to VehicleCameraControl; 0 and 1 are the two it acts on, so
// the suite uses neighbours above and below them.
class VehicleCameraControlIgnores : public ::testing::TestWithParam<int> {};

TEST_P(VehicleCameraControlIgnores, AnyOtherValue) {
    GameplayRun run(0);
    run.run(30);
    LevelManager& lm = run.levelManager();
    FollowCamera& cam = *lm.vehicelCam;
    // The mode differs from what either form writes, and the target differs from the wolf's, so
    // acting on the value as if it were 0 or 1 would show up below.
    cam.mode = CameraMode::Fixed;
    cam.target = &run.object("helicopter");
    const std::vector<float> before = settingsOf(cam);
    const Vec3 where = cam.object().position();

    lm.VehicleCameraControl(GetParam());
    EXPECT_EQ(settingsOf(cam), before);
    EXPECT_EQ(cam.mode, CameraMode::Fixed);
    EXPECT_EQ(cam.target, &run.object("helicopter"));
    EXPECT_EQ(cam.object().position(), where);
}

INSTANTIATE_TEST_SUITE_P(Values, VehicleCameraControlIgnores, ::testing::Values(2, 3, -1));

// No step runs between the readings and the checks, so a difference could come only from the call
// itself. New settings must take effect through the later follow motion, not by a jump.
TEST(VehicleCameraControl, WritesWithoutResettingTheCamera) {
    GameplayRun run(0);
    run.run(30);
    LevelManager& lm = run.levelManager();
    FollowCamera& cam = *lm.vehicelCam;
    const Vec3 where = cam.object().position();
    const float yaw = cam.followYaw();
    const float height = cam.followHeight();

    lm.VehicleCameraControl(1);
    EXPECT_EQ(cam.object().position(), where);
    EXPECT_EQ(cam.followYaw(), yaw);
    EXPECT_EQ(cam.followHeight(), height);
}

// Level set-up activates the (authored inactive) camera, which snaps to the target it holds then.
// Each case starts from an untouched scene (an index that sets nothing up) and compares the camera
// with one activated by hand from a known target and settings.
class CameraActivation : public ::testing::Test {
protected:
    // Reads the position straight after levelmanaging, before another step can move the camera, so
    // the result is the snap and not the damped follow.
    static Vec3 setUpCamera(int levelNo) {
        GameplayRun run(12);
        run.run(1);
        run.levelManager().levelmanaging(levelNo);
        return run.object("vehicelCam").position();
    }
    // With true, the wolf's target and numbers are in place before activation; with false, the
    // camera snaps using what the scene authored. The order matters because the snap uses the
    // target held at that moment.
    static Vec3 activatedByHand(bool wolfSettingsFirst) {
        GameplayRun run(12);
        run.run(1);
        if (wolfSettingsFirst) run.levelManager().VehicleCameraControl(0);
        run.object("vehicelCam").setActive(true);
        return run.object("vehicelCam").position();
    }
};

TEST_F(CameraActivation, FourthLevelStartsFromTheAuthoredTarget) {
    const Vec3 authored = activatedByHand(false);
    const Vec3 wolf = activatedByHand(true);
    // If the two reference positions coincided, the comparisons below would pass whichever target
    // was used.
    ASSERT_GT(distance(authored, wolf), 1.0f) << "the scene must author a camera target other than the wolf";

    EXPECT_NEAR(distance(setUpCamera(3), authored), 0.0f, 1e-4f);
    // Samples other level indices, which must all snap from the wolf; index 3 is the exception
    // checked just above.
    for (int other : {0, 2, 4, 9}) EXPECT_NEAR(distance(setUpCamera(other), wolf), 0.0f, 1e-4f) << other;
}

TEST(CameraFollow, FourthLevelCameraSettlesBehindTheWolf) {
    GameplayRun run(3);
    run.run(600);
    LevelManager& lm = run.levelManager();
    const SceneObject& wolf = run.object("wolf");
    const Vec3 offset = lm.vehicelCam->object().position() - wolf.position();
    // The horizontal and vertical parts of the offset are compared separately with the wolf's
    // follow distance, 7.95, and height, 5.7. The negative dot product then rules out a camera at
    // the right distance but in front.
    EXPECT_NEAR(std::sqrt(offset.x * offset.x + offset.z * offset.z), 7.95f, 1e-3f);
    EXPECT_NEAR(offset.y, 5.7f, 1e-2f);
    EXPECT_LT(dot(offset, wolf.forward()), 0.0f) << "behind the wolf";
}

}  // namespace
}  // namespace qb
