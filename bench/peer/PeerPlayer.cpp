#include "peer/PeerPlayer.h"

#include <cmath>

#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/physics/CharacterCapsule.h"

namespace qb {

void PeerPlayer::describe(TypeInfo<PeerPlayer>& t) {
    t.field("ringRadius", &PeerPlayer::ringRadius);
    t.field("speed", &PeerPlayer::speed);
    t.field("gravity", &PeerPlayer::gravity);
}

void PeerPlayer::Awake() {
    capsule_ = object().getComponent<CharacterCapsule>();
}

void PeerPlayer::FixedUpdate() {
    if (!capsule_) return;
    const float dt = time().deltaTime();
    angle_ += speed / ringRadius * dt;
    Vec3 o = object().position();
    // Toward the point on the circle it should be at by now, at no more than twice its speed.
    Vec3 h{(ringRadius * std::cos(angle_) - o.x) / dt, 0, (ringRadius * std::sin(angle_) - o.z) / dt};
    if (h.length() > 2 * speed) h = h.normalized() * (2 * speed);
    velocity_ = {h.x, velocity_.y - gravity * dt, h.z};
    capsule_->move(velocity_ * dt);
    // Standing on the ground takes the fall out, as a floor would.
    if (capsule_->isGrounded() && velocity_.y < 0) velocity_.y = 0;
}

}  // namespace qb
