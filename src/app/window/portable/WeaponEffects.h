#pragma once
// What the weapons did, made visible for a moment: a tracer along each shot, a flash at the muzzle
// of each shot and launch, a growing ball at each blast. The marks keep positions only, so they
// outlive whatever fired them. Storage is kept from frame to frame: a steady fight allocates
// nothing once its busiest moment has been seen.
#include <cstddef>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/kits/weapons/WeaponEvent.h"

namespace qb {

class Scene;
class SceneBatch;
class SceneObject;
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
    // Unscaled seconds each kind stays: a flash one or two frames, a tracer a little longer.
    static constexpr float kTracerLife = 0.08f, kFlashLife = 0.03f, kBlastLife = 0.4f;

    // Ages the marks by dt, drops the spent ones, then adds this frame's events of the scene's
    // launchers. The launchers are gathered again only when the scene changes or a root object
    // comes or goes (spawned fighters join at the root).
    void update(const Scene& scene, float dt);
    void add(const WeaponEvent& e);
    void age(float dt);
    // Appends a shape for each mark to the batch, after its scene's shapes.
    void addTo(SceneBatch& batch) const;

    const std::vector<Mark>& marks() const { return marks_; }
    size_t launcherCount() const { return launchers_.size(); }

private:
    static float life(Kind k);
    void gather(const Scene& scene);

    std::vector<Mark> marks_;
    std::vector<WeaponLauncher*> launchers_;
    // What the launcher list was gathered from. A scene that replaces another is built while the old
    // one still stands, so two scenes in a row never share an address; destroyed objects keep theirs
    // until their scene goes, so a new last root is a new object.
    const Scene* scene_ = nullptr;
    size_t rootCount_ = 0;
    const SceneObject* lastRoot_ = nullptr;
};

}  // namespace qb
