/*
 * Fires weapon slots by index and keeps the timing and ammunition of each in states_, which runs
 * parallel to weapons. Launch and launchAt settle a finished reload through state, ask ready,
 * stamp the shot, fire a ray or a missile, then count the round and start a reload when the
 * magazine is empty. The const queries cannot settle anything, so they work out the same answer
 * through reloadDone. Shots, launches and the blasts missiles send back all go through report,
 * which holds one frame's events.
 */
#include "platform/kits/weapons/WeaponLauncher.h"

#include <cmath>
#include <string>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/physics/PhysicsWorld.h"
#include "platform/engine/render/MeshRenderer.h"
#include "platform/kits/enemy/LocationDamage.h"
#include "platform/kits/weapons/HomingMissile.h"

namespace qb {

void WeaponLauncher::describe(TypeInfo<WeaponLauncher>& t) {
    t.field("weapons", &WeaponLauncher::weapons);
    t.field("ignoreLayers", &WeaponLauncher::ignoreLayers);
    t.op("Launch", &WeaponLauncher::Launch);
    t.op("Reload", &WeaponLauncher::Reload);
}

void WeaponLauncher::Awake() {
    // ignoreLayers is turned into the mask only here, so later edits to it leave the mask as it
    // was. The default {2} clears bit 2 and keeps the other 31 layers.
    layerMask_ = ~0u;
    for (int l : ignoreLayers) {
        if (l < 0 || l > 31) {
            engine().log().error("WeaponLauncher on \"" + object().path() + "\": ignoreLayers holds " +
                                 std::to_string(l) + ", not a layer (0-31)");
            continue;
        }
        layerMask_ &= ~(1u << l);
    }
    syncStates();
    events_.reserve(16);
}

const WeaponSlot* WeaponLauncher::slotAt(int slot) const {
    return slot >= 0 && static_cast<size_t>(slot) < weapons.size() ? &weapons[static_cast<size_t>(slot)]
                                                                   : nullptr;
}

bool WeaponLauncher::reloadDone(const SlotState& s) const {
    return s.reloading && time().reached(s.reloadDue);
}

void WeaponLauncher::syncStates() {
    // Slots added after the launcher woke start with a full magazine too.
    while (states_.size() < weapons.size()) states_.push_back({weapons[states_.size()].magazine});
}

WeaponLauncher::SlotState* WeaponLauncher::state(int slot) {
    syncStates();
    const WeaponSlot* w = slotAt(slot);
    if (!w) return nullptr;
    SlotState& s = states_[static_cast<size_t>(slot)];
    if (reloadDone(s)) {
        s.reloading = false;
        s.ammo = w->magazine;
    }
    return &s;
}

// A slot with magazine 0 starts with no ammo and Reload refuses it, so it stays not ready. The
// fire interval runs on through a reload: with reloadTime 0.5 and fireInterval 2, the next shot
// still waits the full 2 seconds.
bool WeaponLauncher::ready(const WeaponSlot& w, const SlotState& s) const {
    if (s.reloading && !reloadDone(s)) return false;
    if (w.magazine >= 0 && s.ammo <= 0 && !reloadDone(s)) return false;
    return !s.fired || time().reached(s.lastShot + w.fireInterval);
}

int WeaponLauncher::ammoLeft(int slot) const {
    const WeaponSlot* w = slotAt(slot);
    if (!w) return 0;
    if (w->magazine < 0) return -1;
    if (static_cast<size_t>(slot) >= states_.size()) return w->magazine;
    const SlotState& s = states_[static_cast<size_t>(slot)];
    return reloadDone(s) ? w->magazine : s.ammo;
}

bool WeaponLauncher::isReloading(int slot) const {
    if (!slotAt(slot) || static_cast<size_t>(slot) >= states_.size()) return false;
    const SlotState& s = states_[static_cast<size_t>(slot)];
    return s.reloading && !reloadDone(s);
}

bool WeaponLauncher::isReady(int slot) const {
    const WeaponSlot* w = slotAt(slot);
    if (!w || !isActiveAndEnabled()) return false;
    // A slot added since states_ was last synced has no entry yet; it will start full, so it is
    // ready unless its magazine is 0.
    if (static_cast<size_t>(slot) >= states_.size()) return w->magazine != 0;
    return ready(*w, states_[static_cast<size_t>(slot)]);
}

bool WeaponLauncher::Launch(int slot) {
    return launchAt(slot, nullptr);
}

bool WeaponLauncher::launchAt(int slot, LocationDamage* target) {
    SlotState* s = state(slot);
    if (!s || !isActiveAndEnabled()) return false;
    const WeaponSlot& w = weapons[static_cast<size_t>(slot)];
    if (!ready(w, *s)) return false;
    s->fired = true;
    s->lastShot = time().time();
    if (w.kind == WeaponKind::Gun)
        fireGun(slot, w);
    else
        fireMissile(slot, w, target);
    // The ammo of an endless weapon is left alone. In a magazine of 3 the third shot takes ammo
    // from 1 to 0 and starts the reload at once, without a further call.
    if (w.magazine >= 0 && --s->ammo <= 0) {
        s->ammo = 0;
        Reload(slot);
    }
    return true;
}

void WeaponLauncher::Reload(int slot) {
    SlotState* s = state(slot);
    if (!s) return;
    const WeaponSlot& w = weapons[static_cast<size_t>(slot)];
    // state has already settled a finished reload, so reloading here means one still running,
    // whose due time must not be pushed back.
    if (w.magazine < 0 || s->reloading || s->ammo >= w.magazine) return;
    // Rounds left cannot be fired from here on: with 2 of 10 left, the slot stays blocked until
    // reloadDue and then holds 10.
    s->reloading = true;
    s->reloadDue = time().time() + w.reloadTime;
}

SceneObject& WeaponLauncher::muzzleOf(const WeaponSlot& w) const {
    return w.muzzle && !w.muzzle->destroyed() ? *w.muzzle : object();
}

void WeaponLauncher::fireGun(int slot, const WeaponSlot& w) {
    SceneObject& muzzle = muzzleOf(w);
    Vec3 origin = muzzle.position();
    Vec3 dir = muzzle.forward();
    WeaponEvent shot{WeaponEvent::Kind::Shot, slot, origin, origin + dir * w.range};
    if (auto hit = scene().physics().raycast(origin, dir, w.range, layerMask_)) {
        shot.to = hit->point;
        shot.hit = hit->object;
        if (auto* enemy = hit->object->getComponentInParent<LocationDamage>(); enemy && !enemy->isDead())
            enemy->ApplyDamage(w.damage, dir, origin, &object(), true, false);
    }
    report(shot);
}

LocationDamage* WeaponLauncher::seekTarget(const WeaponSlot& w, Vec3 origin, Vec3 forward) const {
    // Comparing cosines avoids an arc cosine per enemy: at seekAngle 30 the limit is about 0.866,
    // so a target 45 degrees off, with 0.707, is passed over.
    const float minCos = std::cos(w.seekAngle * kDeg2Rad);
    LocationDamage* best = nullptr;
    float bestDistance = w.range;
    for (LocationDamage* d : scene().findObjectsOfType<LocationDamage>()) {
        if (d->isDead() || &d->object() == &object() || d->object().isDescendantOf(object())) continue;
        Vec3 to = d->object().position() - origin;
        float dist = to.length();
        if (dist > bestDistance || dot(to.normalized(), forward) < minCos) continue;
        best = d;
        bestDistance = dist;
    }
    return best;
}

void WeaponLauncher::fireMissile(int slot, const WeaponSlot& w, LocationDamage* target) {
    SceneObject& muzzle = muzzleOf(w);
    Vec3 origin = muzzle.position();
    Quat rotation = muzzle.rotation();
    // A target handed in is used as it is, without the range and cone tests.
    if (!target) target = seekTarget(w, origin, muzzle.forward());
    HomingMissile* missile = nullptr;
    if (w.projectile) {
        SceneObject& p = scene().spawn(*w.projectile, origin, rotation);
        missile = p.getComponent<HomingMissile>();
        if (!missile) missile = &p.addComponent<HomingMissile>();
    } else {
        SceneObject& p = scene().newObject(w.name.empty() ? "missile" : w.name);
        p.setLayer(2);  // out of every default ray, its own launcher's included
        p.setPositionAndRotation(origin, rotation);
        MeshRenderer& look = p.addComponent<MeshRenderer>();
        look.size = {0.15f, 0.15f, 0.6f};
        missile = &p.addComponent<HomingMissile>();
    }
    missile->arm(w, target, layerMask_, this, slot);
    report({WeaponEvent::Kind::MissileLaunch, slot, origin, origin});
}

void WeaponLauncher::report(const WeaponEvent& e) {
    // The first event of a new frame drops the older ones; eventsThisFrame checks the same frame
    // number, so a quiet frame reads as empty.
    if (eventsFrame_ != time().frameCount()) {
        events_.clear();
        eventsFrame_ = time().frameCount();
    }
    events_.push_back(e);
}

std::span<const WeaponEvent> WeaponLauncher::eventsThisFrame() const {
    if (eventsFrame_ != time().frameCount()) return {};
    return events_;
}

}  // namespace qb
