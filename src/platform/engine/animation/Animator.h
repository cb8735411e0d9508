#pragma once
// Animation controller: parameters (numbers, flags, triggers) drive transitions between the named
// states of each layer. Every frame step, in scaled time (so it stands still at time scale 0), each
// layer in turn: its state's time advances and the events it passes fire, then its transitions are
// tried in authored order and the first that holds is taken (one a layer a frame); the new state's
// events at 0 s fire at once and its clip, if any, plays on the object's Animation.
// A transition fired by a trigger clears it; a trigger nothing takes stays set. A transition from
// any state does not re-enter the state it leads to unless a trigger fires it.
// Enabled, each layer enters its entry state; disabled, the parameters return to their defaults.
// Components resolve parameter names once with paramId() and set by id each frame; scripts and
// bindings use the operations by name. Changes are traced as `anim` events: a state entered as
// `clip`, a trigger set as `trigger`, a number or flag that changes as `param` with its `value`.
// Faulty authoring (unknown states or parameters, duplicates) logs one error at Awake naming the
// object and field, and leaves the controller switched off.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/TypeInfo.h"
#include "platform/engine/animation/AnimatorGraph.h"
#include "platform/engine/animation/AnimatorLayer.h"
#include "platform/engine/animation/AnimatorParameter.h"

namespace qb {

class Animation;

class Animator : public Component {
public:
    static void describe(TypeInfo<Animator>& t);
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    // -1 for a name not authored.
    int paramId(std::string_view name) const { return AnimatorGraph::find(parameters, name); }
    // A bad id or a parameter of another kind logs an error and changes nothing.
    void setFloat(int id, float value);
    void setBool(int id, bool value);
    void setTrigger(int id);
    void resetTrigger(int id);
    float getFloat(int id) const;
    // Flags and triggers (set or not).
    bool getBool(int id) const;
    // By name, for bindings and scripts.
    void setFloat(const std::string& name, float value);
    void setBool(const std::string& name, bool value);
    void setTrigger(const std::string& name);
    void resetTrigger(const std::string& name);
    float getFloat(std::string_view name) const;
    bool getBool(std::string_view name) const;

    int layerCount() const { return int(heads_.size()); }
    // Empty for a layer that does not exist or before Awake.
    const std::string& currentStateName(int layer) const;
    bool isInState(int layer, std::string_view state) const { return currentStateName(layer) == state; }
    // State ids for per-frame checks: -1 for no such layer or state.
    int stateId(int layer, std::string_view state) const;
    int currentState(int layer) const;
    // Scaled seconds since the layer entered its state.
    float stateTime(int layer) const;

    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorLayer> layers;

private:
    struct Slot {
        float number;
        bool flag;
    };
    // Where a layer stands: its state, the time since entry, and the next event to fire.
    struct Head {
        int state = 0;
        float time = 0;
        int round = 0;  // of a looping state
        size_t nextEvent = 0;
        bool clipDue = false;
    };

    // Logs an error for a name not authored.
    int idFor(std::string_view name) const;
    const Slot* slot(int id, AnimatorParameter::Kind kind, const char* use) const;
    void enter(size_t layer, int state);
    int pick(size_t layer) const;
    bool holds(const AnimatorGraph::Transition& t, const Head& h, size_t layer) const;
    // False when an event switched the controller off or restarted it.
    bool fireDue(size_t layer);
    void resetParameters();

    AnimatorGraph graph_;
    std::vector<Slot> slots_;
    std::vector<Head> heads_;
    Animation* animation_ = nullptr;
    bool valid_ = false;
    uint64_t restarts_ = 0;
};

}  // namespace qb
