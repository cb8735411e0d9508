/*
 * Carries a scene's components through their life: objects are created inert, flagged active and
 * woken, started before their first step, stepped each frame and finally destroyed. enlist() files
 * each component into walk lists that the step functions read by index, because a callback may
 * append to them meanwhile. destroy() only queues; endFrame() does the removal, leaving null holes
 * in the lists and squeezing them out once no step is running.
 */
#include "platform/engine/Scene.h"

#include <algorithm>
#include <limits>

#include "platform/engine/Engine.h"
#include "platform/engine/SceneLoader.h"
#include "platform/engine/TypeInfo.h"
#include "platform/engine/physics/PhysicsWorld.h"

namespace qb {

Scene::Scene(Engine& engine, std::string name)
    : engine_(engine), name_(std::move(name)), scheduler_(engine.time()) {}

Scene::~Scene() {
    // Runs before any member goes, so OnDisable and OnDestroy can still reach the objects, the
    // physics and the scheduler.
    teardown();
}

void Scene::teardown() {
    tearingDown_ = true;
    for (auto& o : objects_)
        for (auto& c : o->components_)
            if (c->live_) {
                c->setLive(false);
                c->OnDisable();
            }
    // A second pass, so OnDestroy calls begin only after the OnDisable pass is over. A component
    // that never ran Awake gets no OnDestroy either.
    for (auto& o : objects_)
        for (auto& c : o->components_)
            if (c->awoken_ && !c->destroyed_) {
                // Set before the callback, so wake() turns the component away if OnDestroy touches
                // it.
                c->destroyed_ = true;
                c->OnDestroy();
            }
}

SceneObject& Scene::createObject(std::string name, SceneObject* parent) {
    objects_.push_back(std::make_unique<SceneObject>(*this, std::move(name)));
    SceneObject& o = *objects_.back();
    // A null parent makes a root. The object is listed either in its parent's children or in
    // roots_, and destroyNow() picks the list by the same test.
    o.parent_ = parent;
    (parent ? parent->children_ : roots_).push_back(&o);
    return o;
}

SceneObject& Scene::newObject(std::string name, SceneObject* parent) {
    SceneObject& o = createObject(std::move(name), parent);
    // Before activate() the object stays inert and is picked up there with the rest.
    if (activated_) o.refreshHierarchy(parent ? parent->activeInHierarchy() : true);
    return o;
}

SceneObject* Scene::find(std::string_view nameOrPath) const {
    size_t slash = nameOrPath.find('/');
    // "Canvas/pausePannel" gives "Canvas" here and "pausePannel" for findPath(); without a slash
    // this is the whole name.
    std::string_view first = nameOrPath.substr(0, slash);
    for (SceneObject* r : roots_)
        if (r->name_ == first && !r->destroyed_) {
            if (slash == std::string_view::npos) return r;
            // A failed path does not end the search: a later root may share the first name.
            if (SceneObject* o = r->findPath(nameOrPath.substr(slash + 1))) return o;
        }
    // A path starts at a root, so it has no fallback. A bare name goes on to objects at any depth,
    // but a root of that name has already won, even over nested namesakes.
    if (slash != std::string_view::npos) return nullptr;
    SceneObject* found = nullptr;
    for (const auto& o : objects_)
        if (!o->destroyed_ && o->name_ == nameOrPath) {
            if (found) return nullptr;
            found = o.get();
        }
    return found;
}

std::vector<SceneObject*> Scene::findAllNamed(std::string_view name) const {
    std::vector<SceneObject*> out;
    for (const auto& o : objects_)
        if (!o->destroyed_ && o->name_ == name) out.push_back(o.get());
    return out;
}

SceneObject& Scene::spawn(const SceneTemplate& tmpl, Vec3 position, Quat rotation, SceneObject* parent) {
    SceneObject& o = engine_.scenes().loader().instantiate(*this, tmpl, parent);
    // Placed after parenting and before waking, so Awake reads the final position.
    o.setPositionAndRotation(position, rotation);
    Trace& tr = engine_.trace();
    if (tr.enabled()) {
        char pos[96];
        std::snprintf(pos, sizeof pos, "[%.4g,%.4g,%.4g]", position.x, position.y, position.z);
        tr.event("spawn").str("template", tmpl.name).str("obj", o.name()).raw("pos", pos);
    }
    if (activated_) o.refreshHierarchy(parent ? parent->activeInHierarchy() : true);
    return o;
}

SceneObject& Scene::spawnPresentation(const SceneTemplate& tmpl, SceneObject* parent) {
    SceneObject& o = engine_.scenes().loader().instantiate(*this, tmpl, parent);
    o.setLocalPosition(Vec3::zero());
    if (activated_) o.refreshHierarchy(parent ? parent->activeInHierarchy() : true);
    return o;
}

void Scene::destroy(SceneObject& obj, float delaySeconds) {
    // Minus infinity lies before any clock value, so a delay of zero or less is due at the next
    // endFrame(). A delay of 2 asked at time 10 is due at 12.
    double due =
        delaySeconds > 0 ? engine_.time().time() + delaySeconds : -std::numeric_limits<double>::infinity();
    pendingDestroy_.push_back({&obj, due});
}

PhysicsWorld& Scene::physics() {
    if (!physics_) physics_ = std::make_unique<PhysicsWorld>(*this);
    return *physics_;
}

namespace {

std::vector<SceneObject*>& changeListAt(std::vector<std::unique_ptr<std::vector<SceneObject*>>>& lists,
                                        size_t depth) {
    // Depth rises by one per nested change, so at most the next list is absent. Lists are held by
    // pointer: adding one must not move those that outer levels are still reading.
    if (depth == lists.size()) lists.push_back(std::make_unique<std::vector<SceneObject*>>());
    std::vector<SceneObject*>& list = *lists[depth];
    list.clear();
    return list;
}

}  // namespace

// The list is taken at the present depth and the depth raised only afterwards, so a change nested
// in a callback gets the next list and not this one.
Scene::ChangeList::ChangeList(Scene& s) : scene(s), list(changeListAt(s.changeLists_, s.changeDepth_)) {
    ++scene.changeDepth_;
}

void Scene::enlist(Component& c) {
    walk_.push_back(&c);
    // A component without a type description is entered for every step, since nothing tells which
    // ones it has.
    unsigned char steps = c.type() ? c.type()->steps : static_cast<unsigned char>(kAllSteps);
    if (steps & kFixedStep) fixedWalk_.push_back(&c);
    if (steps & kUpdateStep) updateWalk_.push_back(&c);
    if (steps & kLateStep) lateWalk_.push_back(&c);
    unstarted_.push_back(&c);
}

void Scene::wake(SceneObject& obj) {
    // Size and active state are read anew each turn: a callback may add components or hide the
    // object.
    for (size_t i = 0; i < obj.components_.size() && obj.activeInHierarchy_; ++i) wake(*obj.components_[i]);
}

void Scene::wake(Component& c) {
    // Each callback may change the object's state; look again before the next one.
    if (c.destroyed_ || !c.object_->activeInHierarchy_) return;
    if (!c.awoken_) {
        // Set before the call, so a wake() from inside Awake does not run it twice.
        c.awoken_ = true;
        c.Awake();
    }
    if (c.enabled_ && !c.live_ && !c.destroyed_ && c.object_->activeInHierarchy_) {
        c.setLive(true);
        c.OnEnable();
    }
}

void Scene::activate() {
    // Set first, so objects that an Awake makes through newObject() or spawn() wake at once.
    activated_ = true;
    // Every root is flagged before the first Awake, so an Awake can find any active object.
    std::vector<SceneObject*> changed;
    for (SceneObject* r : roots_)
        if (r->activeSelf_ && !r->destroyed_ && !r->activeInHierarchy_) r->flagSubtree(true, changed);
    SceneObject::settle(changed, true);
}

void Scene::startPending() {
    if (liveUnstarted_ == 0) return;
    // Components enlisted by a Start wait for a later call.
    size_t n = unstarted_.size();
    bool started = false;
    for (size_t i = 0; i < n; ++i) {
        Component* c = unstarted_[i];
        if (c && c->live_ && !c->started_) {
            c->markStarted();
            c->Start();
        }
        started |= c && c->started_;
    }
    if (started) {
        auto done = [](Component* c) { return !c || c->started_; };
        // Drops holes as well as started components; those not yet live stay until they are.
        unstarted_.erase(std::remove_if(unstarted_.begin(), unstarted_.end(), done), unstarted_.end());
    }
}

// One step over a walk: Start first for a component not yet started (it may have woken during
// this frame), and a walk captured at its start, so spawns join from the next step.
template <class Step>
void Scene::walkStep(const std::vector<Component*>& walk, Step step) {
    size_t n = walk.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = walk[i];
        if (!c || !c->live_) continue;
        if (!c->started_) {
            c->markStarted();
            c->Start();
            // Start may have disabled its own component, which then skips this step.
            if (!c->live_) continue;
        }
        step(*c);
    }
}

