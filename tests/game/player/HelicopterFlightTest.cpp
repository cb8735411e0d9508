// The helicopter form in the real Gameplay scene: the panel's commands from its two sticks, lift,
// hover, thrust, rotors, landing, damage into the shared pool and the hazard volume.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "../GameplayRun.h"
#include "game/objectives/parkdistance.h"
#include "game/player/ControlPanel.h"
#include "game/player/HeliRotorController.h"
#include "game/player/HelicopterController.h"
#include "game/player/PlayerHealth.h"
#include "platform/engine/Input.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/physics/BoxCollider.h"
#include "platform/engine/physics/Rigidbody.h"

namespace qb {
namespace {

using test::GameplayRun;
using K = PressedKeyCode;

// The helicopter active and started, hanging in the air where it was authored.
struct Heli {
    GameplayRun run{0};
    SceneObject* obj = nullptr;
    ControlPanel* panel = nullptr;
    HelicopterController* ctrl = nullptr;
    Rigidbody* body = nullptr;

    // The step after activation lets the components start before a test uses them. A missing
    // component throws, because GoogleTest's fatal assertions cannot be used in a constructor.
    Heli() {
        run.run(2);
        run.levelManager().HitOkay();
        obj = &run.object("helicopter");
        obj->setActive(true);
        run.run(1);
        panel = obj->getComponent<ControlPanel>();
        ctrl = obj->getComponent<HelicopterController>();
        body = obj->getComponent<Rigidbody>();
        if (!panel || !ctrl || !body) throw std::runtime_error("the helicopter lacks its flight components");
    }
    // Sets all four axes, so nothing is left over from an earlier call. The values hold over later
    // steps, which lets a test set them once and then run many steps.
    void sticks(float h, float v, float v1) {
        Input& in = run.engine().input();
        in.setAxis("Horizontal", h);
        in.setAxis("Vertical", v);
        in.setAxis("H1", 0);
        in.setAxis("V1", v1);
    }
    // One physics step of both components, in the panel-first order, without moving the body.
    void step() {
        // The panel turns the sticks into commands first, so the controller works with this step's
        // commands and not the previous ones. The engine's clock does not advance, so gravity and
        // collisions play no part.
        panel->FixedUpdate();
        ctrl->FixedUpdate();
    }
    // EngineOnOff is a toggle and the flag is static, shared by all panels, so calling it without
    // the check could switch a running engine off.
    void engineOn() {
        if (!ControlPanel::heliEngineOnOff) panel->EngineOnOff();
    }
};

TEST(HelicopterFlight, SticksGiveCommandsOnlyBeyondTheirThresholds) {
    Heli h;
    std::vector<K> got;
    // Takes the place of the panel's command handler. The commands are copied because a span does
    // not own its elements.
    h.panel->KeyPressed = [&](std::span<const K> c) { got.assign(c.begin(), c.end()); };
    struct Case {
        float horizontal, vertical, v1;
        std::vector<K> want;
    };
    // The limits themselves give nothing: 0.6 is silent and 0.61 gives both the turn and the
    // sideways command. The lists are compared in order, so the last row also fixes the sequence:
    // horizontal, then vertical, then V1.
    const Case cases[] = {
        {0, 0, 0, {}},
        {0.6f, 0, 0, {}},
        {0.61f, 0, 0, {K::TurnRightPressed, K::RightPressed}},
        {-0.6f, 0, 0, {}},
        {-0.61f, 0, 0, {K::TurnLeftPressed, K::LeftPressed}},
        {0, 0.5f, 0, {}},
        {0, 0.51f, 0, {K::ForwardPressed}},
        {0, -0.5f, 0, {}},
        {0, -0.51f, 0, {K::BackPressed}},
        {0, 0, 0.2f, {}},
        {0, 0, 0.21f, {K::SpeedUpPressed}},
        {0, 0, -0.2f, {}},
        {0, 0, -0.21f, {K::SpeedDownPressed}},
        {1, 1, 1, {K::TurnRightPressed, K::RightPressed, K::ForwardPressed, K::SpeedUpPressed}},
    };
    for (const Case& c : cases) {
        got = {K::TurnLeftPressed};  // a list is delivered every step, even an empty one
        h.sticks(c.horizontal, c.vertical, c.v1);
        h.panel->FixedUpdate();
        EXPECT_EQ(got, c.want) << "sticks " << c.horizontal << ", " << c.vertical << ", V1 " << c.v1;
    }
}

TEST(HelicopterFlight, EngineOffGivesNoLiftAndStillRotors) {
    Heli h;
    ASSERT_FALSE(ControlPanel::heliEngineOnOff);
    // The lift stick is pushed fully, so it is the engine flag and not an idle stick that keeps
    // the lift at zero.
    h.sticks(0, 0, 1);
    float start = h.obj->position().y;
    h.run.run(30);
    EXPECT_LT(h.obj->position().y, start - 0.5f) << "it falls";
    EXPECT_EQ(h.ctrl->upForce, 0);
    EXPECT_EQ(h.ctrl->MainRotorController->RotarSpeed(), 0);
    EXPECT_EQ(h.ctrl->SubRotorController->RotarSpeed(), 0);
    EXPECT_EQ(h.ctrl->MainRotorController->rotateDegree, 0);
}

TEST(HelicopterFlight, RunningEngineSpinsBothRotors) {
    Heli h;
    h.engineOn();
    h.sticks(0, 0, 0);
    h.run.run(10);
    EXPECT_EQ(h.ctrl->MainRotorController->RotarSpeed(), 1000);
    // The expected tail speed works out at 800, against 1000 for the main rotor.
    EXPECT_FLOAT_EQ(h.ctrl->SubRotorController->RotarSpeed(), 40 * 1000 * 0.02f);
    EXPECT_NE(h.ctrl->MainRotorController->rotateDegree, 0);
    h.panel->EngineOnOff();
    h.run.run(2);
    EXPECT_EQ(h.ctrl->MainRotorController->RotarSpeed(), 0);
}

TEST(HelicopterFlight, ReleasingTheLiftStickHoversAndPushingAgainRestartsAtTen) {
    Heli h;
    h.engineOn();
    h.sticks(0, 0, 1);
    for (int i = 0; i < 20; ++i) h.step();
    // Lift has to build up first, so that the drop to 0 after the release is a real change.
    ASSERT_GT(h.ctrl->EngineForce, 3);

    h.sticks(0, 0, 0);
    h.step();
    EXPECT_EQ(h.ctrl->EngineForce, 0);
    EXPECT_EQ(h.ctrl->upForce, HelicopterController::kHoverForce);
    // This flag marks the release, and the next push then starts from 10 instead of growing from
    // 0.
    EXPECT_TRUE(h.ctrl->onetime);

    h.sticks(0, 0, 1);
    h.step();
    EXPECT_FLOAT_EQ(h.ctrl->EngineForce, 10);
    // The step that restarts the lift gives exactly 10, and growth begins with the one after:
    // 10.18, 10.36 and so on up to 10.9.
    for (int i = 1; i <= 5; ++i) {
        h.step();
        EXPECT_NEAR(h.ctrl->EngineForce, 10 + 0.18f * i, 1e-4f);
    }
    // Unchecked growth would reach 10.9 + 500 * 0.18 = 100.9, so these steps are enough to meet
    // the cap of 75.
    for (int i = 0; i < 500; ++i) h.step();
    EXPECT_EQ(h.ctrl->EngineForce, 75);
}

TEST(HelicopterFlight, LiftFadesWithHeightToNothingAtTheEffectiveHeight) {
    Heli h;
    h.engineOn();
    h.sticks(0, 0, 0.1f);  // moved, but below the speed-up threshold: EngineForce stays put
    const float mass = h.body->mass();
    const float eh = h.ctrl->EffectiveHeight;
    const struct {
        // The share is 1 - height / EffectiveHeight, held at 0 from there up: a quarter of the
        // height leaves 0.75, and twice the height gives 0, not -1.
        float height, share;
    } cases[] = {{0, 1}, {eh * 0.25f, 0.75f}, {eh * 0.5f, 0.5f}, {eh, 0}, {eh * 2, 0}};
    for (auto c : cases) {
        // Both values are set again on each pass, so that height is the only thing that differs
        // between cases.
        h.ctrl->EngineForce = 40;
        h.ctrl->onetime = false;
        Vec3 p = h.obj->position();
        h.obj->setPosition({p.x, c.height, p.z});
        // Calls the controller alone; with the body not stepped, the height just set is the one
        // the lift is worked out from.
        h.ctrl->FixedUpdate();
        EXPECT_NEAR(h.ctrl->upForce, 40 * c.share * mass, 1e-2f) << "height " << c.height;
    }
}

TEST(HelicopterFlight, HoveringHoldsTheHeight) {
    Heli h;
    h.engineOn();
    h.sticks(0, 0, 0);
    // The body may have picked up speed since activation, and hovering would carry that on as
    // drift.
    h.body->setVelocity({});
    float start = h.obj->position().y;
    h.run.run(120);
    EXPECT_NEAR(h.obj->position().y, start, 0.05f);
}

// Without lift or gravity, only the forward thrust moves the body.
float speedAlongForwardAfterStick(float vertical) {
    // The helicopter is marked as airborne because move commands are ignored on the ground.
    // Projecting the velocity onto the forward direction keeps the sign, so backward motion would
    // come out negative.
    Heli h;
    h.body->setUseGravity(false);
    h.body->setVelocity({});
    h.ctrl->IsOnGround = false;
    h.sticks(0, vertical, 0);
    h.run.run(60);
    return dot(h.body->velocity(), h.obj->forward());
}

TEST(HelicopterFlight, ForwardStickThrustsButTheBackStickOnlyTilts) {
    EXPECT_GT(speedAlongForwardAfterStick(1), 1);
    Heli h;
    h.body->setUseGravity(false);
    h.body->setVelocity({});
    h.ctrl->IsOnGround = false;
    h.sticks(0, -1, 0);
    h.run.run(60);
    // The back stick must register in both the move and the tilt values; otherwise a velocity near
    // zero could simply mean that the command was lost. The full length of the velocity is
    // checked, so drift in other directions fails too.
    EXPECT_LT(h.ctrl->hMove.y, 0);
    EXPECT_LT(h.ctrl->hTilt.y, 0) << "the nose goes up";
    EXPECT_NEAR(h.body->velocity().length(), 0, 1e-3f) << "no backward thrust";
}

TEST(HelicopterFlight, OnTheGroundMoveCommandsDoNothing) {
    Heli h;
    // The controller starts with this flag set even though the body hangs in the air, so the test
    // can feed it commands directly without landing first.
    ASSERT_TRUE(h.ctrl->IsOnGround);
    const K move[] = {K::ForwardPressed, K::RightPressed};
    for (int i = 0; i < 10; ++i) h.ctrl->OnKeyPressed(move);
    EXPECT_EQ(h.ctrl->hMove.x, 0);
    EXPECT_EQ(h.ctrl->hMove.y, 0);
}

TEST(HelicopterFlight, TouchingTheGroundLandsAndLeavingItTakesOff) {
    Heli h;
    // Cleared by hand, so that contact with the ground has to set it again.
    h.ctrl->IsOnGround = false;
    h.run.run(240);  // engine off: it falls onto the ground
    EXPECT_TRUE(h.ctrl->IsOnGround);
    EXPECT_TRUE(h.ctrl->transformButton->activeSelf());
    Vec3 p = h.obj->position();
    h.obj->setPosition({p.x, p.y + 20, p.z});
    // Physics needs a few steps to report that the contact has ended. The transform button must
    // follow the flag both ways: shown after landing, hidden after take-off.
    h.run.run(4);
    EXPECT_FALSE(h.ctrl->IsOnGround);
    EXPECT_FALSE(h.ctrl->transformButton->activeSelf());
}

// A roof counts as landing ground only while the landing sensor has both its rays over it.
bool landsOnRoof(bool sensorOverRoof) {
    Heli h;
    SceneObject& roof = h.run.scene().newObject("testRoof");
    roof.setTag("BuildingsRoof");
    Vec3 p = h.obj->position();
    roof.setPosition({p.x, p.y - 4, p.z});
    // The roof's centre is 4 below the helicopter's origin and the box is 1 thick, so its top lies
    // 3.5 below the starting height.
    roof.addComponent<BoxCollider>().setSize({10, 1, 10});
    // The sensor's flag as its rays would set it; its own step is off so the flag stays.
    parkdistance& sensor = h.run.scene().newObject("testSensor").addComponent<parkdistance>();
    sensor.setEnabled(false);
    sensor.dontdestroy = sensorOverRoof;
    h.ctrl->park = &sensor;
    h.ctrl->IsOnGround = false;
    h.run.run(90);
    // Confirms the drop in both cases, so a false result cannot come from a helicopter that stayed
    // up in the air.
    EXPECT_LT(h.obj->position().y, p.y - 2) << "it rests on the roof";
    EXPECT_EQ(h.ctrl->transformButton->activeSelf(), h.ctrl->IsOnGround);
    return h.ctrl->IsOnGround;
}

TEST(HelicopterFlight, ARoofLandsOnlyUnderBothSensorRays) {
    EXPECT_FALSE(landsOnRoof(false));
    EXPECT_TRUE(landsOnRoof(true));
}

TEST(HelicopterFlight, HitsReachTheSharedHealthPool) {
    Heli h;
    PlayerHealth& pool = *h.run.levelManager().playerHealth;
    pool.armorAmount = 0;  // every point of damage then comes off health
    float health = pool.healthAmount;
    // Damage can arrive by two overloads: the three-argument one, called here through the
    // DamageTaker base, and the one-argument one below. Both must reach the same pool, so 10 and 4
    // take off 14 together.
    static_cast<DamageTaker&>(*h.ctrl).ApplyDamage(10, {0, 0, 1}, {});
    h.ctrl->ApplyDamage(4);
    EXPECT_FLOAT_EQ(pool.healthAmount, health - 14);
}

// Counts the failure entries of level index 0 over the whole run, so a second failure would raise
// the number to 2.
size_t failures(const GameplayRun& run) {
    return run.traced({{"ev", "design"}, {"value", "Gameplay Level 01 Failed Screen"}}).size();
}

TEST(HelicopterFlight, TheHazardVolumeFailsTheLevelOnce) {
    Heli h;
    SceneObject& volume = h.run.object("level1Water");
    // The test relies on the volume being on this layer, so a change in the scene stops it here
    // and not at the count below.
    ASSERT_EQ(volume.layer(), 13);
    Vec3 away = h.obj->position();
    // Goes in and out twice. The steps at each place let physics report the entry and the exit, so
    // the second pass is a new entry that must add no failure.
    for (int i = 0; i < 2; ++i) {
        h.obj->setPosition(volume.position());
        h.run.run(6);
        h.obj->setPosition(away);
        h.run.run(6);
    }
    EXPECT_EQ(failures(h.run), 1u);
}

}  // namespace
}  // namespace qb
