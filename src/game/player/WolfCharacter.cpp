/*
 * Ties the inherited animal character to the level manager that Start looks up. Hits reach
 * getDamaged, which takes off the defense, passes the rest to the shared health pool and lets the
 * health left decide between a reaction and death. The stance methods drive the animator, the
 * camera and the panels, and carry the body's kinematic flag from entry to exit.
 */
#include "game/player/WolfCharacter.h"

#include <algorithm>

#include "game/cameras/CameraAdjustment.h"
#include "game/level/LevelManager.h"
#include "game/player/PlayerHealth.h"
#include "game/ui/UiManager.h"
#include "platform/engine/Registry.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/animation/Animator.h"
#include "platform/engine/physics/Rigidbody.h"
#include "platform/kits/camera/FollowCamera.h"

namespace qb {

void WolfCharacter::describe(TypeInfo<WolfCharacter>& t) {
    t.inherit(registry().of<AnimalCharacter>());
    t.field("levelmanager", &WolfCharacter::levelmanager).optional();
    t.op("DoJump", &WolfCharacter::DoJump);
    t.op("EnableButtton", &WolfCharacter::EnableButtton);
    t.op("DoAttack", &WolfCharacter::DoAttack);
    t.op("EnterTurret", &WolfCharacter::EnterTurret);
    t.op("ExitTurret", &WolfCharacter::ExitTurret);
    // The cast picks the int overload, since the header also brings in the inherited ApplyDamage.
    t.op("ApplyDamage", static_cast<void (WolfCharacter::*)(int)>(&WolfCharacter::ApplyDamage));
    t.op("resetdeath", &WolfCharacter::resetdeath);
}

void WolfCharacter::Start() {
    levelmanager = scene().findObjectOfType<LevelManager>();
}

void WolfCharacter::DoJump() {
    if (levelmanager && levelmanager->shootButton) levelmanager->shootButton->setActive(false);
    jump();
    invoke("EnableButtton", kShootButtonHiddenSeconds);
}

void WolfCharacter::EnableButtton() {
    if (levelmanager && levelmanager->shootButton) levelmanager->shootButton->setActive(true);
}

void WolfCharacter::DoAttack() {
    attack();
}

// Both stance methods fetch the camera through here before shifting it, so a glide still pending
// from the last shift cannot compete with the new one.
CameraAdjustment* WolfCharacter::turretCamera() const {
    if (!levelmanager || !levelmanager->vehicelCam) return nullptr;
    auto* cam = levelmanager->vehicelCam->object().getComponent<CameraAdjustment>();
    if (cam) {
        cam->cancelInvoke();
        cam->stopAllSequences();
    }
    return cam;
}

void WolfCharacter::showUserHealthOnly() const {
    if (levelmanager && levelmanager->uimanager)
        levelmanager->uimanager->ChangeUiState(static_cast<int>(UiManager::UiStates::userHealthOnly));
}

void WolfCharacter::EnterTurret() {
    if (levelmanager && levelmanager->changingForm()) return;
    if (Animator* a = animator()) a->setTrigger("Turret");
    if (levelmanager) levelmanager->ResetJoySticks();
    CameraAdjustment* cam = turretCamera();
    showUserHealthOnly();
    if (cam) cam->shiftCamera();
    if (Rigidbody* body = rigidbody()) {
        // Must be read before the next line overwrites it; ExitTurret puts this value back.
        kinematicBeforeTurret_ = body->isKinematic();
        body->setKinematic(true);
    }
}

void WolfCharacter::ExitTurret() {
    if (Animator* a = animator()) a->setTrigger("TurretExit");
    CameraAdjustment* cam = turretCamera();
    // Back to what the body was before the stance: the wolf's is kinematic all along.
    if (Rigidbody* body = rigidbody()) body->setKinematic(kinematicBeforeTurret_);
    if (cam) cam->shiftToVCC();
    showUserHealthOnly();
}

void WolfCharacter::ApplyDamage(int damage) {
    // From no particular direction: its own and the attacker's position both taken as the origin.
    getDamaged(Vec3{}, static_cast<float>(damage));
}

void WolfCharacter::getDamaged(Vec3 direction, float amount) {
    if (death || isTakingDamage || inmune) return;
    // With defense 4, a hit of 10 costs 6 and a hit of 3 costs 0. The zero hit still goes on to
    // the pool and to the reaction below.
    const float hit = std::max(amount - defense, 0.0f);
    OnGetDamaged(hit);
    if (levelmanager && levelmanager->playerHealth) life = levelmanager->playerHealth->TakeDamage(hit);
    if (life > 0)
        hitReaction(direction);
    else
        die();
}

// While death is set, getDamaged returns at once, so hits count again only after this. life is
// left as it is; the next hit replaces it with what the pool reports.
void WolfCharacter::resetdeath() {
    if (Animator* a = animator()) a->setTrigger("Reset");
    death = false;
}

}  // namespace qb