void Scene::fixedUpdate() {
    walkStep(fixedWalk_, [](Component& c) { c.FixedUpdate(); });
}

void Scene::update() {
    walkStep(updateWalk_, [](Component& c) { c.Update(); });
}

// Unlike walkStep(), this starts nothing: a component woken during update() with its Start still
// due gets no LateUpdate this frame.
void Scene::lateUpdate() {
    size_t n = lateWalk_.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = lateWalk_[i];
        if (c && c->live_ && c->started_) c->LateUpdate();
    }
}

void Scene::endFrame() {
    // Destruction may ask for more destruction (OnDestroy); settle it all here.
    for (bool again = true; again;) {
        again = false;
        for (size_t i = 0; i < pendingDestroy_.size(); ++i) {
            if (!engine_.time().reached(pendingDestroy_[i].due)) continue;
            SceneObject* o = pendingDestroy_[i].obj;
            // Removed before the call, because callbacks may append to this vector. The scan then
            // restarts from the front, as the indexes have shifted.
            pendingDestroy_.erase(pendingDestroy_.begin() + static_cast<long>(i));
            destroyNow(*o);
            again = true;
            break;
        }
    }
    if (walkHasHoles_) {
        for (auto* w : {&walk_, &fixedWalk_, &updateWalk_, &lateWalk_, &unstarted_})
            w->erase(std::remove(w->begin(), w->end(), nullptr), w->end());
        walkHasHoles_ = false;
    }
}

