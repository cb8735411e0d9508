/*
 * Runs the controller. Awake resolves the authored data through the graph and makes one slot per
 * parameter and one head per layer; OnEnable puts each head in its entry state; Update then moves
 * the heads on, reading the slots that the setters write. Event calls and clip playback can switch
 * this component off or restart it in the middle of a loop, so Update and fireDue compare
 * restarts_ with the count they began with and stop if it has moved.
 */
#include "platform/engine/animation/Animator.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Trace.h"
#include "platform/engine/animation/Animation.h"

namespace qb {

namespace {

using Kind = AnimatorParameter::Kind;
using Test = AnimatorGraph::Test;

// Indexes the names by enum value, so EnumNames must list them in the order of the enum.
std::string kindName(Kind k) {
    return EnumNames<Kind>::get()[size_t(k)];
}

}  // namespace

void Animator::describe(TypeInfo<Animator>& t) {
    t.field("parameters", &Animator::parameters);
    t.field("layers", &Animator::layers);
    // The casts choose the overloads by name, since those by id share the same method names.
    t.op("setFloat", static_cast<void (Animator::*)(const std::string&, float)>(&Animator::setFloat));
    t.op("setBool", static_cast<void (Animator::*)(const std::string&, bool)>(&Animator::setBool));
    t.op("setTrigger", static_cast<void (Animator::*)(const std::string&)>(&Animator::setTrigger));
    t.op("resetTrigger", static_cast<void (Animator::*)(const std::string&)>(&Animator::resetTrigger));
}

void Animator::Awake() {
    animation_ = object().getComponent<Animation>();
    // A null animation_ is accepted as long as no state names a clip.
    if (auto fault = graph_.build(parameters, layers, animation_)) {
        engine().log().error("object \"" + object().path() + "\", field \"Animator." + fault->field +
                             "\": " + fault->what + "; the animator is switched off");
        setEnabled(false);
        return;
    }
    // Stays false after a fault, so OnEnable switches the component off again if something enables
    // it later.
    valid_ = true;
    slots_.resize(parameters.size());
    heads_.resize(layers.size());
    resetParameters();
}

void Animator::resetParameters() {
    for (size_t i = 0; i < parameters.size(); ++i) slots_[i] = {parameters[i].number, parameters[i].flag};
}

void Animator::OnEnable() {
    if (!valid_) {
        setEnabled(false);
        return;
    }
    // Tells a loop still running further up the stack that its heads were reset, even though the
    // component is enabled again by the time the loop looks.
    ++restarts_;
    for (size_t l = 0; l < heads_.size(); ++l) enter(l, graph_.layers()[l].entry);
}

void Animator::OnDisable() {
    // Without a valid graph slots_ is still empty and must not be written. Values set while the
    // component is disabled come after this reset, so they hold at the next enable.
    if (valid_) resetParameters();
}

void Animator::enter(size_t layer, int state) {
    // Time, round and next event start at zero and the clip is marked due. Nothing is fired or
    // played here; Update does both.
    heads_[layer] = Head{state, 0, 0, 0, true};
    engine()
        .trace()
        .event("anim")
        .str("obj", object().name())
        .str("clip", layers[layer].states[size_t(state)].name);
}

void Animator::Update() {
    const uint64_t run = restarts_;
    const float dt = time().deltaTime();
    for (size_t l = 0; l < heads_.size(); ++l) {
        Head& h = heads_[l];
        // At time scale 0 no event fires and no transition is tried, but a clip that is due still
        // starts below.
        if (dt > 0) {
            h.time += dt;
            // The old state's events come before the transitions, so those due this frame are not
            // lost when the layer leaves the state.
            if (!fireDue(l)) return;
            if (int t = pick(l); t >= 0) {
                const AnimatorGraph::Transition& tr = graph_.layers()[l].transitions[size_t(t)];
                // Cleared before the next layer is looked at, so when two layers wait for one
                // trigger, the earlier layer takes it.
                if (tr.trigger != AnimatorGraph::kNone) slots_[size_t(tr.trigger)].flag = false;
                // Time left over is dropped: a state of 0.8 s left at 0.84 s starts the next one
                // at 0, not at 0.04.
                enter(l, tr.to);
                if (!fireDue(l)) return;
            }
        }
        if (h.clipDue) {
            // Cleared before play(), because a restart during that call marks the entry state's
            // clip as due, and clearing it afterwards would lose that.
            h.clipDue = false;
            const std::string& clip = layers[l].states[size_t(h.state)].clip;
            // Playing writes a pose, which may wake components that switch this one off.
            if (!clip.empty() && animation_) animation_->play(clip);
            if (restarts_ != run || !isActiveAndEnabled()) return;
        }
    }
}

// Catches up with h.time however long the frame was. In a looping state of 1 s with an event at
// 0.25 s, a step from 0.9 to 2.3 s fires the event twice, for 1.25 and 2.25 s, and ends in round
// 2.
bool Animator::fireDue(size_t layer) {
    const uint64_t run = restarts_;
    Head& h = heads_[layer];
    const AnimatorLayer::State& s = layers[layer].states[size_t(h.state)];
    // Each pass fires one event, starts one round or returns. The test for a length above 0 is
    // what ends the loop for a looping state of no length, whose rounds would otherwise never run
    // out.
    for (;;) {
        const float roundStart = float(h.round) * s.length;
        if (h.nextEvent < s.events.size()) {
            const AnimatorLayer::Event& e = s.events[h.nextEvent];
            if (roundStart + e.time > h.time) return true;
            ++h.nextEvent;
            for (const Binding& b : e.calls) {
                b.fire();
                // The head may now stand in another state, so the remaining calls of this event
                // are dropped.
                if (restarts_ != run || !isActiveAndEnabled()) return false;
            }
        } else if (s.loop && s.length > 0 && roundStart + s.length <= h.time) {
            // Rounds are counted rather than subtracted from h.time, which must stay the time
            // since entry for stateTime() and exitTime.
            ++h.round;
            h.nextEvent = 0;
        } else {
            return true;
        }
    }
}

int Animator::pick(size_t layer) const {
    const auto& transitions = graph_.layers()[layer].transitions;
    // The first match wins, so authored order is the priority.
    for (size_t i = 0; i < transitions.size(); ++i)
        if (holds(transitions[i], heads_[layer], layer)) return int(i);
    return -1;
}

bool Animator::holds(const AnimatorGraph::Transition& t, const Head& h, size_t layer) const {
    const bool triggered = t.trigger != AnimatorGraph::kNone;
    // Without the check on t.to, a transition from any state whose condition stays true would
    // enter its own state again each frame and hold it at time 0.
    if (t.from == AnimatorGraph::kAny ? t.to == h.state && !triggered : t.from != h.state) return false;
    if (triggered && !slots_[size_t(t.trigger)].flag) return false;
    // Measured from entry, not from the round, so in a looping state this passes at any time after
    // the first round.
    if (t.exitTime && h.time < layers[layer].states[size_t(h.state)].length) return false;
    // With no conditions the loop is skipped and the trigger or exit time alone decides.
    for (size_t i = 0; i < t.conditionCount; ++i) {
        const AnimatorGraph::Condition& c = graph_.condition(t.firstCondition + i);
        const Slot& v = slots_[size_t(c.param)];
        bool ok = false;
        switch (c.test) {
            case Test::Greater:
                ok = v.number > c.value;
                break;
            case Test::Less:
                ok = v.number < c.value;
                break;
            case Test::True:
                ok = v.flag;
                break;
            case Test::False:
                ok = !v.flag;
                break;
        }
        if (!ok) return false;
    }
    return true;
}

// ---- parameters

int Animator::idFor(std::string_view name) const {
    int id = paramId(name);
    if (id < 0)
        engine().log().error("Animator on \"" + object().path() + "\" has no parameter \"" +
                             std::string(name) + "\"");
    return id;
}

// Checks the id and kind for the getters and setters alike, and returns null after logging. Asking
// for Trigger refuses a plain flag.
const Animator::Slot* Animator::slot(int id, Kind kind, const char* use) const {
    // Before a successful Awake there are no slots, so any id is refused here.
    if (id < 0 || size_t(id) >= slots_.size()) {
        engine().log().error("Animator on \"" + object().path() + "\": " + use + " of parameter id " +
                             std::to_string(id) + ", which does not exist");
        return nullptr;
    }
    const AnimatorParameter& p = parameters[size_t(id)];
    // A flag and a trigger read alike; everything else must match.
    const bool readsAsFlag = kind == Kind::Flag && p.kind == Kind::Trigger;
    if (p.kind != kind && !readsAsFlag) {
        engine().log().error("Animator on \"" + object().path() + "\": " + use + " of \"" + p.name +
                             "\", a " + kindName(p.kind));
        return nullptr;
    }
    return &slots_[size_t(id)];
}

void Animator::setFloat(int id, float value) {
    const Slot* s = slot(id, Kind::Number, "setFloat");
    // An unchanged value leaves no trace event, so setting it each frame does not flood the trace.
    if (!s || s->number == value) return;
    slots_[size_t(id)].number = value;
    engine()
        .trace()
        .event("anim")
        .str("obj", object().name())
        .str("param", parameters[size_t(id)].name)
        .num("value", value);
}

void Animator::setBool(int id, bool value) {
    const Slot* s = slot(id, Kind::Flag, "setBool");
    if (!s || s->flag == value) return;
    slots_[size_t(id)].flag = value;
    engine()
        .trace()
        .event("anim")
        .str("obj", object().name())
        .str("param", parameters[size_t(id)].name)
        .boolean("value", value);
}

void Animator::setTrigger(int id) {
    if (!slot(id, Kind::Trigger, "setTrigger")) return;
    // Setting a trigger that is already set changes nothing: it is one flag, not a count.
    slots_[size_t(id)].flag = true;
    engine().trace().event("anim").str("obj", object().name()).str("trigger", parameters[size_t(id)].name);
}

void Animator::resetTrigger(int id) {
    if (slot(id, Kind::Trigger, "resetTrigger")) slots_[size_t(id)].flag = false;
}

float Animator::getFloat(int id) const {
    const Slot* s = slot(id, Kind::Number, "getFloat");
    return s ? s->number : 0;
}

bool Animator::getBool(int id) const {
    const Slot* s = slot(id, Kind::Flag, "getBool");
    return s && s->flag;
}

void Animator::setFloat(const std::string& name, float value) {
    // idFor has already logged an unknown name, so the call just ends here.
    if (int id = idFor(name); id >= 0) setFloat(id, value);
}

void Animator::setBool(const std::string& name, bool value) {
    if (int id = idFor(name); id >= 0) setBool(id, value);
}

void Animator::setTrigger(const std::string& name) {
    if (int id = idFor(name); id >= 0) setTrigger(id);
}

void Animator::resetTrigger(const std::string& name) {
    if (int id = idFor(name); id >= 0) resetTrigger(id);
}

float Animator::getFloat(std::string_view name) const {
    int id = idFor(name);
    return id >= 0 ? getFloat(id) : 0;
}

bool Animator::getBool(std::string_view name) const {
    int id = idFor(name);
    return id >= 0 && getBool(id);
}

// ---- states

const std::string& Animator::currentStateName(int layer) const {
    // Static, so that the returned reference outlives the call.
    static const std::string none;
    int s = currentState(layer);
    return s < 0 ? none : layers[size_t(layer)].states[size_t(s)].name;
}

int Animator::stateId(int layer, std::string_view state) const {
    // Searches the authored layers, so it does not depend on Awake, while currentState() gives -1
    // until the heads exist.
    return layer >= 0 && size_t(layer) < layers.size() ? AnimatorGraph::find(layers[size_t(layer)], state)
                                                       : -1;
}

int Animator::currentState(int layer) const {
    return layer >= 0 && size_t(layer) < heads_.size() ? heads_[size_t(layer)].state : -1;
}

float Animator::stateTime(int layer) const {
    return layer >= 0 && size_t(layer) < heads_.size() ? heads_[size_t(layer)].time : 0;
}

}  // namespace qb
