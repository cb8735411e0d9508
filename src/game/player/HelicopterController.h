#pragma once
// The helicopter form: flies its rigid body from the panel's commands (lift, forward thrust, yaw
// and a visual tilt), decides when it counts as landed, passes hits to the shared health pool and
// fails the level in a hazard volume.
#include <span>

#include "platform/engine/Component.h"
#include "platform/engine/Input.h"
#include "platform/engine/Math.h"
#include "platform/engine/TypeInfo.h"
#include "platform/kits/enemy/DamageTaker.h"

namespace qb {

class AudioSource;
class ControlPanel;
class HeliRotorController;
class LevelManager;
class parkdistance;
class Rigidbody;
class SceneObject;
enum class PressedKeyCode : int32_t;

class HelicopterController : public Component, public DamageTaker {
public:
    static constexpr int kHazardLayer = 13;
    // Upward force while the lift stick rests: holds a body of 100 kg against gravity.
    static constexpr float kHoverForce = 981;
    static constexpr float kMaxEngineForce = 75;
    static constexpr float kRestartEngineForce = 10;
    static constexpr float kMainRotorSpeed = 1000;

    static void describe(TypeInfo<HelicopterController>& t);
    void Start() override;
    void FixedUpdate() override;
    void OnCollisionEnter(SceneObject& other) override;
    void OnCollisionExit(SceneObject& other) override;
    void OnTriggerEnter(SceneObject& other) override;

    void OnKeyPressed(std::span<const PressedKeyCode> commands);
    void ApplyDamage(float amount, Vec3 direction, Vec3 attackerPosition) override;
    void ApplyDamage(int damage);

    float EngineForceSound() const { return _engineForceSound; }
    // Also sets the engine sound's pitch.
    void setEngineForceSound(float value);

    AudioSource* HelicopterSound = nullptr;
    parkdistance* park = nullptr;  // a roof is landing ground only while both its rays are over one
    ControlPanel* panel = nullptr;
    Rigidbody* HelicopterModel = nullptr;
    LevelManager* levelmanager = nullptr;
    HeliRotorController* MainRotorController = nullptr;
    HeliRotorController* SubRotorController = nullptr;
    float TurnForce = 3;
    float ForwardForce = 10;
    float ForwardTiltForce = 20;  // degrees of pitch per unit of forward control
    float TurnTiltForce = 30;     // degrees of roll per unit of sideways control
    float EffectiveHeight = 150;
    float turnTiltForcePercent = 1.5f;
    float turnForcePercent = 1.3f;
    SceneObject* helionoff = nullptr;
    SceneObject* transformButton = nullptr;
    float EngineForce = 0;
    Vec2 hMove;  // x sideways, y forward, each -1..1
    Vec2 hTilt;  // x roll, y pitch
    float hTurn = 0;
    bool IsOnGround = true;
    float upForce = 0;
    bool onetime = false;  // the lift stick was released
    float myMin = 0;
    float MyMax = 0;
    bool onetime1 = false;  // the hazard has failed the level already

private:
    void land(bool landed);
    void spinRotors(float dt);
    void lift();
    void move(float dt);
    void sideTorque(float sign);

    float _engineForceSound = 0;
    Input::Id v1_ = -1;
};

}  // namespace qb
