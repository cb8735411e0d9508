/*
 * Tests the animator's state machine on a controller built in code: layers of states, transitions
 * guarded by triggers, conditions and exit times, and events that call operations. The fixture
 * sets up one good controller on "wolf", which a test may alter before start(), since authoring is
 * checked and the entry state entered there. After that a test sets parameters, runs frames and
 * reads the current state, the Receiver's calls or the trace. Entering a state takes one frame and
 * leaves its time at 0; the following frames advance it.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "../EngineFixture.h"
#include "../TestComponents.h"
#include "app/AllTypes.h"
#include "platform/engine/animation/Animation.h"
#include "platform/engine/animation/Animator.h"

namespace qb::test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using Kind = AnimatorParameter::Kind;
using State = AnimatorLayer::State;
using Transition = AnimatorLayer::Transition;
using Condition = AnimatorLayer::Condition;
using Cmp = Condition::Test;
using Event = AnimatorLayer::Event;

constexpr float kStep = 0.125f;  // exact in binary, so state times land on event times

// `number` and `flag` are the values the parameter starts from, and returns to when the object is
// switched off and on.
AnimatorParameter param(std::string name, Kind kind, float number = 0, bool flag = false) {
    return {std::move(name), kind, number, flag};
}

// No clip is set here; the tests that need one assign it to the state afterwards.
State state(std::string name, float length = 0, bool loop = false, std::vector<Event> events = {}) {
    return {std::move(name), length, loop, "", std::move(events)};
}

// "*" as `from` matches any current state. An empty trigger leaves the conditions to decide, and
// `exitTime` holds the transition back until the state has run its length.
Transition when(std::string from, std::string to, std::string trigger, std::vector<Condition> conditions = {},
                bool exitTime = false) {
    return {std::move(from), std::move(to), std::move(trigger), std::move(conditions), exitTime};
}

// A wolf-like controller: Idle walks on speed, attacks on a trigger while armed, returns from the
// attack when it has run its length, and anything dies on "Kill".
class Controller : public EngineFixture {
protected:
    Controller() {
        registerAllTypes();
        registerTestComponents();
        obj_ = &object("wolf");
        receiver_ = &obj_->addComponent<Receiver>();
        anim_ = &obj_->addComponent<Animator>();
        anim_->parameters = {param("Speed", Kind::Number), param("Armed", Kind::Flag),
                             param("Go", Kind::Trigger), param("Kill", Kind::Trigger)};
        AnimatorLayer base;
        base.name = "Base";
        // Tests address these by position: index 3 is Attack, the one state here with a length.
        // With no entry named, the first state, Idle, is entered.
        base.states = {state("Idle"), state("Walk"), state("Run"), state("Attack", 0.5f), state("Dead")};
        // The order is the priority: the first transition that holds is taken. Tests also alter
        // these by index, so a new one belongs at the end.
        base.transitions = {
            when("Idle", "Walk", "", {{"Speed", Cmp::Greater, 0.5f}}),
            when("Walk", "Run", "", {{"Speed", Cmp::Greater, 0.9f}}),
            when("Walk", "Idle", "", {{"Speed", Cmp::Less, 0.1f}}),
            when("Idle", "Attack", "Go", {{"Armed", Cmp::True, 0}}),
            when("Attack", "Idle", "", {}, true),
            when("*", "Dead", "Kill"),
        };
        anim_->layers = {base};
    }
    // Calls `op` on the receiver with one text argument.
    Binding say(const std::string& what) {
        // The operation is looked up in the registry, so the test components must be registered
        // first. A call is recorded as "say " and the text.
        return Binding{receiver_, registry().of<Receiver>().op("say"), {what}};
    }
    std::string current() const { return anim_->currentStateName(0); }
    // Turns the trace into short lines in the order of the events, such as "wolf clip Idle" for a
    // state entered or "wolf param Speed = -2" for a value changed.
    std::vector<std::string> anims() const {
        std::vector<std::string> out;
        for (const auto& e : traced("anim")) {
            std::string line = e["obj"].get<std::string>();
            for (const char* key : {"clip", "trigger", "param"})
                if (e.contains(key)) line += std::string(" ") + key + " " + e[key].get<std::string>();
            if (e.contains("value")) line += " = " + e["value"].dump();
            out.push_back(line);
        }
        return out;
    }
    std::vector<std::string> errors() const {
        std::vector<std::string> out;
        for (const auto& e : traced("error")) out.push_back(e["value"]);
        return out;
    }

    SceneObject* obj_;
    Receiver* receiver_;
    Animator* anim_;
};

TEST_F(Controller, TransitionsFollowTheirTriggersConditionsAndExitTimes) {
    struct Step {
        std::function<void(Animator&)> act;
        // With 0 the state is checked straight after `act`, before any frame could take a
        // transition.
        int frames;
        const char* state;  // after the frames
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
        // Whether "Go" should still be set at the end, which tells a waiting trigger from a
        // consumed one.
        bool goLeftSet = false;
    };
    // The returned actions capture their argument by value, as they run long after these helpers
    // have returned.
    auto speed = [](float v) { return [v](Animator& a) { a.setFloat("Speed", v); }; };
    auto armed = [](bool v) { return [v](Animator& a) { a.setBool("Armed", v); }; };
    auto trigger = [](const char* t) { return [t](Animator& a) { a.setTrigger(t); }; };
    auto nothing = [](Animator&) {};
    // Frame counts include the entering frame. Attack is entered in one frame at time 0, is still
    // current after three more at 0.375 s, and gives way to Idle in the fourth, at 0.5 s.
    const Case cases[] = {
        {"a number above its threshold", {{speed(0.6f), 1, "Walk"}}},
        {"a number exactly at it is not above", {{speed(0.5f), 3, "Idle"}}},
        {"less than, back", {{speed(0.6f), 1, "Walk"}, {speed(0.05f), 1, "Idle"}}},
        {"one transition a frame", {{speed(1), 1, "Walk"}, {nothing, 1, "Run"}}},
        {"a trigger and its condition", {{armed(true), 0, "Idle"}, {trigger("Go"), 1, "Attack"}}},
        {"a trigger whose condition fails waits, set", {{trigger("Go"), 4, "Idle"}}, true},
        {"a waiting trigger fires once its condition holds",
         {{trigger("Go"), 3, "Idle"}, {armed(true), 1, "Attack"}, {nothing, 5, "Idle"}}},
        {"exit time: the attack runs its length, then returns",
         {{armed(true), 0, "Idle"},
          {trigger("Go"), 1, "Attack"},
          {nothing, 3, "Attack"},
          {nothing, 1, "Idle"}}},
        {"a consumed trigger does not fire again",
         {{armed(true), 0, "Idle"}, {trigger("Go"), 1, "Attack"}, {nothing, 6, "Idle"}}},
        {"any state, from a state of its own", {{speed(1), 2, "Run"}, {trigger("Kill"), 1, "Dead"}}},
        {"the first transition that holds wins; the later one keeps its trigger",
         {{armed(true), 0, "Idle"},
          {[](Animator& a) {
               // Both Idle to Walk and Idle to Attack hold now. Walk is listed first and wins, and
               // "Go" is left set.
               a.setFloat("Speed", 1);
               a.setTrigger("Go");
           },
           1, "Walk"}},
         true},
        {"a trigger with no transition from here stays set",
         {{speed(1), 2, "Run"}, {trigger("Go"), 3, "Run"}},
         true},
    };
    start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const Step& s : c.steps) {
            s.act(*anim_);
            run(s.frames, kStep);
            EXPECT_EQ(current(), s.state);
        }
        // For a trigger, getBool tells whether it is set and not yet consumed.
        EXPECT_EQ(anim_->getBool("Go"), c.goLeftSet);
        // The next case starts over, as a re-enabled controller does.
        obj_->setActive(false);
        obj_->setActive(true);
        // Asserted, because the later cases count on starting from Idle.
        ASSERT_EQ(current(), "Idle");
    }
}

TEST_F(Controller, AnyStateEntersItsTargetAgainOnlyWhenATriggerFiresIt) {
    // Appended after the "Kill" transition, so "Kill" goes first when both hold.
    anim_->layers[0].transitions.push_back(when("*", "Attack", "", {{"Speed", Cmp::Less, -1}}));
    start();
    anim_->setFloat("Speed", -2);
    run(1, kStep);
    EXPECT_EQ(current(), "Attack");
    run(2, kStep);
    // Two frames of 0.125 s since the entry. The condition still holds in both, and entering again
    // would have put the time back to 0.
    EXPECT_FLOAT_EQ(anim_->stateTime(0), 0.25f);  // not re-entered every frame
    anim_->setTrigger("Kill");
    run(1, kStep);
    // Speed is still -2, so without a second "Kill" this frame would move from Dead to Attack.
    // With it, Dead is entered again, which the second "wolf clip Dead" in the trace proves.
    anim_->setTrigger("Kill");
    run(1, kStep);
    EXPECT_EQ(current(), "Dead");
    EXPECT_THAT(anims(),
                ElementsAre("wolf clip Idle", "wolf param Speed = -2", "wolf clip Attack",
                            "wolf trigger Kill", "wolf clip Dead", "wolf trigger Kill", "wolf clip Dead"));
}

TEST_F(Controller, StandsStillAtTimeScaleZero) {
    anim_->layers[0].states[3].events = {Event{0.25f, {say("swing")}}};
    start();
    anim_->setBool("Armed", true);
    anim_->setTrigger("Go");
    run(1, kStep);
    engine().time().setTimeScale(0);
    anim_->setTrigger("Kill");
    run(10, kStep);
    EXPECT_EQ(current(), "Attack");
    // Attack was entered in the frame before the pause, so its time is still 0 and the event at
    // 0.25 s has not been reached.
    EXPECT_FLOAT_EQ(anim_->stateTime(0), 0);
    EXPECT_TRUE(receiver_->calls.empty());
    engine().time().setTimeScale(1);
    run(1, kStep);
    EXPECT_EQ(current(), "Dead");  // the trigger set while paused waited
}

TEST_F(Controller, EventsFireOncePerEntryWhenTheStateTimePassesThem) {
    // One event at each end of the state and one between: the first is due on entry, the last at
    // the very time the state is left.
    anim_->layers[0].states[3].events = {Event{0, {say("start")}}, Event{0.25f, {say("hit")}},
                                         Event{0.5f, {say("end")}}};
    start();
    anim_->setBool("Armed", true);
    anim_->setTrigger("Go");
    run(1, kStep);
    EXPECT_THAT(receiver_->calls, ElementsAre("say start"));  // on entry
    run(1, kStep);
    EXPECT_THAT(receiver_->calls, ElementsAre("say start"));
    run(1, kStep);
    EXPECT_THAT(receiver_->calls, ElementsAre("say start", "say hit"));
    // The second of these frames reaches 0.5 s. The last event must fire before the exit
    // transition leaves Attack, or "say end" would be lost.
    run(6, kStep);  // back to Idle at 0.5 s, after the last event
    EXPECT_THAT(receiver_->calls, ElementsAre("say start", "say hit", "say end"));
    EXPECT_EQ(current(), "Idle");

    receiver_->calls.clear();
    anim_->setTrigger("Go");
    run(1, kStep);
    // The time goes from 0 to 2 s, past 0.25 and 0.5. "say start" already fired on entry and must
    // not come twice, and the exit to Idle falls in the same frame.
    run(1, 2.0f);  // one long frame passes every event, in order, once
    EXPECT_THAT(receiver_->calls, ElementsAre("say start", "say hit", "say end"));
    EXPECT_EQ(current(), "Idle");
}

TEST_F(Controller, ALoopingStateFiresItsEventsEachRound) {
    anim_->layers[0].states[0] = state("Idle", 0.5f, true, {Event{0.25f, {say("blink")}}});
    start();
    // The entry at start() counts as time 0, so four frames reach 0.5 s and pass the event at 0.25
    // s once.
    run(4, kStep);
    EXPECT_THAT(receiver_->calls, ElementsAre("say blink"));
    // From 0.5 to 1.5 s the state passes 0.75 and 1.25, which makes three calls in total.
    run(1, 1.0f);  // two more rounds in one frame
    EXPECT_EQ(receiver_->calls.size(), 3u);
}

// An event whose call switches the controller's object off ends the step there: the event after it
// waits for the next entry.
TEST_F(Controller, AnEventThatSwitchesTheObjectOffEndsTheStep) {
    SceneObject& other = object("other");
    Receiver& second = other.addComponent<Receiver>();
    Animator& anim = other.addComponent<Animator>();
    int offs = 0;
    // The binding keeps this object's address, and the call refers to `offs` and `other`, so these
    // locals must live through both runs.
    OpInfo off;
    off.name = "off";
    off.call = [&](Component&, std::span<const Value>) {
        // Only the first call switches the object off; the second lets the step go on to the next
        // event.
        if (offs++ == 0) other.setActive(false);
    };
    // Both events are due at 0.5 s. Equal times are allowed, and they fire in the order listed.
    anim.layers = {
        AnimatorLayer{"Base",
                      "",
                      {state("Die", 1, false, {Event{0.5f, {Binding{&second, &off, {}}}}, Event{0.5f, {}}})},
                      {}}};
    anim.layers[0].states[0].events[1].calls = {
        Binding{&second, registry().of<Receiver>().op("say"), {std::string("bye")}}};
    start();
    run(4, kStep);
    EXPECT_FALSE(other.activeSelf());
    EXPECT_TRUE(second.calls.empty());
    other.setActive(true);
    // Switching on entered "Die" afresh at time 0, so four more frames reach 0.5 s again. "off" is
    // called a second time, and now "bye" follows.
    run(4, kStep);
    EXPECT_EQ(offs, 2);
    EXPECT_THAT(second.calls, ElementsAre("say bye"));
}

// Layers step in order, each with its own state and time; a trigger taken by one is gone for the next.
TEST_F(Controller, LayersStepOnTheirOwnAndTheFirstToTakeATriggerConsumesIt) {
    // The entry is named because Wave, not Rest, is the first state in the list.
    AnimatorLayer upper{"Upper", "Rest", {state("Wave", 0.25f), state("Rest"), state("Duck")}, {}};
    upper.transitions = {when("Rest", "Duck", "Kill"), when("Rest", "Wave", "Go"),
                         when("Wave", "Rest", "", {}, true)};
    anim_->layers.push_back(upper);
    start();
    EXPECT_EQ(anim_->currentStateName(1), "Rest");
    anim_->setTrigger("Go");  // the base layer is not armed: the upper one takes it
    run(1, kStep);
    EXPECT_EQ(current(), "Idle");
    EXPECT_EQ(anim_->currentStateName(1), "Wave");
    EXPECT_FALSE(anim_->getBool("Go"));
    // Wave is 0.25 s long, so its exit time comes two frames after the entry.
    run(2, kStep);
    EXPECT_EQ(anim_->currentStateName(1), "Rest");
    // Both layers have a transition for this trigger. The base layer steps first and takes it, so
    // the upper one stays in Rest instead of going to Duck.
    anim_->setTrigger("Kill");
    run(1, kStep);
    EXPECT_EQ(current(), "Dead");
    EXPECT_EQ(anim_->currentStateName(1), "Rest");
}

TEST_F(Controller, NamesStatesAndParametersByIdAndByName) {
    start();
    EXPECT_EQ(anim_->layerCount(), 1);
    EXPECT_TRUE(anim_->isInState(0, "Idle"));
    EXPECT_FALSE(anim_->isInState(0, "Walk"));
    // A layer index out of range, on either side, gives an empty name.
    EXPECT_EQ(anim_->currentStateName(1), "");
    EXPECT_EQ(anim_->currentStateName(-1), "");
    // Ids are positions in the authored lists; -1 stands for an unknown name or layer.
    EXPECT_EQ(anim_->stateId(0, "Attack"), 3);
    EXPECT_EQ(anim_->stateId(0, "Jump"), -1);
    EXPECT_EQ(anim_->stateId(2, "Idle"), -1);

    const int speed = anim_->paramId("Speed");
    const int go = anim_->paramId("Go");
    EXPECT_EQ(speed, 0);
    EXPECT_EQ(go, 2);
    EXPECT_EQ(anim_->paramId("Blend"), -1);
    anim_->setFloat(speed, 0.75f);
    anim_->setFloat(speed, 0.75f);  // unchanged: no trace line
    EXPECT_FLOAT_EQ(anim_->getFloat("Speed"), 0.75f);
    // 0.75 lies above the 0.5 that leads to Walk and below the 0.9 that leads on to Run.
    run(1, kStep);
    EXPECT_EQ(anim_->currentState(0), anim_->stateId(0, "Walk"));
    anim_->setTrigger(go);
    EXPECT_TRUE(anim_->getBool(go));
    // No frame runs between setting and resetting, so no transition can consume the trigger; the
    // reset adds no trace line either.
    anim_->resetTrigger(go);
    EXPECT_FALSE(anim_->getBool(go));
    EXPECT_THAT(anims(), ElementsAre("wolf clip Idle", "wolf param Speed = 0.75", "wolf clip Walk",
                                     "wolf trigger Go"));
    // Looking up unknown names and layers is no error, unlike setting through them.
    EXPECT_TRUE(errors().empty());
}

TEST_F(Controller, WrongNamesIdsAndKindsLogAnErrorAndChangeNothing) {
    start();
    anim_->setFloat("Blend", 1);
    // The id is valid but the kind is wrong, so the parameter's kind has to be checked as well as
    // the id.
    anim_->setFloat(anim_->paramId("Armed"), 1);
    anim_->setBool(anim_->paramId("Speed"), true);
    anim_->setTrigger(anim_->paramId("Armed"));
    anim_->setTrigger(17);
    // One error for each call, in call order.
    EXPECT_THAT(
        errors(),
        ElementsAre(HasSubstr("\"wolf\" has no parameter \"Blend\""),
                    HasSubstr("setFloat of \"Armed\", a flag"), HasSubstr("setBool of \"Speed\", a number"),
                    HasSubstr("setTrigger of \"Armed\", a flag"), HasSubstr("parameter id 17")));
    EXPECT_FALSE(anim_->getBool("Armed"));
    EXPECT_FLOAT_EQ(anim_->getFloat("Speed"), 0);
}

TEST_F(Controller, OperationsByNameAsBindingsCallThem) {
    start();
    const TypeInfoBase& t = registry().of<Animator>();
    // The arguments are given in the operation's order: the parameter's name, then the value.
    t.op("setFloat")->invoke(*anim_, std::vector<Value>{std::string("Speed"), 1.0f});
    t.op("setBool")->invoke(*anim_, std::vector<Value>{std::string("Armed"), true});
    t.op("setTrigger")->invoke(*anim_, std::vector<Value>{std::string("Kill")});
    EXPECT_FLOAT_EQ(anim_->getFloat("Speed"), 1);
    EXPECT_TRUE(anim_->getBool("Armed"));
    // No frame has run, so the "Kill" transition has not consumed the trigger yet.
    EXPECT_TRUE(anim_->getBool("Kill"));
    t.op("resetTrigger")->invoke(*anim_, std::vector<Value>{std::string("Kill")});
    EXPECT_FALSE(anim_->getBool("Kill"));
}

TEST_F(Controller, SwitchedOffAndOnItStartsOverFromItsDefaults) {
    // 0.25 lies between Walk's two thresholds, 0.1 and 0.9, so neither Speed transition can leave
    // the entry state.
    anim_->parameters[0].number = 0.25f;
    anim_->layers[0].entry = "Walk";
    start();
    EXPECT_EQ(current(), "Walk");
    anim_->setFloat("Speed", 0.75f);
    anim_->setTrigger("Kill");
    run(1, kStep);
    EXPECT_EQ(current(), "Dead");
    obj_->setActive(false);
    obj_->setActive(true);
    EXPECT_EQ(current(), "Walk");
    EXPECT_FLOAT_EQ(anim_->getFloat("Speed"), 0.25f);
    // Switched off before a frame runs, so only the restart can have cleared the trigger.
    anim_->setTrigger("Kill");
    obj_->setActive(false);  // a trigger left set goes too
    obj_->setActive(true);
    EXPECT_FALSE(anim_->getBool("Kill"));
}

TEST_F(Controller, AStateMayPlayAClipOfTheObjectsAnimation) {
    Animation& legacy = obj_->addComponent<Animation>();
    AnimationClip swing;
    swing.name = "swing";
    swing.length = 0.5f;
    swing.tracks = {
        AnimationClip::Track{"", AnimationClip::Property::Scale, {{0, {1, 1, 1}}, {0.5f, {3, 3, 3}}}}};
    legacy.clips = {swing};
    anim_->layers[0].states[3].clip = "swing";
    start();
    anim_->setBool("Armed", true);
    anim_->setTrigger("Go");
    run(1, kStep);
    EXPECT_TRUE(legacy.isPlaying("swing"));
    // The clip starts with the state and advances from the next frame on. Two frames make 0.25 s,
    // halfway from scale 1 to 3.
    run(2, kStep);
    EXPECT_FLOAT_EQ(obj_->localScale().x, 2);
}

// Authoring faults, each named by its field; the controller stays switched off.
TEST_F(Controller, FaultyAuthoringIsRefusedAtAwakeNamingTheField) {
    struct Case {
        // Breaks one thing in a copy of the good controller. The indices in `error` count on its
        // four parameters, five states and six transitions, so an appended one is number 4, 5 or
        // 6.
        std::function<void(Animator&)> spoil;
        const char* error;
    };
    const Case cases[] = {
        {[](Animator& a) { a.parameters.push_back(param("Go", Kind::Flag)); },
         "field \"Animator.parameters[4].name\": a second parameter named \"Go\""},
        {[](Animator& a) { a.layers[0].states.push_back(state("Walk")); },
         "field \"Animator.layers[0].states[5].name\": a second state named \"Walk\" in layer \"Base\""},
        {[](Animator& a) { a.layers[0].transitions[0].from = "Sleep"; },
         "field \"Animator.layers[0].transitions[0].from\": no state \"Sleep\" in layer \"Base\""},
        {[](Animator& a) { a.layers[0].transitions[1].to = "Sprint"; },
         "field \"Animator.layers[0].transitions[1].to\": no state \"Sprint\" in layer \"Base\""},
        {[](Animator& a) { a.layers[0].transitions[0].conditions[0].param = "Blend"; },
         "field \"Animator.layers[0].transitions[0].conditions[0].param\": no parameter \"Blend\""},
        {[](Animator& a) { a.layers[0].transitions[3].conditions[0].test = Cmp::Greater; },
         "transitions[3].conditions[0].test\": \"Armed\" is a flag: test true or false"},
        {[](Animator& a) { a.layers[0].transitions[0].conditions[0].param = "Go"; },
         "\"Go\" is a trigger; name it in the transition's trigger"},
        {[](Animator& a) { a.layers[0].transitions[5].trigger = "Armed"; },
         "transitions[5].trigger\": \"Armed\" is not a trigger"},
        {[](Animator& a) { a.layers[0].transitions[5].trigger = "Hit"; },
         "transitions[5].trigger\": no parameter \"Hit\""},
        {[](Animator& a) { a.layers[0].transitions.push_back(when("Idle", "Walk", "")); },
         "transitions[6]\": a transition needs a trigger, a condition or exitTime"},
        {[](Animator& a) { a.layers[0].entry = "Sleep"; }, "layers[0].entry\": no state \"Sleep\""},
        {[](Animator& a) {
             // Attack is 0.5 s long, so an event at 0.75 s could not be reached.
             a.layers[0].states[3].events = {Event{0.75f, {}}};
         },
         "states[3].events[0].time\": an event at 0.750000 s lies outside the state's length of 0.500000 s"},
        {[](Animator& a) {
             a.layers[0].states[3].events = {Event{0.25f, {}}, Event{0.125f, {}}};
         },
         "states[3].events[1].time\": goes back in time"},
        {[](Animator& a) { a.layers[0].states[3].clip = "swing"; },
         "states[3].clip\": clip \"swing\" needs an Animation on the same object"},
        {[](Animator& a) {
             a.layers.push_back(AnimatorLayer{"Upper", "", {}, {}});
         },
         "layers[1].states\": a layer needs at least one state"},
    };
    std::vector<Animator*> spoilt;
    for (size_t i = 0; i < std::size(cases); ++i) {
        Animator& a = object("bad" + std::to_string(i)).addComponent<Animator>();
        // Copied and spoilt before start(), because the authoring is checked when the object
        // wakes.
        a.parameters = anim_->parameters;
        a.layers = anim_->layers;
        cases[i].spoil(a);
        spoilt.push_back(&a);
    }
    start();
    run(1, kStep);
    const std::vector<std::string> errs = errors();
    // The fixture's own controller adds no error, and a refused one must report exactly once.
    // Asserted, since the loop below indexes this list.
    ASSERT_EQ(errs.size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].error);
        // Errors come in the order in which the objects were created, so error i belongs to "bad"
        // i.
        EXPECT_THAT(errs[i], HasSubstr("object \"bad" + std::to_string(i) + "\", field \"Animator."));
        EXPECT_THAT(errs[i], HasSubstr(cases[i].error));
        EXPECT_FALSE(spoilt[i]->enabled());
        // A refused controller enters no state, so there is no name to give.
        EXPECT_EQ(spoilt[i]->currentStateName(0), "");
    }
}

}  // namespace
}  // namespace qb::test
