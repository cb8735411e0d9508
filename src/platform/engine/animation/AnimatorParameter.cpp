/*
 * Ties a parameter's fields to their scene file names; number and flag are the values Animator
 * resets to.
 */
#include "platform/engine/animation/AnimatorParameter.h"

namespace qb {

void AnimatorParameter::describe(TypeInfo<AnimatorParameter>& t) {
    t.field("name", &AnimatorParameter::name);
    t.field("kind", &AnimatorParameter::kind);
    t.field("number", &AnimatorParameter::number);
    t.field("flag", &AnimatorParameter::flag);
}

}  // namespace qb
