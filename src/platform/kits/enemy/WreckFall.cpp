/*
 * Polls the enemy above it in the hierarchy and, once that is dead, moves its own object down
 * frame by frame. Start gathers the enemy, renderers and lights. The first falling frame darkens
 * the model and fixes the floor and spin axis that later frames use; landing ends the work for
 * good.
 */
#include "platform/kits/enemy/WreckFall.h"

#include <limits>

#include "platform/engine/Scene.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/animation/Pulse.h"
#include "platform/engine/physics/PhysicsWorld.h"
#include "platform/engine/render/MeshRenderer.h"
#include "platform/kits/enemy/LocationDamage.h"

namespace qb {

void WreckFall::describe(TypeInfo<WreckFall>& t) {
    t.field("tumble", &WreckFall::tumble);
    t.field("restHeight", &WreckFall::restHeight);
    t.field("charred", &WreckFall::charred);
}

void WreckFall::Start() {
    // Starts at the parent, and the nearest match wins; with none, Update does nothing.
    for (SceneObject* o = object().parent(); o && !enemy_; o = o->parent())
        enemy_ = o->getComponent<LocationDamage>();
    object().getComponentsInChildren<MeshRenderer>(meshes_, true);
    object().getComponentsInChildren<Pulse>(lights_, true);
}

void WreckFall::wreck() {
    for (Pulse* p : lights_) p->setEnabled(false);
    for (MeshRenderer* m : meshes_) {
        m->color = {m->color.r * charred, m->color.g * charred, m->color.b * charred, m->color.a};
        m->emissive = false;
    }
}

void WreckFall::Update() {
    if (!enemy_ || landed_ || !enemy_->isDead()) return;
    const float dt = time().deltaTime();
    SceneObject& model = object();
    if (!falling_) {
        falling_ = true;
        wreck();
        const Vec3 from = model.position();
        // The enemy's own colliders are off by now or hold the ray's start, which a ray ignores.
        const auto ground = scene().physics().raycast(from, -Vec3::up());
        // Measured once, so ground that moves later is not followed. With nothing below, the model
        // rests at restHeight over world height 0.
        floor_ = (ground ? ground->point.y : 0.0f) + restHeight;
        spinAxis_ = Vec3{1, 0, 0.6f}.normalized();
    }
    speed_ += PhysicsWorld::gravity().length() * dt;
    Vec3 p = model.position();
    p.y -= speed_ * dt;
    // Clamped, so a long frame cannot sink the model; the turn below still runs in the landing
    // frame.
    if (p.y <= floor_) {
        p.y = floor_;
        landed_ = true;
    }
    model.setPosition(p);
    model.setLocalRotation(model.localRotation() * Quat::angleAxis(tumble * dt, spinAxis_));
}

}  // namespace qb
