/*
 * Flies a missile one fixed step at a time and turns its end into damage. WeaponLauncher calls arm
 * after creating it; from then on FixedUpdate steers, looks along the coming step for a stop, and
 * moves. That step, a contact callback and the end of the lifetime all lead to explode, and
 * exploded_ keeps later ones out. launcher_ serves to leave the shooter's own objects out of
 * contacts, to name the attacker and to receive the blast event.
 */
#include "platform/kits/weapons/HomingMissile.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Scene.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/physics/Collider.h"
#include "platform/kits/enemy/LocationDamage.h"
#include "platform/kits/weapons/WeaponLauncher.h"
#include "platform/kits/weapons/WeaponSlot.h"

namespace qb {

void HomingMissile::describe(TypeInfo<HomingMissile>& t) {
    t.field("speed", &HomingMissile::speed);
    t.field("turnRate", &HomingMissile::turnRate);
    t.field("lifetime", &HomingMissile::lifetime);
    t.field("damage", &HomingMissile::damage);
    t.field("blastRadius", &HomingMissile::blastRadius);
    t.field("hitRadius", &HomingMissile::hitRadius);
    t.field("target", &HomingMissile::target).optional();
}

// Copies the slot's numbers, so changing the slot later does not alter a missile in flight.
// hitRadius is not part of a slot and keeps its own value.
void HomingMissile::arm(const WeaponSlot& w, LocationDamage* aim, uint32_t layerMask,
                        WeaponLauncher* launcher, int slot) {
    speed = w.speed;
    turnRate = w.turnRate;
    lifetime = w.lifetime;
    damage = w.damage;
    blastRadius = w.blastRadius;
    target = aim;
    layerMask_ = layerMask;
    launcher_ = launcher;
    slot_ = slot;
}

// Reads target without a null check, so callers test it first.
bool HomingMissile::targetLost() const {
    const SceneObject& o = target->object();
    return target->isDead() || o.destroyed() || !o.activeInHierarchy();
}

void HomingMissile::FixedUpdate() {
    if (exploded_) return;
    const float dt = time().deltaTime();
    SceneObject& self = object();
    const Vec3 pos = self.position();
    if (target && targetLost()) target = nullptr;
    if (target) {
        Vec3 to = target->object().position() - pos;
        // At turnRate 90 and a step of 0.02 s the nose turns at most 1.8 degrees.
        self.setRotation(rotateTowards(self.rotation(), Quat::lookRotation(to), turnRate * dt));
    }
    const Vec3 dir = self.forward();
    const float travel = speed * dt;
    // Whichever comes first along this step: a solid collider, or coming within hitRadius of the
    // target (tested along the step, so a fast missile cannot step over it).
    float stopAt = travel;
    SceneObject* struck = nullptr;
    bool stops = false;
    if (auto hit = scene().physics().raycast(pos, dir, travel, layerMask_)) {
        stopAt = hit->distance;
        struck = hit->object;
        stops = true;
    }
    if (target) {
        Vec3 to = target->object().position() - pos;
        float along = dot(to, dir);
        // gap2 is the squared half-length of the flight line inside the hit sphere, negative when
        // the line misses it. A target 10 ahead and 0.3 aside with hitRadius 0.5 gives 0.25 - 0.09
        // = 0.16, so the sphere is entered at 10 - 0.4 = 9.6.
        float gap2 = hitRadius * hitRadius - (to.sqrLength() - along * along);
        // The far end of that stretch must not lie behind the missile; the near end may, and then
        // entry is 0.
        if (gap2 >= 0 && along + std::sqrt(gap2) >= 0) {
            float entry = std::max(along - std::sqrt(gap2), 0.0f);
            if (entry <= stopAt) {
                stopAt = entry;
                struck = &target->object();
                stops = true;
            }
        }
    }
    if (stops) {
        self.setPosition(pos + dir * stopAt);
        explode(pos + dir * stopAt, struck);
        return;
    }
    self.setPosition(pos + dir * travel);
    age_ += dt;
    if (age_ >= lifetime) explode(self.position(), nullptr);
}

bool HomingMissile::stopsMissile(const SceneObject& other) const {
    if (!(layerMask_ & (1u << other.layer()))) return false;
    if (launcher_ && (&other == &launcher_->object() || other.isDescendantOf(launcher_->object())))
        return false;
    for (const auto& c : other.components())
        if (auto* col = dynamic_cast<const Collider*>(c.get()); col && col->enabled() && !col->isTrigger())
            return true;
    return false;
}

void HomingMissile::OnCollisionEnter(SceneObject& other) {
    if (!exploded_ && stopsMissile(other)) explode(object().position(), &other);
}

void HomingMissile::OnTriggerEnter(SceneObject& other) {
    if (!exploded_ && stopsMissile(other)) explode(object().position(), &other);
}

void HomingMissile::explode(Vec3 at, SceneObject* struck) {
    // Set before any damage is dealt, so a contact raised meanwhile cannot start a second blast.
    exploded_ = true;
    const bool launcherAlive = launcher_ && !launcher_->object().destroyed();
    SceneObject* attacker = launcherAlive ? &launcher_->object() : &object();
    struck_.clear();
    auto add = [this](SceneObject* o) {
        auto* d = o ? o->getComponentInParent<LocationDamage>() : nullptr;
        if (d && !d->isDead() && std::find(struck_.begin(), struck_.end(), d) == struck_.end())
            struck_.push_back(d);
    };
    // The object hit comes first, so its LocationDamage is hurt even with blastRadius 0. An enemy
    // with several colliders in the sphere is still entered once.
    add(struck);
    if (blastRadius > 0) {
        scene().physics().overlapSphere(at, blastRadius, overlaps_, layerMask_);
        for (SceneObject* o : overlaps_) add(o);
    }
    for (LocationDamage* d : struck_)
        d->ApplyDamage(damage, (d->object().position() - at).normalized(), at, attacker, true, true);
    if (launcherAlive) {
        WeaponEvent blast{WeaponEvent::Kind::Explosion, slot_, at, at};
        blast.radius = blastRadius;
        launcher_->report(blast);
    }
    scene().destroy(object());
}

}  // namespace qb
