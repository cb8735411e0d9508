/*
 * Turns stick axes into a short list of flight commands every physics step and hands it to the
 * single KeyPressed callback, which HelicopterController fills in when it starts. The engine flag
 * is static, so the helicopter reads it without going through an instance. The sticks are shown
 * only while the engine is on, and disabling the panel clears the flag, so each enabling begins
 * with engine and sticks off.
 */
#include "game/player/ControlPanel.h"

#include "game/player/HelicopterController.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/audio/AudioSource.h"

namespace qb {

void ControlPanel::describe(TypeInfo<ControlPanel>& t) {
    t.field("helii", &ControlPanel::helii).optional();
    t.field("js1", &ControlPanel::js1);
    t.field("js2", &ControlPanel::js2);
    t.op("EngineOnOff", &ControlPanel::EngineOnOff);
}

void ControlPanel::Awake() {
    // Axis names are resolved once here, and FixedUpdate then reads by id.
    Input& input = engine().input();
    horizontal_ = input.axisId("Horizontal");
    vertical_ = input.axisId("Vertical");
    h1_ = input.axisId("H1");
    v1_ = input.axisId("V1");
}

void ControlPanel::Start() {
    // Replaces whatever was set in the field. EngineOnOff copes with finding none.
    helii = scene().findObjectOfType<HelicopterController>();
}

void ControlPanel::OnEnable() {
    // The engine stopped when the helicopter last went away: its sticks wait for the engine button.
    js1->setActive(false);
    js2->setActive(false);
}

void ControlPanel::OnDisable() {
    heliEngineOnOff = false;
}

void ControlPanel::FixedUpdate() {
    const Input& input = engine().input();
    const PlayerSettings& player = engine().playerSettings();
    // The player's axis signs apply to the left stick only. The right stick's x is stored but
    // gives no command.
    leftJoystick = {input.axis(horizontal_) * player.signX(), input.axis(vertical_) * player.signY(), 0};
    rightJoystick = {input.axis(h1_), input.axis(v1_), 0};
    size_t n = 0;
    // Thresholds are strict, so exactly 0.6 gives nothing. Left (0.7, 0.55) with right y 0.1
    // yields TurnRight, Right and Forward, so n is 3. The buffer holds four, the largest possible
    // total; a further command kind needs a larger array.
    if (leftJoystick.x > kSideThreshold) {
        commands_[n++] = PressedKeyCode::TurnRightPressed;
        commands_[n++] = PressedKeyCode::RightPressed;
    } else if (leftJoystick.x < -kSideThreshold) {
        commands_[n++] = PressedKeyCode::TurnLeftPressed;
        commands_[n++] = PressedKeyCode::LeftPressed;
    }
    if (leftJoystick.y > kForwardThreshold)
        commands_[n++] = PressedKeyCode::ForwardPressed;
    else if (leftJoystick.y < -kForwardThreshold)
        commands_[n++] = PressedKeyCode::BackPressed;
    if (rightJoystick.y > kLiftThreshold)
        commands_[n++] = PressedKeyCode::SpeedUpPressed;
    else if (rightJoystick.y < -kLiftThreshold)
        commands_[n++] = PressedKeyCode::SpeedDownPressed;
    // Called even with no commands, because the helicopter eases its controls back to centre on
    // those steps. The span views a buffer overwritten next step, so a listener must not keep it.
    if (KeyPressed) KeyPressed(std::span<const PressedKeyCode>(commands_.data(), n));
}

void ControlPanel::EngineOnOff() {
    AudioSource* sound = helii ? helii->HelicopterSound : nullptr;
    bool on = !heliEngineOnOff;
    // Without a sound the engine still switches. Stopping only mutes the source; starting unmutes
    // it and plays it again.
    if (sound) {
        sound->setMute(!on);
        if (on) sound->play();
    }
    heliEngineOnOff = on;
    js1->setActive(on);
    js2->setActive(on);
}

}  // namespace qb
