#pragma once
// An authored layer of the animation controller: named states and the transitions between them.
// Scene files write
//   {"name": "Base", "entry": "Idle",
//    "states": [{"name": "Idle"},
//               {"name": "Left Attack", "length": 0.8, "clip": "LeftAttack",
//                "events": [{"time": 0.4, "calls": [{"target": "@wolf#Receiver", "op": "ping"}]}]}],
//    "transitions": [{"from": "Idle", "to": "Left Attack", "trigger": "LeftAttack"},
//                    {"from": "Left Attack", "to": "Idle", "exitTime": true},
//                    {"from": "*", "to": "Dead", "conditions": [{"param": "Death1", "test": "true"}]}]}
// A state's length is in scaled seconds; its optional clip is one of the clips of the Animation
// component on the same object, played on entry. Events call operations at seconds from the state's
// entry (in a looping state, from the start of each round). "entry" empty means the first state;
// "from" "*" means any state.
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/TypeInfo.h"

namespace qb {

struct AnimatorLayer {
    static constexpr std::string_view kAnyState = "*";

    struct Event {
        static void describe(TypeInfo<Event>& t);
        float time = 0;
        std::vector<Binding> calls;
    };

    struct State {
        static void describe(TypeInfo<State>& t);
        std::string name;
        float length = 0;
        bool loop = false;
        std::string clip;
        std::vector<Event> events;
    };

    struct Condition {
        enum class Test { Greater, Less, True, False };
        static void describe(TypeInfo<Condition>& t);
        std::string param;
        Test test = Test::True;
        float value = 0;  // what a number is compared with
    };

    // Fires when every part given holds: the trigger is set, each condition holds, and with exitTime
    // the state's length has run out.
    struct Transition {
        static void describe(TypeInfo<Transition>& t);
        std::string from;
        std::string to;
        std::string trigger;
        std::vector<Condition> conditions;
        bool exitTime = false;
    };

    static void describe(TypeInfo<AnimatorLayer>& t);

    std::string name;
    std::string entry;
    std::vector<State> states;
    std::vector<Transition> transitions;
};

template <>
struct EnumNames<AnimatorLayer::Condition::Test> {
    static std::vector<std::string> get() { return {"greater", "less", "true", "false"}; }
};

}  // namespace qb
