/*
 * Checks the authored parameters and layers and turns their names into indices for the Animator to
 * use each frame. build() walks the parameters, then each layer's states, entry and transitions,
 * and returns at the first fault with the path of its field. The order matters: transitions are
 * resolved against states and parameters already known to have unique names. After a fault the
 * graph holds only what was built so far, so it should not be run.
 */
#include "platform/engine/animation/AnimatorGraph.h"

#include <algorithm>

#include "platform/engine/animation/Animation.h"

namespace qb {

namespace {

using Kind = AnimatorParameter::Kind;

std::string at(const std::string& label, size_t i) {
    return label + "[" + std::to_string(i) + "]";
}

std::string quoted(std::string_view s) {
    return "\"" + std::string(s) + "\"";
}

}  // namespace

// Returns the first match, which build() also uses to detect duplicates.
int AnimatorGraph::find(const std::vector<AnimatorParameter>& params, std::string_view name) {
    auto it = std::find_if(params.begin(), params.end(),
                           [&](const AnimatorParameter& p) { return p.name == name; });
    return it == params.end() ? -1 : int(it - params.begin());
}

int AnimatorGraph::find(const AnimatorLayer& layer, std::string_view name) {
    auto it = std::find_if(layer.states.begin(), layer.states.end(),
                           [&](const AnimatorLayer::State& s) { return s.name == name; });
    return it == layer.states.end() ? -1 : int(it - layer.states.begin());
}

std::optional<AnimatorGraph::Fault> AnimatorGraph::build(const std::vector<AnimatorParameter>& params,
                                                         const std::vector<AnimatorLayer>& layers,
                                                         const Animation* clips) {
    // Starts afresh, so building again does not add to an earlier result.
    layers_.clear();
    conditions_.clear();
    for (size_t i = 0; i < params.size(); ++i) {
        const std::string label = at("parameters", i) + ".name";
        if (params[i].name.empty()) return Fault{label, "a parameter needs a name"};
        // For a name used at 0 and 2, find() gives 0 for both, so the fault falls on the second
        // use.
        if (find(params, params[i].name) != int(i))
            return Fault{label, "a second parameter named " + quoted(params[i].name)};
    }
    for (size_t li = 0; li < layers.size(); ++li) {
        const AnimatorLayer& layer = layers[li];
        const std::string label = at("layers", li);
        if (layer.states.empty()) return Fault{label + ".states", "a layer needs at least one state"};
        const std::string inLayer = " in layer " + quoted(layer.name);
        auto stateIndex = [&](std::string_view name) { return find(layer, name); };

        for (size_t si = 0; si < layer.states.size(); ++si) {
            const AnimatorLayer::State& s = layer.states[si];
            const std::string sl = at(label + ".states", si);
            if (s.name.empty()) return Fault{sl + ".name", "a state needs a name"};
            // Such a state could not be named in a transition's "from", where the same text means
            // any state.
            if (s.name == AnimatorLayer::kAnyState)
                return Fault{sl + ".name", quoted(s.name) + " stands for any state; choose another name"};
            if (stateIndex(s.name) != int(si))
                return Fault{sl + ".name", "a second state named " + quoted(s.name) + inLayer};
            if (s.length < 0) return Fault{sl + ".length", "a length cannot be negative"};
            if (!s.clip.empty()) {
                if (!clips)
                    return Fault{sl + ".clip",
                                 "clip " + quoted(s.clip) + " needs an Animation on the same object"};
                if (std::none_of(clips->clips.begin(), clips->clips.end(),
                                 [&](const AnimationClip& c) { return c.name == s.clip; }))
                    return Fault{sl + ".clip", "the Animation has no clip " + quoted(s.clip)};
            }
            for (size_t ei = 0; ei < s.events.size(); ++ei) {
                const float t = s.events[ei].time;
                const std::string el = at(sl + ".events", ei) + ".time";
                // Both ends are allowed, so a state of length 0 can still have events at 0 s. An
                // event exactly at the length of a looping state fires before the next round
                // begins.
                if (t < 0 || t > s.length)
                    return Fault{el, "an event at " + std::to_string(t) +
                                         " s lies outside the state's length of " + std::to_string(s.length) +
                                         " s"};
                // Animator::fireDue stops at the first event not yet due, so an earlier one listed
                // after it would fire late. Equal times are fine and fire in authored order.
                if (ei > 0 && t < s.events[ei - 1].time) return Fault{el, "goes back in time"};
            }
        }

        Layer& out = layers_.emplace_back();
        // Index 0 exists, as a layer without states was refused above.
        out.entry = layer.entry.empty() ? 0 : stateIndex(layer.entry);
        if (out.entry < 0) return Fault{label + ".entry", "no state " + quoted(layer.entry) + inLayer};

        for (size_t ti = 0; ti < layer.transitions.size(); ++ti) {
            const AnimatorLayer::Transition& tr = layer.transitions[ti];
            const std::string tl = at(label + ".transitions", ti);
            // firstCondition is the size of the shared list before this transition adds to it. If
            // the first two transitions have 2 and 1 conditions, they start at 0 and 2, and a
            // third starts at 3.
            Transition t{kAny,       stateIndex(tr.to), kNone, conditions_.size(), tr.conditions.size(),
                         tr.exitTime};
            // kAny and a failed lookup are both -1, so the name is looked up and checked only
            // here; otherwise a misspelt state would pass as any state.
            if (tr.from != AnimatorLayer::kAnyState) {
                t.from = stateIndex(tr.from);
                if (t.from < 0)
                    return Fault{tl + ".from",
                                 "no state " + quoted(tr.from) + inLayer + " (\"*\" is any state)"};
            }
            if (t.to < 0) return Fault{tl + ".to", "no state " + quoted(tr.to) + inLayer};
            if (!tr.trigger.empty()) {
                // Here too a failed lookup equals kNone, and must be refused or the transition
                // would run without its trigger.
                t.trigger = find(params, tr.trigger);
                if (t.trigger < 0) return Fault{tl + ".trigger", "no parameter " + quoted(tr.trigger)};
                if (params[size_t(t.trigger)].kind != Kind::Trigger)
                    return Fault{tl + ".trigger", quoted(tr.trigger) + " is not a trigger"};
            }
            // With none of the three, holds() would find nothing to wait for and the transition
            // would be taken at once.
            if (tr.trigger.empty() && tr.conditions.empty() && !tr.exitTime)
                return Fault{tl, "a transition needs a trigger, a condition or exitTime"};
            for (size_t ci = 0; ci < tr.conditions.size(); ++ci) {
                const AnimatorLayer::Condition& c = tr.conditions[ci];
                const std::string cl = at(tl + ".conditions", ci);
                const int p = find(params, c.param);
                if (p < 0) return Fault{cl + ".param", "no parameter " + quoted(c.param)};
                const bool numeric = c.test == Test::Greater || c.test == Test::Less;
                const Kind kind = params[size_t(p)].kind;
                // Conditions only read a slot and would leave the trigger set; the transition's
                // own trigger is the one Animator clears.
                if (kind == Kind::Trigger)
                    return Fault{cl + ".param",
                                 quoted(c.param) + " is a trigger; name it in the transition's trigger"};
                // Only numbers and flags are left here, so one comparison catches both mismatches:
                // "greater" on a flag and "true" on a number.
                if (numeric != (kind == Kind::Number))
                    return Fault{cl + ".test",
                                 quoted(c.param) + (numeric ? " is a flag: test true or false"
                                                            : " is a number: test greater or less")};
                conditions_.push_back({p, c.test, c.value});
            }
            // Pushed in authored order, which Animator::pick takes as priority.
            out.transitions.push_back(t);
        }
    }
    return std::nullopt;
}

}  // namespace qb
