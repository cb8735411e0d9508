/*
 * Turns the weapon events of a scene's launchers, the flight of its missiles and the deaths of its
 * enemies into short-lived marks and particles. A frame runs in two steps: update() ages what
 * exists and takes in what is new, then addTo() hands the result to a SceneBatch without changing
 * any of it. Marks are plain shapes drawn from their age alone, while smoke, sparks and glow live
 * in the particle pool. The lists of launchers, missiles and enemies are kept between frames and
 * searched for again when the scene or its roots change.
 */
#include "app/window/portable/WeaponEffects.h"

#include <algorithm>

#include "app/window/portable/SceneBatch.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/render/Mat4.h"
#include "platform/kits/enemy/LocationDamage.h"
#include "platform/kits/weapons/HomingMissile.h"
#include "platform/kits/weapons/WeaponLauncher.h"

namespace qb {

namespace {
// Full sizes, as SceneBatch takes them. add() stores the two flash sizes halved, as a radius, and
// addTo() doubles them back: 0.45 becomes 0.225, then 0.45 again.
constexpr float kTracerWidth = 0.12f, kFlashSize = 0.45f, kMissileFlashSize = 0.7f;
constexpr Color kTracer{1.0f, 0.9f, 0.25f, 1}, kFlash{1.0f, 0.95f, 0.6f, 1};
constexpr Color kBlastHot{1.0f, 0.6f, 0.15f, 1}, kBlastCool{0.6f, 0.15f, 0.03f, 1};
constexpr Color kSparkHot{1.0f, 0.95f, 0.55f, 1}, kSparkCool{1.0f, 0.35f, 0.05f, 1};
constexpr Color kFireHot{1.0f, 0.75f, 0.2f, 1}, kFireCool{0.55f, 0.12f, 0.02f, 1};
// Both smoke colours end at alpha 0, so a puff has faded out by the time its life is over.
constexpr Color kSmokeDark{0.18f, 0.17f, 0.16f, 0.7f}, kSmokeGone{0.45f, 0.44f, 0.43f, 0};
constexpr Color kTrailFresh{0.92f, 0.92f, 0.9f, 0.55f}, kTrailGone{0.75f, 0.75f, 0.75f, 0};
constexpr float kGravity = 9.81f;
// An enemy's own blast: it dies in one, whatever its weapons do.
constexpr float kDeathBlastRadius = 2.2f;
// Farther than a missile flies in a frame: it was set down there.
constexpr float kTrailJump = 50;
}  // namespace

// addTo() divides by this and age() removes marks by it, so a new Kind needs a case here: the 0
// below would drop its marks at the next ageing.
float WeaponEffects::life(Kind k) {
    switch (k) {
        case Kind::Tracer:
            return kTracerLife;
        case Kind::Flash:
            return kFlashLife;
        case Kind::Blast:
            return kBlastLife;
    }
    return 0;
}

// Ageing comes before the new events are read, so a mark made this frame is first drawn at age 0
// and a short flash does not lose a whole frame of its life.
void WeaponEffects::update(const Scene& scene, float dt) {
    // Emptied before gather(), which would otherwise look for the new scene's objects among the
    // old scene's entries.
    if (&scene != scene_) {
        marks_.clear();
        particles_.clear();
        trails_.clear();
        enemies_.clear();
    }
    const auto& roots = scene.roots();
    const SceneObject* last = roots.empty() ? nullptr : roots.back();
    // The count alone is not enough: with five roots, one removed and another appended still makes
    // five, but the last one differs.
    if (&scene != scene_ || roots.size() != rootCount_ || last != lastRoot_) gather(scene);
    age(dt);
    particles_.update(dt);
    for (const WeaponLauncher* l : launchers_)
        for (const WeaponEvent& e : l->eventsThisFrame()) {
            add(e);
            scatter(e);
        }
    for (Trail& t : trails_) trail(t);
    for (Watched& w : enemies_) {
        // The flag makes a death burst once, though isDead() stays true on later frames. An enemy
        // already destroyed is passed over before its state is asked for.
        if (w.dead || w.enemy->object().destroyed() || !w.enemy->isDead()) continue;
        w.dead = true;
        burst(w.enemy->object().position(), kDeathBlastRadius);
    }
}

// Records the scene, root count and last root that update() compares against, then rebuilds the
// three lists from a search of the scene.
void WeaponEffects::gather(const Scene& scene) {
    scene_ = &scene;
    rootCount_ = scene.roots().size();
    lastRoot_ = scene.roots().empty() ? nullptr : scene.roots().back();
    // Inactive ones too: the wolf's turret is off until its level starts.
    launchers_ = scene.findObjectsOfType<WeaponLauncher>(true);
    // What was already followed keeps its state: a trail goes on from its last puff, and a death
    // seen before is not burst again.
    std::swap(trails_, oldTrails_);
    // After the swap this holds the list from the gathering before, which is no longer needed;
    // clearing it keeps its storage for the refill.
    trails_.clear();
    for (const HomingMissile* m : scene.findObjectsOfType<HomingMissile>()) {
        auto old = std::find_if(oldTrails_.begin(), oldTrails_.end(),
                                [m](const Trail& t) { return t.missile == m; });
        // A missile not followed before starts at its own position, so its first step has no
        // length and leaves no smoke between the world's origin and it.
        trails_.push_back({m, old != oldTrails_.end() ? old->last : m->object().position()});
    }
    std::swap(enemies_, oldEnemies_);
    enemies_.clear();
    for (const LocationDamage* d : scene.findObjectsOfType<LocationDamage>(true)) {
        auto old = std::find_if(oldEnemies_.begin(), oldEnemies_.end(),
                                [d](const Watched& w) { return w.enemy == d; });
        // An enemy first met already dead is entered as dead and so gets no burst.
        enemies_.push_back({d, old != oldEnemies_.end() ? old->dead : d->isDead()});
    }
}

// Lays smoke at even distances along the missile's path, whatever the frame rate, by carrying the
// part of a step too short for a puff over to the next frame.
void WeaponEffects::trail(Trail& t) {
    const SceneObject& o = t.missile->object();
    if (o.destroyed() || !o.activeInHierarchy() || t.missile->exploded()) return;
    const Vec3 now = o.position();
    const Vec3 d = now - t.last;
    const float length = d.length();
    if (length > kTrailJump) {
        t.last = now;
        return;
    }
    // A step of 2.5 spacings gives two puffs, at 1 and 2 spacings from the last one. A missile at
    // rest gives 0, so the divisions by length below are not reached.
    const int puffs = static_cast<int>(length / kTrailSpacing);
    for (int i = 1; i <= puffs; ++i) {
        Particle p;
        p.kind = Particle::Kind::Smoke;
        p.position = t.last + d * (static_cast<float>(i) * kTrailSpacing / length);
        p.velocity = particles_.randomInBall() * 0.4f + Vec3::up() * 0.3f;
        p.life = 0.7f + 0.4f * particles_.random();
        p.startSize = 0.25f;
        p.endSize = 0.8f + 0.3f * particles_.random();
        p.startColor = kTrailFresh;
        p.endColor = kTrailGone;
        p.drag = 1;
        particles_.emit(p);
    }
    // Moves on to the last puff, not to the missile: in the example above the remaining half
    // spacing counts toward the next frame's step.
    if (puffs > 0) t.last = t.last + d * (static_cast<float>(puffs) * kTrailSpacing / length);
}

// The particle side of an event; add() makes the marks for the same event, and update() calls
// both.
void WeaponEffects::scatter(const WeaponEvent& e) {
    switch (e.kind) {
        case WeaponEvent::Kind::Shot: {
            // A hot puff at the muzzle over the flash, as the flash itself is gone in a few frames.
            Particle fire;
            fire.kind = Particle::Kind::Glow;
            // It blooms just ahead of the muzzle, where the barrel and its housing do not hide it.
            const Vec3 along = (e.to - e.from).normalized();
            // 0.45 × 1.2 puts it 0.54 ahead of the muzzle.
            fire.position = e.from + along * (kFlashSize * 1.2f);
            fire.velocity = along * 3.0f;
            fire.life = 0.07f;
            fire.startSize = kFlashSize * 2.0f;
            fire.endSize = kFlashSize * 0.5f;
            fire.startColor = kFlash;
            fire.endColor = kFireHot;
            particles_.emit(fire);
            // Sparks need a surface, so a shot that met nothing ends with its muzzle fire.
            if (!e.hit) break;
            const Vec3 back = (e.from - e.to).normalized();
            for (int i = 0; i < 4; ++i) {
                Particle p;
                p.kind = Particle::Kind::Spark;
                p.position = e.to;
                // Thrown back toward the shooter, off the surface struck, with a random spread
                // around that direction.
                p.velocity = (back + particles_.randomInBall() * 0.9f) * (4 + 4 * particles_.random());
                p.life = 0.15f + 0.15f * particles_.random();
                p.startColor = kSparkHot;
                p.endColor = kSparkCool;
                p.startSize = 0.8f;
                p.endSize = 0.5f;
                p.gravity = kGravity;
                particles_.emit(p);
            }
            break;
        }
        case WeaponEvent::Kind::MissileLaunch:
            for (int i = 0; i < 3; ++i) {
                Particle p;
                p.kind = Particle::Kind::Smoke;
                p.position = e.from;
                p.velocity = particles_.randomInBall() * 1.5f;
                p.life = 0.6f + 0.4f * particles_.random();
                p.startSize = 0.3f;
                p.endSize = 1.2f;
                p.startColor = kTrailFresh;
                p.endColor = kTrailGone;
                p.drag = 2;
                particles_.emit(p);
            }
            break;
        case WeaponEvent::Kind::Explosion:
            // The same floor of 0.5 as in add(), so the particles and the blast sphere agree on
            // the size of a small explosion.
            burst(e.from, std::max(e.radius, 0.5f));
            break;
    }
}

// Shared by explosions and enemy deaths, and emits 48 particles: one flash, 28 sparks, 10
// fireballs and 9 smoke puffs. Sizes and most speeds grow with the radius, while lifetimes do not.
// A death gets these alone, as the Blast mark comes from add().
void WeaponEffects::burst(Vec3 at, float radius) {
    ParticlePool& pool = particles_;
    Particle flash;
    flash.kind = Particle::Kind::Glow;
    flash.position = at;
    flash.life = 0.08f;
    flash.startSize = radius * 1.1f;
    flash.endSize = radius * 0.6f;
    flash.startColor = kFlash;
    flash.endColor = kFireHot;
    pool.emit(flash);
    for (int i = 0; i < 28; ++i) {
        Particle p;
        p.kind = Particle::Kind::Spark;
        p.position = at;
        // Normalizing leaves just a direction, so the outward speed depends on the radius and one
        // random factor: a death blast of 2.2 starts from 2.2 × 3 = 6.6 before the random part.
        p.velocity =
            pool.randomInBall().normalized() * (radius * (3 + 4 * pool.random())) + Vec3::up() * 2.0f;
        p.life = 0.5f + 0.6f * pool.random();
        p.startSize = 1.6f;
        p.endSize = 0.6f;
        p.startColor = kSparkHot;
        p.endColor = kSparkCool;
        p.gravity = kGravity;
        p.drag = 0.8f;
        pool.emit(p);
    }
    // Balls of fire bulging out of the blast's core give it a boiling surface instead of one flat disc.
    for (int i = 0; i < 10; ++i) {
        Particle p;
        p.kind = Particle::Kind::Glow;
        const Vec3 out = pool.randomInBall().normalized();
        p.position = at + out * (radius * (0.55f + 0.35f * pool.random()));
        p.velocity = out * (radius * 1.2f) + Vec3::up() * 1.0f;
        p.life = 0.3f + 0.3f * pool.random();
        p.startSize = radius * (0.45f + 0.35f * pool.random());
        p.endSize = radius * 0.15f;
        p.startColor = lerp(kFireHot, kSparkHot, pool.random());
        p.endColor = kFireCool;
        p.drag = 3;
        pool.emit(p);
    }
    for (int i = 0; i < 9; ++i) {
        Particle p;
        p.kind = Particle::Kind::Smoke;
        // Not normalized here, so the smoke fills the core instead of forming a shell around it.
        p.position = at + pool.randomInBall() * (radius * 0.4f);
        p.velocity = pool.randomInBall() * (radius * 1.2f) + Vec3::up() * (1.2f + pool.random());
        p.life = 1.4f + 1.2f * pool.random();
        p.startSize = radius * 0.45f;
        p.endSize = radius * (1.1f + 0.5f * pool.random());
        p.startColor = kSmokeDark;
        p.endColor = kSmokeGone;
        p.drag = 1.5f;
        pool.emit(p);
    }
}

// A mark's fields are its kind, start, end, radius and age. Flashes and blasts stay at one point,
// so both ends are the same, and a tracer takes its width from a constant, so its radius is 0.
void WeaponEffects::add(const WeaponEvent& e) {
    switch (e.kind) {
        case WeaponEvent::Kind::Shot:
            marks_.push_back({Kind::Tracer, e.from, e.to, 0, 0});
            marks_.push_back({Kind::Flash, e.from, e.from, kFlashSize * 0.5f, 0});
            break;
        case WeaponEvent::Kind::MissileLaunch:
            marks_.push_back({Kind::Flash, e.from, e.from, kMissileFlashSize * 0.5f, 0});
            break;
        case WeaponEvent::Kind::Explosion:
            marks_.push_back({Kind::Blast, e.from, e.from, std::max(e.radius, 0.5f), 0});
            break;
    }
}

void WeaponEffects::age(float dt) {
    for (Mark& m : marks_) m.age += dt;
    // Removing at exactly the full life keeps the fraction t in addTo() below 1.
    std::erase_if(marks_, [](const Mark& m) { return m.age >= life(m.kind); });
}

// Call it after the batch's build(), which empties the lists this adds to.
void WeaponEffects::addTo(SceneBatch& batch) const {
    particles_.addTo(batch);
    for (const Mark& m : marks_) {
        const float t = m.age / life(m.kind);
        switch (m.kind) {
            case Kind::Tracer: {
                // The streak draws in toward where the shot went, as a round flying off would.
                const Vec3 from = lerp(m.from, m.to, t * 0.5f);
                const Vec3 d = m.to - from;
                const float length = d.length();
                // A shot of no length has no direction to turn the box to, and dividing by its
                // length would fail.
                if (length < 1e-4f) break;
                // The box is centred on what is left of the streak, its z axis along it. A 20 unit
                // shot halfway through its life starts 5 units along, so the box is 15 long and
                // centred at 12.5.
                const Mat4 w = Mat4::trs((from + m.to) * 0.5f, Quat::lookRotation(d / length), Vec3::one());
                batch.add(MeshRenderer::Shape::Box, w, {kTracerWidth, kTracerWidth, length}, kTracer);
                break;
            }
            case Kind::Flash: {
                const float size = m.radius * 2;
                batch.add(MeshRenderer::Shape::Sphere, Mat4::translation(m.from), {size, size, size}, kFlash);
                break;
            }
            case Kind::Blast: {
                // Swells quickly to full size, cooling from yellow to red as it goes.
                const float size = m.radius * 2 * (0.3f + 0.7f * std::min(t * 2, 1.0f));
                // The size reaches full at half the life and then holds, while the colour goes on
                // cooling to the end. A radius of 2 is drawn 1.2 across at the start, 2.6 at a
                // quarter and 4 from halfway on.
                batch.add(MeshRenderer::Shape::Sphere, Mat4::translation(m.from), {size, size, size},
                          lerp(kBlastHot, kBlastCool, t));
                break;
            }
        }
    }
}

}  // namespace qb