void Scene::destroyNow(SceneObject& obj) {
    // An object may be queued twice, or go with its parent first; the later request ends here.
    if (obj.destroyed_) return;
    std::vector<SceneObject*> subtree{&obj};
    // By index, since the vector grows as children are added behind their parents.
    for (size_t i = 0; i < subtree.size(); ++i)
        for (SceneObject* c : subtree[i]->children_) subtree.push_back(c);
    // The whole subtree is disabled before its first OnDestroy.
    for (SceneObject* o : subtree)
        for (size_t i = 0; i < o->components_.size(); ++i) {
            Component* c = o->components_[i].get();
            if (c->live_) {
                c->setLive(false);
                c->OnDisable();
            }
        }
    for (SceneObject* o : subtree) {
        for (size_t i = 0; i < o->components_.size(); ++i) {
            Component* c = o->components_[i].get();
            if (c->awoken_ && !c->destroyed_) {
                c->destroyed_ = true;
                c->OnDestroy();
            }
            c->destroyed_ = true;
            scheduler_.forget(*c);
            // Entries are nulled, not erased, so the other components keep their indexes until
            // endFrame() closes the gaps.
            for (auto* w : {&walk_, &fixedWalk_, &updateWalk_, &lateWalk_, &unstarted_}) {
                auto it = std::find(w->begin(), w->end(), c);
                if (it != w->end()) {
                    *it = nullptr;
                    walkHasHoles_ = true;
                }
            }
        }
        o->destroyed_ = true;
        o->activeInHierarchy_ = false;
    }
    // Only the top object is unlinked; its descendants keep their links to one another.
    auto& siblings = obj.parent_ ? obj.parent_->children_ : roots_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), &obj), siblings.end());
    obj.parent_ = nullptr;
    engine_.trace().event("destroy").str("obj", obj.name_);
}

}  // namespace qb
