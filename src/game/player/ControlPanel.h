#pragma once
// The helicopter's flight panel: reads its two on-screen joysticks every physics step, turns them
// into flight commands for the helicopter, and switches the engine on and off.
#include <array>
#include <cstdint>
#include <functional>
#include <span>

#include "platform/engine/Component.h"
#include "platform/engine/Input.h"
#include "platform/engine/Math.h"
#include "platform/engine/TypeInfo.h"

namespace qb {

class HelicopterController;
class SceneObject;

enum class PressedKeyCode : int32_t {
    SpeedUpPressed,
    SpeedDownPressed,
    ForwardPressed,
    BackPressed,
    LeftPressed,
    RightPressed,
    TurnLeftPressed,
    TurnRightPressed,
};

class ControlPanel : public Component {
public:
    // Stick deflections beyond which a command is given.
    static constexpr float kSideThreshold = 0.6f;
    static constexpr float kForwardThreshold = 0.5f;
    static constexpr float kLiftThreshold = 0.2f;

    static void describe(TypeInfo<ControlPanel>& t);
    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
    void OnEnable() override;
    void OnDisable() override;

    void EngineOnOff();

    // Raised every physics step with that step's commands (possibly none).
    std::function<void(std::span<const PressedKeyCode>)> KeyPressed;
    // The engine runs; one helicopter per game.
    static inline bool heliEngineOnOff = false;

    HelicopterController* helii = nullptr;
    SceneObject* js1 = nullptr;
    SceneObject* js2 = nullptr;
    Vec3 leftJoystick;
    Vec3 rightJoystick;

private:
    Input::Id horizontal_ = -1, vertical_ = -1, h1_ = -1, v1_ = -1;
    std::array<PressedKeyCode, 4> commands_{};  // at most one side pair, one forward, one lift
};

}  // namespace qb
