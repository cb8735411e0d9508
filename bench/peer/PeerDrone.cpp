/*
 * Steers a drone by moving its capsule directly. Awake looks up the capsule, FixedUpdate does the
 * flying, and the sequence begun in Start fires on its own timer. The two share the player
 * pointer, and each does nothing while it is null.
 */
#include "peer/PeerDrone.h"

#include <algorithm>
#include <cmath>

#include "peer/PeerHealth.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/physics/CharacterCapsule.h"
#include "platform/engine/physics/PhysicsWorld.h"

namespace qb {

void PeerDrone::describe(TypeInfo<PeerDrone>& t) {
    t.field("player", &PeerDrone::player).optional();
    t.field("health", &PeerDrone::health).optional();
    t.field("speed", &PeerDrone::speed);
    t.field("keepDistance", &PeerDrone::keepDistance);
    t.field("hoverHeight", &PeerDrone::hoverHeight);
    t.field("firePeriod", &PeerDrone::firePeriod);
}

void PeerDrone::Awake() {
    capsule_ = object().getComponent<CharacterCapsule>();
}

void PeerDrone::Start() {
    startSequence("Fire", fire());
}

void PeerDrone::FixedUpdate() {
    if (!capsule_ || !player) return;
    const float dt = time().deltaTime();
    Vec3 o = object().position();
    Vec3 p = player->position();
    Vec3 to{p.x - o.x, 0, p.z - o.z};
    float d = to.length();
    Vec3 v;
    // Nearly above or below the player there is no direction to divide out, so just the height is
    // corrected.
    if (d > 1e-4f) {
        float gap = d - keepDistance;
        // No farther than the gap in one step, so it stops at keepDistance instead of overshooting.
        float s = std::min(speed, std::fabs(gap) / dt);
        // The sign of the gap picks the direction: at d = 5 with keepDistance 8 the gap is -3, and
        // the drone backs away.
        v = to * (std::copysign(s, gap) / d);
    }
    v.y = std::clamp((hoverHeight - o.y) / dt, -speed, speed);
    capsule_->move(v * dt);
}

Sequence PeerDrone::fire() {
    for (;;) {
        // Waiting first delays the opening shot by one period, and makes the continue below wait
        // again instead of spinning.
        co_await seconds(firePeriod);
        if (!player) continue;
        ++shots_;
        Vec3 from = object().position();
        Vec3 to = player->position() - from;
        // Starting inside its own sphere, the ray does not hit the drone itself.
        auto hit = scene().physics().raycast(from, to, to.length());
        if (hit && hit->object == player) {
            ++hits_;
            if (health) health->damage(1);
        }
    }
}

}  // namespace qb
