#pragma once
// A loaded scene: its objects, the walk of their components through the frame, its timed sequences.
//
// Loading creates every object first, then activate() runs Awake and OnEnable for each active one
// in file order; Start runs before a component's first step. Spawns join the walk from the next
// step; destruction waits for the end of the frame, so no callback invalidates the walk it runs in.
// Destroyed objects stay allocated, flagged destroyed(), until the scene unloads.
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Scheduler.h"

namespace qb {

class Engine;
class PhysicsWorld;
struct SceneTemplate;

class Scene {
public:
    Scene(Engine& engine, std::string name);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    Engine& engine() const { return engine_; }
    const std::string& name() const { return name_; }
    Scheduler& scheduler() { return scheduler_; }
    bool activated() const { return activated_; }
    // The scene's physics, made on first use; existingPhysics() is null until then.
    PhysicsWorld& physics();
    PhysicsWorld* existingPhysics() const { return physics_.get(); }

    // A bare object for loaders and scene set-up: it stays inactive until activate() or spawn()
    // settles it, so its components wake only once all their fields are in.
    SceneObject& createObject(std::string name, SceneObject* parent = nullptr);
    // An object made by game code in a running scene: active at once; components added to it
    // wake as they are added.
    SceneObject& newObject(std::string name, SceneObject* parent = nullptr);
    const std::vector<SceneObject*>& roots() const { return roots_; }
    // A path of names from the root ("Canvas/pausePannel"), else the one object of that name.
    // Returns nullptr when absent or when a bare name is not unique.
    SceneObject* find(std::string_view nameOrPath) const;
    // Every live object of that name, in creation order.
    std::vector<SceneObject*> findAllNamed(std::string_view name) const;

    // The one component of type T on an active object, or nullptr.
    template <class T>
    T* findObjectOfType() const {
        for (Component* c : walk_)
            if (c && c->object().activeInHierarchy())
                if (auto* t = dynamic_cast<T*>(c)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> findObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        for (Component* c : walk_)
            if (c && (includeInactive || c->object().activeInHierarchy()))
                if (auto* t = dynamic_cast<T*>(c)) out.push_back(t);
        return out;
    }

    // A copy of a template, placed in world space; it is active and awake at once.
    SceneObject& spawn(const SceneTemplate& tmpl, Vec3 position, Quat rotation,
                       SceneObject* parent = nullptr);
    // A copy made only to show something of another object (a marker's interface image), at its
    // parent's origin. Left out of the trace, whose spawn lines follow what is played.
    SceneObject& spawnPresentation(const SceneTemplate& tmpl, SceneObject* parent);
    // Destroyed at the end of this frame, or after that many scaled seconds.
    void destroy(SceneObject& obj, float delaySeconds = 0);

    // Runs Awake / OnEnable for every object active in the hierarchy.
    void activate();

    // Frame steps, called by the engine in frame order.
    void startPending();
    void fixedUpdate();
    void update();
    void lateUpdate();
    void endFrame();

    // Engine-internal: components join and leave the walk; waking runs Awake and OnEnable where due.
    void enlist(Component& c);
    void wake(SceneObject& obj);
    void wake(Component& c);
    // Engine-internal: an object holding colliders that stay put unless it moves has moved; physics
    // takes the news once per step.
    void noteStillMoved() { stillMoved_ = true; }
    bool takeStillMoved() { return std::exchange(stillMoved_, false); }

private:
    friend class Component;
    friend class SceneObject;
    // A scratch list of the objects an active change reached. A callback may change more, so there
    // is one per nesting level; they are kept, so showing and hiding things in a steady frame
    // allocates nothing.
    struct ChangeList {
        explicit ChangeList(Scene& scene);
        ~ChangeList() { --scene.changeDepth_; }
        ChangeList(const ChangeList&) = delete;
        ChangeList& operator=(const ChangeList&) = delete;
        Scene& scene;
        std::vector<SceneObject*>& list;
    };
    void destroyNow(SceneObject& obj);
    template <class Step>
    static void walkStep(const std::vector<Component*>& walk, Step step);
    void teardown();

    Engine& engine_;
    std::string name_;
    // Before objects_, so it outlives the colliders that leave it as the scene tears down.
    std::unique_ptr<PhysicsWorld> physics_;
    std::vector<std::unique_ptr<SceneObject>> objects_;
    // After objects_, so coroutine frames go before the components they belong to.
    Scheduler scheduler_;
    std::vector<SceneObject*> roots_;
    std::vector<Component*> walk_;  // every component, in creation order
    // The walks of each step: only components whose type has that step, and those yet to start.
    std::vector<Component*> fixedWalk_, updateWalk_, lateWalk_, unstarted_;
    bool walkHasHoles_ = false;
    int liveUnstarted_ = 0;  // live components whose Start is still due
    std::vector<std::unique_ptr<std::vector<SceneObject*>>> changeLists_;
    size_t changeDepth_ = 0;
    struct PendingDestroy {
        SceneObject* obj;
        double due;
    };
    std::vector<PendingDestroy> pendingDestroy_;
    bool activated_ = false;
    bool tearingDown_ = false;
    bool stillMoved_ = false;
};

}  // namespace qb
