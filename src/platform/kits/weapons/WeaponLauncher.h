#pragma once
// The weapon launcher kit's controller: an authored list of weapon slots, each keeping its own fire
// interval, magazine and reload, fired by index. Guns are hit-scan rays along the muzzle's forward
// axis; missiles are HomingMissile projectiles. Whatever is asked of a slot that is not there, not
// ready or empty does nothing, so callers may ask every frame and the launcher sets the rate.
//
// Intervals and reloads count scaled time: at time scale 0 no slot becomes ready again. Rays and
// blasts leave out the ignored layers (the player's own), so the shooter never hits itself.
#include <cstdint>
#include <span>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/TypeInfo.h"
#include "platform/kits/weapons/WeaponEvent.h"
#include "platform/kits/weapons/WeaponSlot.h"

namespace qb {

class LocationDamage;

class WeaponLauncher : public Component {
public:
    static void describe(TypeInfo<WeaponLauncher>& t);

    std::vector<WeaponSlot> weapons;
    std::vector<int> ignoreLayers = {2};

    // Fires the slot if it is ready; true when it fired. A missile takes the nearest live enemy
    // within its seek cone and range as its target, or the one given.
    bool Launch(int slot);
    bool launchAt(int slot, LocationDamage* target);
    // Starts a reload of a magazine that is not full; a reload under way carries on.
    void Reload(int slot);

    // Per slot; a slot that is not there reads as empty and not ready.
    int ammoLeft(int slot) const;  // -1 for a weapon that never runs out
    bool isReloading(int slot) const;
    bool isReady(int slot) const;

    uint32_t layerMask() const { return layerMask_; }
    // This frame's shots, launches and blasts, in order.
    std::span<const WeaponEvent> eventsThisFrame() const;
    // Missiles report their blasts here.
    void report(const WeaponEvent& e);

    void Awake() override;

private:
    struct SlotState {
        int ammo = 0;
        double lastShot = 0;
        bool fired = false;  // lastShot holds a shot
        bool reloading = false;
        double reloadDue = 0;
    };

    void syncStates();
    // The slot's state with a finished reload settled; nullptr when there is no such slot.
    SlotState* state(int slot);
    const WeaponSlot* slotAt(int slot) const;
    bool ready(const WeaponSlot& w, const SlotState& s) const;
    bool reloadDone(const SlotState& s) const;
    SceneObject& muzzleOf(const WeaponSlot& w) const;
    void fireGun(int slot, const WeaponSlot& w);
    void fireMissile(int slot, const WeaponSlot& w, LocationDamage* target);
    LocationDamage* seekTarget(const WeaponSlot& w, Vec3 origin, Vec3 forward) const;

    std::vector<SlotState> states_;
    uint32_t layerMask_ = 0;
    std::vector<WeaponEvent> events_;
    int64_t eventsFrame_ = -1;
};

}  // namespace qb
