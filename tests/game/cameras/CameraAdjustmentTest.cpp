/*
 * Drives the turret camera of the real Gameplay scene through its cycle: glide in, aim with the
 * stick, glide back to the follow camera. TurretRig owns the running game and offers the steps;
 * the tests call shiftCamera or shiftToVCC, run frames and compare angles, flags and the interface
 * states found in the trace. Aiming works only between the end of the glide in and the call that
 * starts the way back, so most tests begin with enterAndAim.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "../GameplayRun.h"
#include "game/cameras/CameraAdjustment.h"
#include "platform/kits/camera/FollowCamera.h"

namespace qb {
namespace {

using test::GameplayRun;

// Level 1 set up, the gameplay camera in its follow phase.
struct TurretRig {
    // Loading runs no frame, so two are run here before the camera is looked up.
    TurretRig() : run_(0) {
        run_.run(2);
        cam_ = run_.scene().findObjectOfType<CameraAdjustment>();
        // Thrown because a fatal gtest assertion cannot be used in a constructor.
        if (!cam_) throw std::runtime_error("the Gameplay scene has no active CameraAdjustment");
    }

    SceneObject& camera() { return *cam_->m_transform; }
    SceneObject& gun() { return *cam_->gun_transform; }
    // The axes keep their values over the following frames, so a test lets go of the stick with
    // stick(0, 0).
    void stick(float h, float v) {
        run_.engine().input().setAxis("Touch Horizontal", h);
        run_.engine().input().setAxis("Touch Vertical", v);
    }
    // Runs frames until scaled time has moved on by that much.
    void runFor(float seconds) { run_.run(static_cast<int>(seconds / GameplayRun::kFrame + 0.5f)); }
    void enterAndAim() {
        cam_->shiftCamera();
        // The glide ends by time, so a tenth of a second more, six frames, makes sure it is over.
        // No stick is set here, so the view does not turn meanwhile.
        runFor(cam_->stopTime + 0.1f);
        ASSERT_TRUE(cam_->canOrbit);
    }
    std::vector<std::string> uiStates() const {
        std::vector<std::string> out;
        for (const auto& line : run_.traced({{"ev", "ui_state"}})) out.push_back(line["value"]);
        return out;
    }
    // Looks at the last state traced, not at the panels themselves.
    bool shows(const char* state) const {
        std::vector<std::string> s = uiStates();
        return !s.empty() && s.back() == state;
    }

    // Owns the scene that cam_ points into.
    GameplayRun run_;
    CameraAdjustment* cam_ = nullptr;
};

class TurretCamera : public ::testing::Test, protected TurretRig {};

struct Glide {
    const char* name;
    bool back;
    float rateFactor;  // of smoothingFactor
    const char* endState;
};

const Glide kGlides[] = {
    {"in", false, 1, "wolfTurret"},
    {"back", true, 2, "wolfControls"},
};

// Each step closes frame time x rate of the remaining way, in position and in rotation, and the glide
// ends by time with the interface state, not on arrival.
TEST(TurretCameraGlide, EachStepClosesItsShareAndTheGlideEndsByTime) {
    for (const Glide& g : kGlides) {
        SCOPED_TRACE(g.name);
        // Each glide gets a game of its own, so the second does not start from where the first
        // ended.
        TurretRig f;
        CameraAdjustment& cam = *f.cam_;
        Vec3 wherePos;
        Quat whereRot;
        float seconds;
        if (g.back) {
            f.enterAndAim();
            f.stick(1, 0);
            f.run_.run(5);  // turned away, so the way back has a rotation too
            f.stick(0, 0);
            cam.shiftToVCC();
            // Read after the call, but these are the values stored when the camera left its follow
            // position.
            wherePos = cam.cameraBackPos;
            whereRot = cam.cameraBackAngle;
            seconds = CameraAdjustment::kBackSeconds;
        } else {
            ASSERT_TRUE(cam.vCC->enabled());
            Vec3 before = f.camera().position();
            // The position to return to is stored at this call, before the camera has moved.
            cam.shiftCamera();
            EXPECT_FALSE(cam.vCC->enabled()) << "the follow camera lets go";
            EXPECT_EQ(cam.cameraBackPos, before);
            wherePos = cam.cameraPoint->position();
            whereRot = cam.cameraPoint->rotation();
            seconds = cam.stopTime;
        }
        const size_t statesBefore = f.uiStates().size();
        // The part of the remaining way closed per frame. With a share of 0.1, a distance of 10
        // would become 9 and then 8.1, so the ratio between two frames stays at 0.9.
        const float share = GameplayRun::kFrame * cam.smoothingFactor * g.rateFactor;
        float dist = distance(f.camera().position(), wherePos);
        float turn = angle(f.camera().rotation(), whereRot);
        // The checks below divide by these two, so the way must be long enough for the ratios to
        // mean something.
        ASSERT_GT(dist, 0.5f);
        ASSERT_GT(turn, 1.0f);
        for (int i = 0; i < 5; ++i) {
            f.run_.run(1);
            float d = distance(f.camera().position(), wherePos);
            float a = angle(f.camera().rotation(), whereRot);
            EXPECT_NEAR(d / dist, 1 - share, 1e-3) << "step " << i;
            EXPECT_NEAR(a / turn, 1 - share, 2e-3) << "step " << i;
            dist = d;
            turn = a;
        }
        // Five frames have run, so leaving out six stops one frame before the end. A glide of 120
        // frames stands at 5 + 114 = 119 here, and the two frames further down carry it to 121.
        f.runFor(seconds - 6 * GameplayRun::kFrame);
        EXPECT_EQ(f.uiStates().size(), statesBefore) << "no state before the glide's time is up";
        EXPECT_GT(distance(f.camera().position(), wherePos), 0) << "a glide never snaps";
        f.run_.run(2);
        ASSERT_EQ(f.uiStates().size(), statesBefore + 1);
        EXPECT_EQ(f.uiStates().back(), g.endState);
        EXPECT_FALSE(cam.isSequenceRunning(g.back ? "CameraSmoothingBack" : "CameraSmoothing"));
        EXPECT_EQ(cam.canOrbit, !g.back) << "aiming starts at the end of the glide in only";
        EXPECT_EQ(cam.vCC->enabled(), g.back) << "the follow camera takes over after the glide back";
    }
}

struct Aim {
    const char* name;
    float h, v;
    int frames;
    float frameTime;
    float yawMoved;                // from the yaw at which aiming began
    float pitchMoved;              // from the pitch at which aiming began, unless
    // When set, it is the expected pitch itself and pitchMoved is not used.
    std::optional<float> pitchAt;  // the pitch ends at a limit
};

// Full stick turns 5 degrees of yaw or 2.5 of pitch per frame, whatever the frame time. Twelve
// frames would give 60 degrees of yaw but stop at 25. Forty frames of pitch would give 100, which
// passes either limit from the gun's 20.5.
const Aim kAims[] = {
    {"full right, one frame", 1, 0, 1, 1 / 60.0f, 5, 0, {}},
    {"full right at 30 frames a second: still per frame", 1, 0, 1, 1 / 30.0f, 5, 0, {}},
    {"half right, two frames", 0.5f, 0, 2, 1 / 60.0f, 5, 0, {}},
    {"full right stops at the window's edge", 1, 0, 12, 1 / 60.0f, 25, 0, {}},
    {"full left stops at the other edge", -1, 0, 12, 1 / 60.0f, -25, 0, {}},
    {"at rest nothing moves", 0, 0, 30, 1 / 60.0f, 0, 0, {}},
    {"up tilts the view up", 0, 1, 4, 1 / 60.0f, 0, -10, {}},
    {"up stops at the lower pitch limit", 0, 1, 40, 1 / 60.0f, 0, 0, -20.0f},
    {"down stops at the upper pitch limit", 0, -1, 40, 1 / 60.0f, 0, 0, 80.0f},
};

TEST_F(TurretCamera, AimMovesCameraAndGunTargetsByTheFrameWithinTheirLimits) {
    enterAndAim();
    const Quat view = camera().rotation();
    const float camYaw = cam_->m_orbitX, camPitch = cam_->m_orbitY;
    // The window is 25 degrees to each side of the yaw at which aiming began.
    EXPECT_NEAR(cam_->orbitSettings.minRotation, camYaw - 25, 1e-4);
    EXPECT_NEAR(cam_->orbitSettings.maxRotation, camYaw + 25, 1e-4);
    // The rest yaw of -0.159 reads back as 360 - 0.159 = 359.841. Its window is not wrapped, so
    // the upper edge lies above 360.
    EXPECT_NEAR(cam_->gun_orbitX, 359.841f, 1e-3) << "the gun's rest yaw as read back";
    EXPECT_NEAR(cam_->gun_orbitY, 20.5f, 1e-3);
    EXPECT_NEAR(cam_->orbitSettings.gunminRotation, 334.841f, 1e-3);
    EXPECT_NEAR(cam_->orbitSettings.gunmaxRotation, 384.841f, 1e-3);
    for (const Aim& a : kAims) {
        SCOPED_TRACE(a.name);
        // Each case aims from the view where aiming began.
        camera().setRotation(view);
        // Reads the angles back from the restored view and centres both windows again. Without it
        // a case would go on from the angles the last one reached.
        cam_->InitializeMouseOrbit();
        ASSERT_EQ(cam_->m_orbitX, camYaw);
        const Quat gunAtRest = gun().localRotation();
        const Vec3 camPos = camera().position();
        stick(a.h, a.v);
        // Calls the engine directly because run always uses a sixtieth of a second.
        for (int i = 0; i < a.frames; ++i) run_.engine().frame(a.frameTime);
        stick(0, 0);
        EXPECT_NEAR(cam_->m_orbitX, camYaw + a.yawMoved, 1e-3);
        EXPECT_NEAR(cam_->gun_orbitX, 359.841f + a.yawMoved, 1e-3);
        EXPECT_NEAR(cam_->m_orbitY, a.pitchAt.value_or(camPitch + a.pitchMoved), 1e-3);
        EXPECT_NEAR(cam_->gun_orbitY, a.pitchAt.value_or(20.5f + a.pitchMoved), 1e-3);
        EXPECT_EQ(camera().position(), camPos) << "aiming turns the camera, never moves it";
        if (a.h == 0 && a.v == 0) {
            // Thirty frames without input must not let the gun drift from its rest.
            EXPECT_LT(angle(gun().localRotation(), gunAtRest), 1e-3f);
        }
    }
}

// A window centred near 360 is not wrapped: the aim crosses 0 smoothly and settles on the edge.
TEST_F(TurretCamera, AimCrossesTheZeroYawAndSettlesOnTheWindowsEdge) {
    enterAndAim();
    camera().setRotation(Quat::euler(10, 350, 0));
    cam_->InitializeMouseOrbit();
    EXPECT_NEAR(cam_->orbitSettings.minRotation, 325, 1e-3);
    EXPECT_NEAR(cam_->orbitSettings.maxRotation, 375, 1e-3);
    stick(1, 0);
    // 12 x 5 = 60 degrees would lead to 410, so the yaw stops at 375.
    run_.run(12);
    EXPECT_NEAR(cam_->m_orbitX, 375, 1e-3);
    // The target yaw is already on the edge, but the camera's rotation follows it gradually and
    // needs time to settle. It then reads 375 - 360 = 15, and the gun 384.841 - 360 = 24.841.
    runFor(3);
    EXPECT_NEAR(camera().eulerAngles().y, 15, 0.05f);
    EXPECT_NEAR(camera().eulerAngles().x, 10, 0.05f);
    EXPECT_NEAR(gun().localEulerAngles().y, 24.841f, 0.05f) << "the gun settles on its own edge";
}

TEST_F(TurretCamera, ExitRestsTheGunAtOnceAndShowsTheWolfControlsTwoSecondsLater) {
    enterAndAim();
    ASSERT_TRUE(shows("wolfTurret"));
    stick(-1, 1);
    run_.run(20);
    // The gun must be well away from its rest first, or the check after the exit would prove
    // nothing.
    ASSERT_GT(angle(gun().localRotation(), Quat::euler(cam_->gunrest)), 5.0f);
    cam_->shiftToVCC();
    EXPECT_FALSE(cam_->canOrbit);
    EXPECT_LT(angle(gun().localRotation(), Quat::euler(20.5f, -0.159f, 0)), 1e-3f) << "at rest at once";
    const float yaw = cam_->m_orbitX;
    // The stick is still held from before the exit, so an unchanged yaw shows that it is ignored.
    run_.run(1);
    EXPECT_EQ(cam_->m_orbitX, yaw) << "the stick no longer aims";
    EXPECT_LT(angle(gun().localRotation(), Quat::euler(cam_->gunrest)), 1e-3f);
    // Now 117 frames after the exit, three short of two seconds; the next five pass that mark.
    run_.run(116);
    EXPECT_TRUE(shows("wolfTurret")) << "the glide back is still under way";
    EXPECT_FALSE(cam_->vCC->enabled());
    run_.run(5);
    EXPECT_TRUE(shows("wolfControls"));
    EXPECT_TRUE(cam_->vCC->enabled());
    EXPECT_TRUE(run_.object("wolfControlsPanel").activeSelf());
    EXPECT_FALSE(run_.object("wolfTurretPanel").activeSelf());
}

// Entering again after a full round trip starts from a fresh window round the new view.
TEST_F(TurretCamera, ASecondEntryRecentresTheWindow) {
    enterAndAim();
    stick(1, 0);
    run_.run(10);
    stick(0, 0);
    cam_->shiftToVCC();
    // Just over the two seconds of the glide back, so the follow camera has taken over again.
    runFor(2.1f);
    ASSERT_TRUE(cam_->vCC->enabled());
    enterAndAim();
    EXPECT_NEAR(cam_->gun_orbitX, 359.841f, 1e-3);
    EXPECT_NEAR(cam_->orbitSettings.maxRotation - cam_->orbitSettings.minRotation, 50, 1e-3);
    // The glide in never quite reaches its target, so the window is centred on the yaw the camera
    // really has.
    EXPECT_NEAR(cam_->m_orbitX, camera().eulerAngles().y, 1e-3);
}

}  // namespace
}  // namespace qb
