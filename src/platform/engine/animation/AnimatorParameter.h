#pragma once
// An authored parameter of the animation controller. Scene files write
//   {"name": "Blend", "kind": "number", "number": 0}
//   {"name": "Death1", "kind": "flag", "flag": false}
//   {"name": "Hit", "kind": "trigger"}
// A trigger is a flag that the transition it fires clears; "flag" is its value at start too.
#include <string>
#include <vector>

#include "platform/engine/TypeInfo.h"

namespace qb {

struct AnimatorParameter {
    enum class Kind { Number, Flag, Trigger };

    static void describe(TypeInfo<AnimatorParameter>& t);

    std::string name;
    Kind kind = Kind::Number;
    float number = 0;
    bool flag = false;
};

template <>
struct EnumNames<AnimatorParameter::Kind> {
    static std::vector<std::string> get() { return {"number", "flag", "trigger"}; }
};

}  // namespace qb
