#pragma once
// Base of every behaviour attached to a scene object.
//
// Lifecycle, in the order the engine guarantees:
//   creation     constructed and given its authored fields when its scene loads or it is spawned
//   Awake        once, when its object is first active in the hierarchy (whole scene loaded and its
//                active flags set by then)
//   OnEnable     each time it becomes active and enabled (right after Awake the first time)
//   Start        once, before its first FixedUpdate or Update; the components of a scene that was
//                loaded or swapped in start at the beginning of its first frame, before that frame's
//                input (advertising events, the front's input, script commands) can reach them
//   FixedUpdate  every fixed step (scaled time; none while the time scale is 0)
//   Update       every frame;  LateUpdate after every component's Update and the sequences
//   OnDisable    each time it stops being active and enabled
//   OnDestroy    once, when it or its object is destroyed or its scene unloads
// Deactivating the object stops the component's timed sequences, and none starts on an inactive
// object; disabling only the component leaves its sequences and delayed calls running.
// Contact and trigger callbacks arrive after each physics step with the other scene object.
#include <string_view>

#include "platform/engine/Sequence.h"

namespace qb {

class Engine;
class Scene;
class SceneObject;
class Time;
struct TypeInfoBase;

class Component {
public:
    Component() = default;
    virtual ~Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnCollisionEnter(SceneObject& /*other*/) {}
    virtual void OnCollisionExit(SceneObject& /*other*/) {}
    virtual void OnTriggerEnter(SceneObject& /*other*/) {}
    virtual void OnTriggerExit(SceneObject& /*other*/) {}

    SceneObject& object() const { return *object_; }
    Scene& scene() const;
    Engine& engine() const;
    const Time& time() const;
    const TypeInfoBase* type() const { return type_; }

    bool enabled() const { return enabled_; }
    void setEnabled(bool on);
    // Enabled, on an object active in the hierarchy, and awake.
    bool isActiveAndEnabled() const { return live_; }

    // Timed sequences, owned by this component (see Sequence.h).
    void startSequence(std::string_view name, Sequence seq);
    void stopSequence(std::string_view name);
    void stopAllSequences();
    bool isSequenceRunning(std::string_view name) const;

    // Delayed calls of this component's registered operations, in scaled seconds.
    void invoke(std::string_view op, float delaySeconds);
    void cancelInvoke();
    void cancelInvoke(std::string_view op);
    bool isInvoking(std::string_view op) const;

private:
    friend class SceneObject;
    friend class Scene;
    friend class Registry;
    // Every change of live_ and started_ goes through these, so the scene counts the components
    // waiting for their Start and a frame with none skips looking for them.
    void setLive(bool on);
    void markStarted();

    SceneObject* object_ = nullptr;
    const TypeInfoBase* type_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool live_ = false;
    bool destroyed_ = false;
};

}  // namespace qb
