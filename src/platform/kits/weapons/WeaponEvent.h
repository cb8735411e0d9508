#pragma once
// What a launcher's weapons did this frame, for presentation (tracers, muzzle flashes, blasts).
// Plain records: the engine draws nothing from them.
#include "platform/engine/Math.h"

namespace qb {

class SceneObject;

struct WeaponEvent {
    enum class Kind { Shot, MissileLaunch, Explosion };
    Kind kind = Kind::Shot;
    int slot = 0;
    // Shot: muzzle to where the ray stopped. Launch: muzzle to muzzle. Explosion: the blast centre twice.
    Vec3 from;
    Vec3 to;
    // Shot: what the ray hit, if anything. Valid for the frame it is reported in.
    SceneObject* hit = nullptr;
    float radius = 0;  // explosion only
};

}  // namespace qb
