#pragma once
// What the weapons did, made visible for a moment: a tracer along each shot, a flash at the muzzle
// of each shot and launch, a growing ball at each blast; and, from a pool of particles, sparks
// where a shot strikes, sparks and smoke flying from each blast and from each enemy as it dies, and
// a smoke trail behind each missile in flight. The marks and particles keep positions only, so they
// outlive whatever made them. Storage is kept from frame to frame: a steady fight allocates
// nothing once its busiest moment has been seen.
#include <cstddef>
#include <vector>

#include "app/window/portable/ParticlePool.h"
#include "platform/engine/Math.h"
#include "platform/kits/weapons/WeaponEvent.h"

namespace qb {

class Scene;
class SceneBatch;
class SceneObject;
class HomingMissile;
class LocationDamage;
class WeaponLauncher;

class WeaponEffects {
public:
    enum class Kind { Tracer, Flash, Blast };
    struct Mark {
        Kind kind;
        Vec3 from, to;  // a tracer's ends; a flash's or blast's centre twice
        float radius;   // a blast's full radius
        float age;      // unscaled seconds
    };
    // Unscaled seconds each kind stays: a flash a few frames, a tracer a little longer.
    static constexpr float kTracerLife = 0.1f, kFlashLife = 0.05f, kBlastLife = 0.22f;

    // Ages the marks and particles by dt, drops the spent ones, then adds this frame's events of the
    // scene's launchers with their particles, the trails of its missiles and a burst for each of its
    // enemies that died since the last update. The launchers, missiles and enemies are gathered
    // again only when the scene changes or a root object comes or goes (spawns join at the root).
    void update(const Scene& scene, float dt);
    void add(const WeaponEvent& e);
    void age(float dt);
    // The particles an event throws: sparks at a shot's strike, a burst at a blast.
    void scatter(const WeaponEvent& e);
    // Sparks, fire and smoke thrown out from a point, sized to a blast of that radius.
    void burst(Vec3 at, float radius);
    // Appends a shape for each mark and particle to the batch, after its scene's shapes.
    void addTo(SceneBatch& batch) const;

    const std::vector<Mark>& marks() const { return marks_; }
    const ParticlePool& particles() const { return particles_; }
    size_t launcherCount() const { return launchers_.size(); }

    static constexpr size_t kParticles = 2048;
    static constexpr float kTrailSpacing = 0.7f;  // units between a missile's smoke puffs

private:
    struct Trail {
        const HomingMissile* missile;
        Vec3 last;  // where the last puff went
    };
    struct Watched {
        const LocationDamage* enemy;
        bool dead;  // as last seen
    };
    static float life(Kind k);
    void gather(const Scene& scene);
    void trail(Trail& t);

    std::vector<Mark> marks_;
    ParticlePool particles_{kParticles};
    std::vector<WeaponLauncher*> launchers_;
    std::vector<Trail> trails_, oldTrails_;
    std::vector<Watched> enemies_, oldEnemies_;
    // What the launcher list was gathered from. A scene that replaces another is built while the old
    // one still stands, so two scenes in a row never share an address; destroyed objects keep theirs
    // until their scene goes, so a new last root is a new object.
    const Scene* scene_ = nullptr;
    size_t rootCount_ = 0;
    const SceneObject* lastRoot_ = nullptr;
};

}  // namespace qb
