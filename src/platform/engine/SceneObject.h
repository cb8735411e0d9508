#pragma once
// An object of a scene: name, tag, layer, active flag, place in the hierarchy, transform, components.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace qb {

class Scene;

class SceneObject {
public:
    SceneObject(Scene& scene, std::string name);
    ~SceneObject();
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;

    Scene& scene() const { return *scene_; }
    const std::string& name() const { return name_; }
    void setName(std::string n) { name_ = std::move(n); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string t) { tag_ = std::move(t); }
    // Tags match as substrings: a tag "PlayerWolf" has the tag "Player".
    bool hasTag(std::string_view t) const { return tag_.find(t) != std::string::npos; }
    int layer() const { return layer_; }
    void setLayer(int l) { layer_ = l; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    // Changing the flag enables or disables the components of every object it reaches.
    void setActive(bool active);
    bool destroyed() const { return destroyed_; }
    // Loaders set the authored flag before the scene activates: no callbacks, no trace.
    void setAuthoredActive(bool active) { activeSelf_ = active; }

    SceneObject* parent() const { return parent_; }
    const std::vector<SceneObject*>& children() const { return children_; }
    // Re-parents; keepWorld keeps the world position and rotation. A parent inside this object's own
    // subtree is refused.
    void setParent(SceneObject* parent, bool keepWorld = true);
    SceneObject* child(std::string_view name) const;
    // Descendant by a path of names ("Canvas/pausePannel"), relative to this object.
    SceneObject* findPath(std::string_view path) const;
    // Path of names from the scene root.
    std::string path() const;
    bool isDescendantOf(const SceneObject& other) const;

    Vec3 localPosition() const { return localPosition_; }
    Quat localRotation() const { return localRotation_; }
    Vec3 localScale() const { return localScale_; }
    void setLocalPosition(Vec3 p);
    void setLocalRotation(Quat q);
    void setLocalScale(Vec3 s);
    Vec3 localEulerAngles() const { return localRotation_.eulerAngles(); }
    void setLocalEulerAngles(Vec3 e) { setLocalRotation(Quat::euler(e)); }

    Vec3 position() const;
    Quat rotation() const;
    Vec3 lossyScale() const;
    void setPosition(Vec3 p);
    void setRotation(Quat q);
    Vec3 eulerAngles() const { return rotation().eulerAngles(); }
    void setEulerAngles(Vec3 e) { setRotation(Quat::euler(e)); }
    void setPositionAndRotation(Vec3 p, Quat q);

    Vec3 forward() const { return rotation() * Vec3::forward(); }
    Vec3 right() const { return rotation() * Vec3::right(); }
    Vec3 up() const { return rotation() * Vec3::up(); }
    Vec3 transformPoint(Vec3 local) const;
    Vec3 inverseTransformPoint(Vec3 world) const;
    Vec3 transformDirection(Vec3 local) const { return rotation() * local; }
    Vec3 inverseTransformDirection(Vec3 world) const { return rotation().inverse() * world; }
    void translate(Vec3 delta, bool inOwnAxes = true);
    void rotate(Vec3 eulerDegrees, bool inOwnAxes = true);
    void lookAt(Vec3 target, Vec3 worldUp = Vec3::up());
    // Bumped on every transform change of this object or an ancestor; physics syncs by it.
    uint64_t transformVersion() const { return parent_ ? chainVersion() : version_; }
    // Engine-internal: physics counts the colliders here or below that stay put unless their object
    // moves, so that a move of one of these objects tells the scene, and a step can skip the rest.
    void countStillColliders(int delta);

    Component& addComponent(std::unique_ptr<Component> c);
    template <class T, class... A>
    T& addComponent(A&&... args) {
        return static_cast<T&>(addComponent(std::make_unique<T>(std::forward<A>(args)...)));
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    template <class T>
    T* getComponent() const {
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed_) return t;
        return nullptr;
    }
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (T* t = getComponent<T>()) return t;
        for (SceneObject* ch : children_)
            if (T* t = ch->getComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    void getComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return;
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed_) out.push_back(t);
        for (SceneObject* ch : children_) ch->getComponentsInChildren<T>(out, includeInactive);
    }
    template <class T>
    T* getComponentInParent() const {
        for (const SceneObject* o = this; o; o = o->parent_)
            if (T* t = o->getComponent<T>()) return t;
        return nullptr;
    }

private:
    friend class Scene;
    void refreshHierarchy(bool parentActive);
    // Sets activeInHierarchy over the subtree and lists, in walk order, the objects it changed;
    // settle() then runs their callbacks.
    void flagSubtree(bool active, std::vector<SceneObject*>& changed);
    static void settle(const std::vector<SceneObject*>& changed, bool active);
    void disableComponents();
    void markTransformChanged();
    uint64_t chainVersion() const;

    Scene* scene_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;  // false until the scene activates it
    bool destroyed_ = false;
    SceneObject* parent_ = nullptr;
    std::vector<SceneObject*> children_;
    std::vector<std::unique_ptr<Component>> components_;
    Vec3 localPosition_;
    Quat localRotation_;
    Vec3 localScale_ = Vec3::one();
    uint64_t version_ = 0;
    int stillColliders_ = 0;  // on this object and below
};

}  // namespace qb
