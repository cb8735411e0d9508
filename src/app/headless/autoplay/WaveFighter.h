#pragma once
// How the autoplay bot fights a wave of drones with the wolf's controls. On foot it turns to face
// the drone it has picked and enters the turret stance; a drone within reach of the jaws gets a bite
// instead. In the stance it steers the gun onto the drone with the aiming stick, holds the fire
// button and fires a missile whenever the gun points close enough for the missile to take the drone
// as its target. A drone outside the gun's swing sends the wolf back on foot to turn toward it.
//
// Some drones the gun cannot reach from where the wolf stands: one too steep above, one the guns
// stop hurting (a roof's edge or a wall in the way), one too far off. The fighter then asks for a
// walk (need()), which the bot plans and walks, and calls moved() when it is over.
#include <span>

namespace qb {

class BotControls;
class LocationDamage;
class SceneObject;

class WaveFighter {
public:
    enum class Need { Nothing, NewAngle, Closer };

    WaveFighter(BotControls& controls, const SceneObject& wolf, const SceneObject& gun)
        : controls_(controls), wolf_(wolf), gun_(gun) {}

    // One frame of the fight against `enemies` (the dead among them are passed over), while no walk
    // is asked for; `now` in game seconds.
    void step(std::span<LocationDamage* const> enemies, double now);
    // Leaves the turret stance, if in it; true once the wolf is on foot with its walking controls.
    bool standDown();

    Need need() const { return need_; }
    // The drone the fight is about, or none.
    const LocationDamage* target() const { return target_; }
    // The walk asked for is over; `found` false when there was nowhere to walk, and the fight then
    // carries on from where the wolf stands for a while.
    void moved(bool found, double now);

private:
    LocationDamage* pickOnFoot(std::span<LocationDamage* const> enemies) const;
    LocationDamage* pickInTurret(std::span<LocationDamage* const> enemies) const;
    bool inSwing(const LocationDamage& d) const;
    void fightOnFoot(const LocationDamage& target, double now);
    void fightInTurret(const LocationDamage& target, double now);

    BotControls& controls_;
    const SceneObject& wolf_;
    const SceneObject& gun_;
    LocationDamage* target_ = nullptr;
    Need need_ = Need::Nothing;
    double nextMissile_ = 0;
    // Until then no walk is asked for (there was nowhere to go).
    double restUntil_ = 0;
    // The drone last aimed at, the hit points it had when last hurt, and when that was.
    const LocationDamage* harmed_ = nullptr;
    float harmedTo_ = 0;
    double lastHarm_ = 0;
    bool wasInTurret_ = false;
};

}  // namespace qb
