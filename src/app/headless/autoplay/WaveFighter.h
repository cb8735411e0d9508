#pragma once
// How the autoplay bot fights a wave of drones with the wolf's controls. On foot it turns to face
// the drone it has picked and enters the turret stance; a drone within reach of the jaws gets a bite
// instead. In the stance it steers the gun onto the drone with the aiming stick, holds the fire
// button and fires a missile whenever the gun points close enough for the missile to take the drone
// as its target. A drone outside the gun's swing sends the wolf back on foot to turn toward it.
#include <span>

namespace qb {

class BotControls;
class LocationDamage;
class SceneObject;

class WaveFighter {
public:
    WaveFighter(BotControls& controls, const SceneObject& wolf, const SceneObject& gun)
        : controls_(controls), wolf_(wolf), gun_(gun) {}

    // One frame of the fight against `enemies` (the dead among them are passed over); `now` in game
    // seconds.
    void step(std::span<LocationDamage* const> enemies, double now);
    // Leaves the turret stance, if in it; true once the wolf is on foot with its walking controls.
    bool standDown();

private:
    LocationDamage* pickOnFoot(std::span<LocationDamage* const> enemies) const;
    LocationDamage* pickInTurret(std::span<LocationDamage* const> enemies) const;
    bool inSwing(const LocationDamage& d) const;
    void fightOnFoot(const LocationDamage& target);
    void fightInTurret(const LocationDamage& target, double now);

    BotControls& controls_;
    const SceneObject& wolf_;
    const SceneObject& gun_;
    LocationDamage* target_ = nullptr;
    double nextMissile_ = 0;
    bool backingOff_ = false;
};

}  // namespace qb
