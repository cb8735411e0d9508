// LevelManager: the changes between the wolf and the helicopter, staged behind two fades around the
// transformation model, and the small resets kept with them.
#include "game/level/LevelManager.h"
#include "game/level/SoundController.h"
#include "game/ui/UiManager.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/animation/Animator.h"
#include "platform/kits/camera/FollowCamera.h"
#include "platform/kits/enemy/ShooterAI.h"
#include "platform/kits/joystick/Joystick.h"

namespace qb {

namespace {

// Both indices are passed to VehicleCameraControl once the new form is active.
constexpr int kWolfCamera = 0;
constexpr int kHeliCamera = 1;
// The model stands a little behind and below the helicopter so its wolf lands where the craft was.
constexpr Vec3 kModelOffsetFromHeli{0, -0.1f, 0.5f};

// ChangeUiState is called with an int, and a scoped enum does not convert by itself.
int uiState(UiManager::UiStates s) {
    return static_cast<int>(s);
}

}  // namespace

// The sequence name is a key as well as a label: changingForm looks for the same text, so rename
// both together. Counted from this call, the waits put the model swap at 0.5 s, the animation at
// 1.5 s, the change of currentPlayer at 3.5 s, the second fade at 4.5 s and the helicopter's
// appearance at 5 s.
void LevelManager::TransformToHeliCopter() {
    startSequence("GoToHeli", GoToHeli());
}

Sequence LevelManager::GoToHeli() {
    uimanager->StartFade();
    co_await seconds(0.5f);
    // The wolf's place is read here and again in ForReplaceHeli, so the switched-off wolf doubles
    // as the marker for where the helicopter appears.
    tranformationModel->setPositionAndRotation(wolf->position(), wolf->rotation());
    wolf->setActive(false);
    vehicelCam->object().setActive(false);
    tranformationModel->setActive(true);
    uimanager->ChangeUiState(uiState(UiManager::UiStates::pauseOnly));
    co_await seconds(1);
    tranformationModel->getComponentInChildren<Animator>()->setTrigger("ToHelicoptor");
    soundcontroller->PlayTranformationSound();
    co_await seconds(2);
    // Started as the last step, so the second half takes over while this sequence is still
    // running.
    ReplaceHeli();
}

void LevelManager::ReplaceHeli() {
    startSequence("ForReplaceHeli", ForReplaceHeli());
}

Sequence LevelManager::ForReplaceHeli() {
    // Set before retargeting, which passes it on as the enemies' new target.
    currentPlayer = helicopter;
    ShooterAI::RetargetAll(scene(), currentPlayer);
    co_await seconds(1);
    uimanager->StartFade();
    co_await seconds(0.5f);
    tranformationModel->setActive(false);
    vehicelCam->object().setActive(true);
    // Placed before activation, so the helicopter does not show up where it was last left.
    helicopter->setPositionAndRotation(wolf->position(), wolf->rotation());
    helicopter->setActive(true);
    uimanager->ChangeUiState(uiState(UiManager::UiStates::heliControls));
    VehicleCameraControl(kHeliCamera);
    // Keeps the sequence, and with it changingForm, running for one more frame after the swap.
    co_await nextFrame();
}

void LevelManager::TransformToWolf() {
    startSequence("GoToWolf", GoToWolf());
}

Sequence LevelManager::GoToWolf() {
    uimanager->StartFade();
    co_await seconds(0.5f);
    // The offset is added along world axes and does not turn with the craft: a helicopter at (10,
    // 5, 20) puts the model at (10, 4.9, 20.5) whatever its heading.
    tranformationModel->setPositionAndRotation(helicopter->position() + kModelOffsetFromHeli,
                                               helicopter->rotation());
    helicopter->setActive(false);
    tranformationModel->setActive(true);
    vehicelCam->object().setActive(false);
    uimanager->ChangeUiState(uiState(UiManager::UiStates::pauseOnly));
    co_await seconds(1);
    tranformationModel->getComponentInChildren<Animator>()->setTrigger("ToWolf");
    soundcontroller->PlayTranformationSound();
    co_await seconds(2);
    ReplaceWolf();
}

void LevelManager::ReplaceWolf() {
    startSequence("ForReplaceWolf", ForReplaceWolf());
}

Sequence LevelManager::ForReplaceWolf() {
    currentPlayer = wolf;
    ShooterAI::RetargetAll(scene(), currentPlayer);
    co_await seconds(1);
    uimanager->StartFade();
    co_await seconds(0.5f);
    tranformationModel->setActive(false);
    vehicelCam->object().setActive(true);
    // Where the helicopter was, not where the model stood.
    wolf->setPositionAndRotation(helicopter->position(), helicopter->rotation());
    wolf->setActive(true);
    uimanager->ChangeUiState(uiState(UiManager::UiStates::wolfControls));
    VehicleCameraControl(kWolfCamera);
    co_await nextFrame();
}

// A change spans two sequences in either direction, so all four names have to be checked.
bool LevelManager::changingForm() const {
    return isSequenceRunning("GoToHeli") || isSequenceRunning("ForReplaceHeli") ||
           isSequenceRunning("GoToWolf") || isSequenceRunning("ForReplaceWolf");
}

void LevelManager::ResetJoySticks() {
    uimanager->wolfJoyStick->getComponent<Joystick>()->reset();
}

// Sets absolute angles, so repeated calls give the same result.
void LevelManager::resetRotation() {
    carFuel->setEulerAngles({0, 0, 76});
}

}  // namespace qb
