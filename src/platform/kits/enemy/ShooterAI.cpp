/*
 * Flies an armed enemy to a band of distances around its target, turns it toward the aim point and
 * fires when in range and facing. Each Update moves first, aims from the new position, sets the
 * attacking state and only then may fire. Whether a shot is meant to hit is drawn before the
 * launch; the launcher's events then tell whether something stopped it, and damage goes to the
 * DamageTaker found by Retarget. The death notice for its own object ends all this.
 */
#include "platform/kits/enemy/ShooterAI.h"

#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/engine/Random.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/animation/Animator.h"
#include "platform/engine/physics/PhysicsWorld.h"
#include "platform/kits/enemy/DamageTaker.h"
#include "platform/kits/weapons/WeaponLauncher.h"

namespace qb {

namespace {

bool part(const SceneObject* o, const SceneObject& of) {
    return o && (o == &of || o->isDescendantOf(of));
}

}  // namespace

void ShooterAI::describe(TypeInfo<ShooterAI>& t) {
    t.field("target", &ShooterAI::target).optional();
    t.field("gun", &ShooterAI::gun).optional();
    t.field("gunSlot", &ShooterAI::gunSlot);
    t.field("animator", &ShooterAI::animator).optional();
    t.field("minDistance", &ShooterAI::minDistance);
    t.field("maxDistance", &ShooterAI::maxDistance);
    t.field("heightAboveTarget", &ShooterAI::heightAboveTarget);
    t.field("aimHeight", &ShooterAI::aimHeight);
    t.field("turnRate", &ShooterAI::turnRate);
    t.field("fireAngle", &ShooterAI::fireAngle);
    t.field("hitChance", &ShooterAI::hitChance);
    t.field("missSpread", &ShooterAI::missSpread);
    t.field("attackingFlag", &ShooterAI::attackingFlag);
    t.field("dyingTrigger", &ShooterAI::dyingTrigger);
    t.field("steering", &ShooterAI::steering);
    t.op("Retarget", &ShooterAI::Retarget);
}

void ShooterAI::Awake() {
    if (!gun) gun = object().getComponent<WeaponLauncher>();
    if (!animator) animator = object().getComponentInChildren<Animator>(true);
    // Names resolved once; a controller without them simply shows nothing.
    if (animator) {
        attackingId_ = animator->paramId(attackingFlag);
        dyingId_ = animator->paramId(dyingTrigger);
    }
    // Looks up the authored target's DamageTaker; assigning `target` directly later would leave
    // taker_ pointing at the previous one.
    Retarget(target);
}

void ShooterAI::Retarget(SceneObject* newTarget) {
    target = newTarget;
    taker_ = nullptr;
    if (!target) return;
    taker_ = target->getComponentInParent<DamageTaker>();
    if (!taker_) taker_ = target->getComponentInChildren<DamageTaker>(true);
}

void ShooterAI::RetargetAll(Scene& scene, SceneObject* newTarget) {
    for (ShooterAI* ai : scene.findObjectsOfType<ShooterAI>())
        if (ai->isActiveAndEnabled() && !ai->dead_) ai->Retarget(newTarget);
}

bool ShooterAI::targetPresent() const {
    return target && !target->destroyed() && target->activeInHierarchy();
}

void ShooterAI::Update() {
    if (dead_) return;
    const float dt = time().deltaTime();
    SceneObject& self = object();
    const Vec3 pos = self.position();
    const uint32_t mask = gun ? gun->layerMask() : kDefaultRaycastLayers;
    if (!targetPresent()) {
        setAttacking(false);
        // With its own position as the goal the enemy slows to a hover, while the steering still
        // holds it in its height band.
        self.setPosition(steering.step(scene().physics(), pos, pos, dt, mask, nullptr));
        return;
    }
    const Vec3 aim = target->position() + Vec3::up() * aimHeight;

    // The goal: the nearest point of the firing band around the target, along the ground.
    Vec3 away = pos - target->position();
    away.y = 0;
    const float along = away.length();
    // Straight above or below the target there is no outward direction, so the enemy backs away
    // from where it faces.
    const Vec3 outward = along > 0.01f ? away / along : -self.forward();
    // With a band of 10 to 20, a distance of 30 gives 20, 5 gives 10 and 15 stays, so inside the
    // band it only corrects its height. The inner max keeps the clamp's bounds in order.
    const float hold = std::clamp(along, minDistance, std::max(minDistance, maxDistance));
    Vec3 goal = target->position() + outward * hold;
    goal.y = target->position().y + heightAboveTarget;
    self.setPosition(steering.step(scene().physics(), pos, goal, dt, mask, target));

    const Vec3 look = aim - self.position();
    if (look.sqrLength() > 1e-6f)
        self.setRotation(rotateTowards(self.rotation(), Quat::lookRotation(look), turnRate * dt));

    const bool inRange = gun && gun->weapons.size() > static_cast<size_t>(std::max(gunSlot, 0)) &&
                         look.length() <= gun->weapons[static_cast<size_t>(gunSlot)].range;
    // Compares cosines, which shrink as the angle grows: a fireAngle of 10 needs a dot product of
    // at least about 0.985.
    const bool facing = dot(self.forward(), look.normalized()) >= std::cos(fireAngle * kDeg2Rad);
    setAttacking(inRange && facing);
    if (attacking_ && gun->isReady(gunSlot)) fire(aim);
}

void ShooterAI::fire(Vec3 aim) {
    const WeaponSlot& w = gun->weapons[static_cast<size_t>(gunSlot)];
    SceneObject& muzzle = w.muzzle && !w.muzzle->destroyed() ? *w.muzzle : gun->object();
    Random& random = engine().random();
    const bool lands = random.value() < hitChance;
    Vec3 point = aim;
    if (!lands) {
        // Off to one side of the line of fire, at a random turn about it.
        const Vec3 dir = (aim - muzzle.position()).normalized();
        Vec3 side = cross(Vec3::up(), dir);
        // The cross product vanishes when the line of fire is vertical; any horizontal direction
        // serves as the side then.
        side = side.sqrLength() > 1e-6f ? side.normalized() : Vec3::right();
        const Vec3 over = cross(dir, side);
        const float turn = random.range(0.0f, 360.0f) * kDeg2Rad;
        // Both axes are perpendicular to the line of fire, so the point lies on a circle of radius
        // missSpread around the aim: turn 0 is along side, 90 degrees along over.
        point = aim + (side * std::cos(turn) + over * std::sin(turn)) * missSpread;
    }
    const Vec3 from = muzzle.position();
    const Vec3 line = point - from;
    // Launch is given only the slot, so the line of fire has to be set on the muzzle beforehand.
    muzzle.setRotation(Quat::lookRotation(line));
    // A refused launch counts as no shot; a deliberate miss counts as a shot but goes no further.
    if (!gun->Launch(gunSlot)) return;
    ++shots_;
    if (!lands) return;
    // Blocked when the ray stopped on something else short of the aim.
    const auto events = gun->eventsThisFrame();
    const float reach = line.length();
    // Newest first, so the slot's latest shot decides; without a matching event the hit stands.
    for (auto e = events.rbegin(); e != events.rend(); ++e) {
        if (e->kind != WeaponEvent::Kind::Shot || e->slot != gunSlot) continue;
        // Half a unit of tolerance: with the aim 20 away, a ray ending at 19.2 on a wall is
        // blocked, one ending at 19.6 is not. Ending short on the target itself still counts as a
        // hit.
        const bool shortOf = distance(e->from, e->to) < reach - 0.5f;
        if (shortOf && !part(e->hit, *target)) return;
        break;
    }
    ++hits_;
    if (taker_) taker_->ApplyDamage(w.damage, line.normalized(), from);
}

void ShooterAI::setAttacking(bool on) {
    if (attacking_ == on) return;
    attacking_ = on;
    if (animator && attackingId_ >= 0) animator->setBool(attackingId_, on);
}

void ShooterAI::OnEnemyDead(SceneObject& enemy) {
    // The notice arrives for other enemies' deaths too, so only the one for this object counts.
    if (&enemy != &object() || dead_) return;
    // Update returns at once when dead, so the animator's attacking flag has to be lowered here or
    // it would stay on.
    setAttacking(false);
    dead_ = true;
    steering.stop();
    if (animator && dyingId_ >= 0) animator->setTrigger(dyingId_);
}

}  // namespace qb
