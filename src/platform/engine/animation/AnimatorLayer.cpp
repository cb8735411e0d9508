/*
 * Ties the fields of a layer and its nested events, states, conditions and transitions to their
 * names in scene files. States and parameters are still referred to by name here;
 * AnimatorGraph::build turns those names into indices and checks them.
 */
#include "platform/engine/animation/AnimatorLayer.h"

namespace qb {

void AnimatorLayer::Event::describe(TypeInfo<Event>& t) {
    t.field("time", &Event::time);
    t.field("calls", &Event::calls);
}

void AnimatorLayer::State::describe(TypeInfo<State>& t) {
    t.field("name", &State::name);
    t.field("length", &State::length);
    t.field("loop", &State::loop);
    t.field("clip", &State::clip);
    t.field("events", &State::events);
}

void AnimatorLayer::Condition::describe(TypeInfo<Condition>& t) {
    t.field("param", &Condition::param);
    t.field("test", &Condition::test);
    // Read only by the greater and less tests; a flag's test ignores it.
    t.field("value", &Condition::value);
}

void AnimatorLayer::Transition::describe(TypeInfo<Transition>& t) {
    t.field("from", &Transition::from);
    // Left empty, the transition needs no trigger.
    t.field("to", &Transition::to);
    t.field("trigger", &Transition::trigger);
    t.field("conditions", &Transition::conditions);
    t.field("exitTime", &Transition::exitTime);
}

void AnimatorLayer::describe(TypeInfo<AnimatorLayer>& t) {
    t.field("name", &AnimatorLayer::name);
    t.field("entry", &AnimatorLayer::entry);
    t.field("states", &AnimatorLayer::states);
    t.field("transitions", &AnimatorLayer::transitions);
}

}  // namespace qb
