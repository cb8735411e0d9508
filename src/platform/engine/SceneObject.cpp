/*
 * Keeps a scene's object tree consistent as objects are switched, re-parented, moved and given
 * components. An activation change first updates the flags of the whole affected subtree and then
 * runs the callbacks, which may themselves change objects again. Only local transforms are stored,
 * so world values are computed by walking the parent links on each call, and world setters convert
 * to the parent's space first. Each transform change stamps the object from one shared counter,
 * and the counts of still colliders kept up the parent chain decide whether the scene is told as
 * well.
 */
#include "platform/engine/SceneObject.h"

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/engine/Registry.h"
#include "platform/engine/Scene.h"

namespace qb {

namespace {
// Shared by all objects so that the newest stamp in a parent chain is also the largest. With
// separate counters, a child going from 3 to 4 under a parent at 9 would leave the maximum at 9
// and the move unseen.
uint64_t gTransformClock = 0;
}

SceneObject::SceneObject(Scene& scene, std::string name) : scene_(&scene), name_(std::move(name)) {
    markTransformChanged();
}

SceneObject::~SceneObject() = default;

void SceneObject::setActive(bool active) {
    // A scene going away shows nothing more: what its last callbacks hide or show is not play.
    if (activeSelf_ == active || destroyed_ || scene_->tearingDown_) return;
    activeSelf_ = active;
    scene_->engine().trace().event("active").str("obj", name_).boolean("value", active);
    // Before activation only the flag is recorded.
    if (!scene_->activated()) return;
    refreshHierarchy(parent_ ? parent_->activeInHierarchy_ : true);
}

void SceneObject::refreshHierarchy(bool parentActive) {
    bool now = parentActive && activeSelf_ && !destroyed_;
    // Under an inactive parent the result stays false, so switching such an object runs no
    // callbacks.
    if (now == activeInHierarchy_) return;
    // Flags first, callbacks after: every callback sees the whole subtree in its new state, so an
    // Awake finds the components of its children.
    Scene::ChangeList changed(*scene_);
    flagSubtree(now, changed.list);
    settle(changed.list, now);
}

void SceneObject::settle(const std::vector<SceneObject*>& changed, bool active) {
    for (SceneObject* o : changed) {
        // A callback may already have switched it back; that change ran its own callbacks.
        if (o->activeInHierarchy_ != active) continue;
        if (active)
            o->scene_->wake(*o);
        else
            o->disableComponents();
    }
}

void SceneObject::flagSubtree(bool active, std::vector<SceneObject*>& changed) {
    activeInHierarchy_ = active;
    changed.push_back(this);
    // Descends only where the effective state differs: a child that is itself switched off keeps
    // its whole subtree out of an activation.
    for (SceneObject* c : children_)
        if ((active && c->activeSelf_ && !c->destroyed_) != c->activeInHierarchy_)
            c->flagSubtree(active, changed);
}

void SceneObject::disableComponents() {
    // Size and active flag are read again each round, because OnDisable may add components or
    // switch the object back on, which ends the loop.
    for (size_t i = 0; i < components_.size() && !activeInHierarchy_; ++i) {
        Component* c = components_[i].get();
        scene_->scheduler().stopAll(*c);
        if (c->live_) {
            // Cleared before the callback, so a nested disable does not call OnDisable twice.
            c->setLive(false);
            c->OnDisable();
        }
    }
}

void SceneObject::setParent(SceneObject* parent, bool keepWorld) {
    if (parent == parent_ || parent == this || (parent && parent->isDescendantOf(*this))) return;
    // The world pose must be taken while the old parent is still linked; scale is not preserved.
    Vec3 p = position();
    Quat q = rotation();
    auto& from = parent_ ? parent_->children_ : scene_->roots_;
    from.erase(std::remove(from.begin(), from.end(), this), from.end());
    // The old ancestors lose this subtree's count and the new ones gain it below; this object's
    // own count stays the same.
    if (parent_) parent_->countStillColliders(-stillColliders_);
    parent_ = parent;
    (parent_ ? parent_->children_ : scene_->roots_).push_back(this);
    if (parent_) parent_->countStillColliders(stillColliders_);
    if (keepWorld) setPositionAndRotation(p, q);
    // Needed even when the local values stay as they are: moving from a parent stamped 90 to one
    // stamped 10 must still raise the chain's version.
    markTransformChanged();
    if (scene_->activated()) refreshHierarchy(parent_ ? parent_->activeInHierarchy_ : true);
}

SceneObject* SceneObject::child(std::string_view name) const {
    for (SceneObject* c : children_)
        if (c->name_ == name && !c->destroyed_) return c;
    return nullptr;
}

SceneObject* SceneObject::findPath(std::string_view path) const {
    const SceneObject* at = this;
    // An empty path yields this object; a missing step makes the pointer null and ends the walk.
    while (!path.empty() && at) {
        size_t slash = path.find('/');
        at = at->child(path.substr(0, slash));
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<SceneObject*>(at);
}

std::string SceneObject::path() const {
    return parent_ ? parent_->path() + "/" + name_ : name_;
}

bool SceneObject::isDescendantOf(const SceneObject& other) const {
    for (const SceneObject* o = parent_; o; o = o->parent_)
        if (o == &other) return true;
    return false;
}

void SceneObject::markTransformChanged() {
    version_ = ++gTransformClock;
    if (stillColliders_) scene_->noteStillMoved();
}

void SceneObject::countStillColliders(int delta) {
    for (SceneObject* o = this; o; o = o->parent_) o->stillColliders_ += delta;
}

uint64_t SceneObject::chainVersion() const {
    uint64_t v = version_;
    for (const SceneObject* o = parent_; o; o = o->parent_) v = std::max(v, o->version_);
    return v;
}

void SceneObject::setLocalPosition(Vec3 p) {
    localPosition_ = p;
    markTransformChanged();
}
void SceneObject::setLocalRotation(Quat q) {
    // World rotations arrive here as products, so normalizing keeps rounding errors from building
    // up.
    localRotation_ = q.normalized();
    markTransformChanged();
}
void SceneObject::setLocalScale(Vec3 s) {
    localScale_ = s;
    markTransformChanged();
}

Vec3 SceneObject::position() const {
    return parent_ ? parent_->transformPoint(localPosition_) : localPosition_;
}

Quat SceneObject::rotation() const {
    Quat q = localRotation_;
    for (const SceneObject* o = parent_; o; o = o->parent_) q = o->localRotation_ * q;
    return q;
}

Vec3 SceneObject::lossyScale() const {
    Vec3 s = localScale_;
    for (const SceneObject* o = parent_; o; o = o->parent_) s = scale(o->localScale_, s);
    return s;
}

void SceneObject::setPosition(Vec3 p) {
    setLocalPosition(parent_ ? parent_->inverseTransformPoint(p) : p);
}

void SceneObject::setRotation(Quat q) {
    setLocalRotation(parent_ ? parent_->rotation().inverse() * q : q);
}

void SceneObject::setPositionAndRotation(Vec3 p, Quat q) {
    setPosition(p);
    setRotation(q);
}

// Level by level rather than through lossyScale(): a non-uniform scale above a rotation skews, and
// only the full chain maps points and back exactly.
Vec3 SceneObject::transformPoint(Vec3 local) const {
    // With a parent at x = 10 and scale 2, unrotated, local x = 1 becomes 1 * 2 + 10 = 12.
    for (const SceneObject* o = this; o; o = o->parent_)
        local = o->localRotation_ * scale(o->localScale_, local) + o->localPosition_;
    return local;
}

Vec3 SceneObject::inverseTransformPoint(Vec3 world) const {
    // Recursion undoes the outermost ancestor first, the reverse of transformPoint().
    Vec3 inParent = parent_ ? parent_->inverseTransformPoint(world) : world;
    Vec3 p = localRotation_.inverse() * (inParent - localPosition_);
    // A zero scale has no inverse, so that axis gives 0 instead of infinity or NaN.
    auto div = [](float a, float b) { return b == 0.0f ? 0.0f : a / b; };
    return {div(p.x, localScale_.x), div(p.y, localScale_.y), div(p.z, localScale_.z)};
}

void SceneObject::translate(Vec3 delta, bool inOwnAxes) {
    setPosition(position() + (inOwnAxes ? rotation() * delta : delta));
}

void SceneObject::rotate(Vec3 eulerDegrees, bool inOwnAxes) {
    Quat r = Quat::euler(eulerDegrees);
    // Multiplying on the right turns about the object's own axes, on the left about the world's.
    setRotation(inOwnAxes ? rotation() * r : r * rotation());
}

void SceneObject::lookAt(Vec3 target, Vec3 worldUp) {
    Vec3 d = target - position();
    // A target at the object's own position gives no direction, so the rotation is kept.
    if (d.sqrLength() > 0) setRotation(Quat::lookRotation(d, worldUp));
}

Component& SceneObject::addComponent(std::unique_ptr<Component> c) {
    // The reference outlives the move below, since only ownership changes hands; the pointer must
    // not be null.
    Component& ref = *c;
    ref.object_ = this;
    // Components made in code learn their description here, so invoke() and bindings work on them.
    if (!ref.type_) ref.type_ = registry().find(typeid(ref));
    components_.push_back(std::move(c));
    scene_->enlist(ref);
    // Only the newcomer: the others are awake already or wake in their own turn.
    if (activeInHierarchy_) scene_->wake(ref);
    return ref;
}

}  // namespace qb
