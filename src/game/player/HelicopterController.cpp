/*
 * Flies the helicopter in two parts that share hMove and EngineForce. The panel's callback,
 * OnKeyPressed, moves those control values a small step at a time; FixedUpdate turns them into
 * rotor speed, forces, torque and tilt on the rigid body. Contacts set IsOnGround, which blocks
 * steering but not lift and decides whether the transform button shows. Start must run before any
 * command arrives, since it installs the callback. Damage and hazards are passed on to the level
 * manager.
 */
#include "game/player/HelicopterController.h"

#include <algorithm>
#include <cmath>

#include "game/level/LevelManager.h"
#include "game/objectives/parkdistance.h"
#include "game/player/ControlPanel.h"
#include "game/player/HeliRotorController.h"
#include "game/player/PlayerHealth.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/physics/Rigidbody.h"

namespace qb {

namespace {
// The sound value is divided by 40 to get the pitch: idle 30 gives 0.75, and from 48 upwards the
// pitch stays at 1.2.
constexpr float kIdleEngineSound = 30;
constexpr float kEngineSoundPerPitch = 40;
constexpr float kMaxEnginePitch = 1.2f;
constexpr float kSpeedUpStep = 0.18f;
constexpr float kSpeedDownStep = 0.15f;
constexpr float kSpeedDownSoundStep = 0.2f;
constexpr float kSideTorqueScale = 75;
constexpr float kTailRotorFactor = 40;
constexpr float kForwardThrustScale = 2.5f;

// One step of drift back towards 0.
float drift(float v, float dt) {
    // Returns the change to add, not the new value: 0.5 with a step of 0.02 gives -0.02.
    return v > 0 ? -dt : v < 0 ? dt : 0;
}
}  // namespace

void HelicopterController::describe(TypeInfo<HelicopterController>& t) {
    t.field("HelicopterSound", &HelicopterController::HelicopterSound);
    t.field("park", &HelicopterController::park).optional();
    // Registered as ControlPanel although the member is called panel, so renaming one does not
    // rename the other.
    t.field("ControlPanel", &HelicopterController::panel);
    t.field("HelicopterModel", &HelicopterController::HelicopterModel);
    t.field("levelmanager", &HelicopterController::levelmanager).optional();
    t.field("MainRotorController", &HelicopterController::MainRotorController);
    t.field("SubRotorController", &HelicopterController::SubRotorController);
    t.field("TurnForce", &HelicopterController::TurnForce);
    t.field("ForwardForce", &HelicopterController::ForwardForce);
    t.field("ForwardTiltForce", &HelicopterController::ForwardTiltForce);
    t.field("TurnTiltForce", &HelicopterController::TurnTiltForce);
    t.field("EffectiveHeight", &HelicopterController::EffectiveHeight);
    t.field("turnTiltForcePercent", &HelicopterController::turnTiltForcePercent);
    t.field("turnForcePercent", &HelicopterController::turnForcePercent);
    t.field("helionoff", &HelicopterController::helionoff);
    t.field("transformButton", &HelicopterController::transformButton);
    t.field("EngineForce", &HelicopterController::EngineForce);
    t.field("hMove", &HelicopterController::hMove);
    t.field("hTilt", &HelicopterController::hTilt);
    t.field("hTurn", &HelicopterController::hTurn);
    t.field("IsOnGround", &HelicopterController::IsOnGround);
    t.field("upForce", &HelicopterController::upForce);
    t.field("onetime", &HelicopterController::onetime);
    t.field("myMin", &HelicopterController::myMin);
    t.field("MyMax", &HelicopterController::MyMax);
    t.field("onetime1", &HelicopterController::onetime1);
    // ApplyDamage is overloaded; the cast picks the int version for the operation.
    t.op("ApplyDamage", static_cast<void (HelicopterController::*)(int)>(&HelicopterController::ApplyDamage));
}

void HelicopterController::Start() {
    setEngineForceSound(kIdleEngineSound);
    // Assignment, not subscription: the panel has one listener, and this replaces any earlier one.
    panel->KeyPressed = [this](std::span<const PressedKeyCode> commands) { OnKeyPressed(commands); };
    // Both lookups overwrite the values the fields held before.
    park = scene().findObjectOfType<parkdistance>();
    levelmanager = scene().findObjectOfType<LevelManager>();
    v1_ = engine().input().axisId("V1");
}

void HelicopterController::setEngineForceSound(float value) {
    _engineForceSound = value;
    if (HelicopterSound)
        HelicopterSound->setPitch(std::clamp(value / kEngineSoundPerPitch, 0.0f, kMaxEnginePitch));
}

void HelicopterController::sideTorque(float sign) {
    float mass = HelicopterModel->mass();
    // More forward or backward control means less torque: with turnForcePercent 1.3, hMove.y 0.5
    // and mass 100 the amount is 80, or -80 to the left, before the limits. The limits apply to
    // the signed value, so myMin must not exceed MyMax and must be below 0 for a left torque to
    // pass. With both at their default of 0 there is none.
    float amount = std::clamp(sign * std::fabs((turnForcePercent - std::fabs(hMove.y)) * mass), myMin, MyMax);
    HelicopterModel->addRelativeTorque({0, kSideTorqueScale * amount, 0});
}

void HelicopterController::OnKeyPressed(std::span<const PressedKeyCode> commands) {
    float dt = time().fixedDeltaTime();
    // Both axes start out easing towards 0; a direction command below replaces that with a step
    // its own way. On the ground those commands are ignored, so the easing stands.
    float dy = drift(hMove.y, dt);
    float dx = drift(hMove.x, dt);
    for (PressedKeyCode c : commands) {
        switch (c) {
            case PressedKeyCode::SpeedUpPressed:
                EngineForce += kSpeedUpStep;
                setEngineForceSound(_engineForceSound + kSpeedUpStep);
                // A press at 74.9 gives 75.08, which is cut back to 75, and the sound value is set
                // to the same limit.
                if (EngineForce > kMaxEngineForce) {
                    EngineForce = kMaxEngineForce;
                    setEngineForceSound(kMaxEngineForce);
                }
                break;
            case PressedKeyCode::SpeedDownPressed:
                EngineForce = std::max(0.0f, EngineForce - kSpeedDownStep);
                // The sound falls by its own step and rests at idle, while the force may go down
                // to 0.
                setEngineForceSound(_engineForceSound > kIdleEngineSound
                                        ? _engineForceSound - kSpeedDownSoundStep
                                        : kIdleEngineSound);
                break;
            case PressedKeyCode::ForwardPressed:
                if (!IsOnGround) dy = dt;
                break;
            case PressedKeyCode::BackPressed:
                if (!IsOnGround) dy = -dt;
                break;
            case PressedKeyCode::LeftPressed:
                if (!IsOnGround) {
                    dx = -dt;
                    sideTorque(-1);
                }
                break;
            case PressedKeyCode::RightPressed:
                if (!IsOnGround) {
                    dx = dt;
                    sideTorque(1);
                }
                break;
            case PressedKeyCode::TurnLeftPressed:
            // No effect here: the panel sends each turn command together with Left or Right, which
            // does the steering.
            case PressedKeyCode::TurnRightPressed:
                break;
        }
    }
    // Each step adds dt, so full deflection from centre takes about one second whatever the
    // physics rate.
    hMove.x = std::clamp(hMove.x + dx, -1.0f, 1.0f);
    hMove.y = std::clamp(hMove.y + dy, -1.0f, 1.0f);
}

void HelicopterController::spinRotors(float dt) {
    bool on = ControlPanel::heliEngineOnOff;
    MainRotorController->setRotarSpeed(on ? kMainRotorSpeed : 0);
    // The tail speed depends on the step length: at 0.02 s it is 40 * 1000 * 0.02 = 800.
    SubRotorController->setRotarSpeed(on ? kTailRotorFactor * (kMainRotorSpeed * std::min(dt, 1.0f)) : 0);
}

// Lift fades linearly with height and is gone at EffectiveHeight. With EngineForce 40, mass 100
// and height 75 of 150, the upward force is 20 * 100 = 2000. FixedUpdate calls this only while the
// engine runs.
void HelicopterController::lift() {
    float height = object().position().y;
    upForce =
        lerp(0, EngineForce, 1 - std::clamp(height / EffectiveHeight, 0.0f, 1.0f)) * HelicopterModel->mass();
    float stick = engine().input().axis(v1_);
    if (stick != 0) {
        // The first upward push after a rest starts from force 10 instead of building up from 0;
        // onetime then stays false until the stick rests again. Pushing down does not use up this
        // restart.
        if (stick > 0 && onetime) {
            onetime = false;
            EngineForce = kRestartEngineForce;
        }
    } else {
        // A resting stick drops the stored force and replaces the height-based lift with the fixed
        // hover force. The engine sound value is left as it is.
        EngineForce = 0;
        upForce = kHoverForce;
        onetime = true;
    }
    HelicopterModel->addRelativeForce({0, upForce, 0});
}

void HelicopterController::move(float dt) {
    float mass = HelicopterModel->mass();
    // Forward flight changes the turn rate. With hMove.x at 1 and the default settings the target
    // is 3 when hovering but 3 * 0.5 = 1.5 at full forward.
    float turn = TurnForce * lerp(hMove.x, hMove.x * std::fabs(turnTiltForcePercent - std::fabs(hMove.y)),
                                  std::max(0.0f, hMove.y));
    hTurn = lerp(hTurn, turn, dt * TurnForce);
    HelicopterModel->addRelativeTorque({0, hTurn * mass, 0});
    // Negative forward control gives no thrust, so pulling back only tilts the nose. Full forward
    // at mass 100 gives 1 * 10 * 2.5 * 100 = 2500.
    HelicopterModel->addRelativeForce(
        {0, 0, std::max(0.0f, hMove.y * ForwardForce * kForwardThrustScale * mass)});

    hTilt.x = lerp(hTilt.x, hMove.x * TurnTiltForce, dt);
    hTilt.y = lerp(hTilt.y, hMove.y * ForwardTiltForce, dt);
    // Pitch and roll are overwritten every step, while yaw is read back so that the turning done
    // by torque survives.
    object().setLocalEulerAngles({hTilt.y, object().localEulerAngles().y, -hTilt.x});
}

void HelicopterController::FixedUpdate() {
    float dt = time().fixedDeltaTime();
    helionoff->setActive(IsOnGround);
    spinRotors(dt);
    // Engine off means no lift at all, not even hover, but move still runs so that tilt and turn
    // keep easing.
    if (ControlPanel::heliEngineOnOff) lift();
    move(dt);
}

void HelicopterController::land(bool landed) {
    IsOnGround = landed;
    transformButton->setActive(landed);
}

void HelicopterController::OnCollisionEnter(SceneObject& other) {
    // A roof counts only while the landing sensor has both rays over buildings; without a sensor,
    // roofs never count.
    if (other.hasTag("Buildings") && park && park->dontdestroy) land(true);
    if (other.hasTag("roadandfloor")) land(true);
}

void HelicopterController::OnCollisionExit(SceneObject&) {
    // Does not look at what was left: any contact that ends clears the landing and hides the
    // transform button.
    land(false);
}

void HelicopterController::OnTriggerEnter(SceneObject& other) {
    // The flag lets only the first hazard contact through. Later ones would start the delayed
    // failure and its analytics event again.
    if (other.layer() != kHazardLayer || onetime1) return;
    onetime1 = true;
    levelmanager->levelFail();
}

void HelicopterController::ApplyDamage(float amount, Vec3, Vec3) {
    // The helicopter keeps no health of its own, and the hit's direction and origin are ignored.
    // Without a level manager or health pool the damage is dropped.
    if (levelmanager && levelmanager->playerHealth) levelmanager->playerHealth->TakeDamage(amount);
}

void HelicopterController::ApplyDamage(int damage) {
    ApplyDamage(static_cast<float>(damage), {}, {});
}

}  // namespace qb
