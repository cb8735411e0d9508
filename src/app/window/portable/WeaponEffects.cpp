/*
 * Turns weapon events into short-lived marks, and the marks into unlit shapes. update refreshes
 * the launcher list when needed, ages the marks and then adds the new events; addTo later reads
 * marks_ without changing it. Call addTo after the batch's build, which empties the lists it
 * appends to.
 */
#include "app/window/portable/WeaponEffects.h"

#include <algorithm>

#include "app/window/portable/SceneBatch.h"
#include "platform/engine/Scene.h"
#include "platform/engine/render/Mat4.h"
#include "platform/kits/weapons/WeaponLauncher.h"

namespace qb {

namespace {
constexpr float kTracerWidth = 0.05f, kFlashSize = 0.35f, kMissileFlashSize = 0.6f;
constexpr Color kTracer{1.0f, 0.9f, 0.25f, 1}, kFlash{1.0f, 0.95f, 0.6f, 1};
constexpr Color kBlastHot{1.0f, 0.85f, 0.3f, 1}, kBlastCool{0.85f, 0.25f, 0.05f, 1};
}  // namespace

float WeaponEffects::life(Kind k) {
    switch (k) {
        case Kind::Tracer:
            return kTracerLife;
        case Kind::Flash:
            return kFlashLife;
        case Kind::Blast:
            return kBlastLife;
    }
    // Only a value outside the enum gets here, and a life of 0 makes age drop such a mark at once.
    return 0;
}

void WeaponEffects::update(const Scene& scene, float dt) {
    // This has to run before gather, which overwrites scene_ and would hide the change.
    if (&scene != scene_) marks_.clear();
    const auto& roots = scene.roots();
    const SceneObject* last = roots.empty() ? nullptr : roots.back();
    if (&scene != scene_ || roots.size() != rootCount_ || last != lastRoot_) gather(scene);
    // Ageing comes before adding, so a new mark starts at 0 and survives until the next update
    // even when dt is longer than a flash's 0.03 seconds.
    age(dt);
    for (const WeaponLauncher* l : launchers_)
        for (const WeaponEvent& e : l->eventsThisFrame()) add(e);
}

void WeaponEffects::gather(const Scene& scene) {
    scene_ = &scene;
    rootCount_ = scene.roots().size();
    lastRoot_ = scene.roots().empty() ? nullptr : scene.roots().back();
    // Inactive ones too: the wolf's turret is off until its level starts.
    launchers_ = scene.findObjectsOfType<WeaponLauncher>(true);
}

void WeaponEffects::add(const WeaponEvent& e) {
    switch (e.kind) {
        case WeaponEvent::Kind::Shot:
            marks_.push_back({Kind::Tracer, e.from, e.to, 0, 0});
            // The size is halved because addTo doubles the radius again.
            marks_.push_back({Kind::Flash, e.from, e.from, kFlashSize * 0.5f, 0});
            break;
        case WeaponEvent::Kind::MissileLaunch:
            marks_.push_back({Kind::Flash, e.from, e.from, kMissileFlashSize * 0.5f, 0});
            break;
        case WeaponEvent::Kind::Explosion:
            // The floor keeps the ball of a tiny blast one unit across at full size.
            marks_.push_back({Kind::Blast, e.from, e.from, std::max(e.radius, 0.5f), 0});
            break;
    }
}

void WeaponEffects::age(float dt) {
    for (Mark& m : marks_) m.age += dt;
    std::erase_if(marks_, [](const Mark& m) { return m.age >= life(m.kind); });
}

void WeaponEffects::addTo(SceneBatch& batch) const {
    for (const Mark& m : marks_) {
        const float t = m.age / life(m.kind);
        switch (m.kind) {
            case Kind::Tracer: {
                const Vec3 d = m.to - m.from;
                const float length = d.length();
                // A shot of no length has no direction to divide out. The break leaves only the
                // switch, so the loop goes on with the next mark.
                if (length < 1e-4f) break;
                const Mat4 w = Mat4::trs((m.from + m.to) * 0.5f, Quat::lookRotation(d / length), Vec3::one());
                // The box is long in z, the axis lookRotation turns along the shot, and centred
                // halfway, so it reaches from one end to the other.
                batch.add(MeshRenderer::Shape::Box, w, {kTracerWidth, kTracerWidth, length}, kTracer);
                break;
            }
            case Kind::Flash: {
                const float size = m.radius * 2;
                batch.add(MeshRenderer::Shape::Sphere, Mat4::translation(m.from), {size, size, size}, kFlash);
                break;
            }
            // At 0.1 of its 0.4 seconds t is 0.25, so the ball has 0.3 + 0.7 * 0.5 = 0.65 of its
            // full width; from t = 0.5 on it is full.
            case Kind::Blast: {
                // Swells quickly to full size, cooling from yellow to red as it goes.
                const float size = m.radius * 2 * (0.3f + 0.7f * std::min(t * 2, 1.0f));
                batch.add(MeshRenderer::Shape::Sphere, Mat4::translation(m.from), {size, size, size},
                          lerp(kBlastHot, kBlastCool, t));
                break;
            }
        }
    }
}

}  // namespace qb
