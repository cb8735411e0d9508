#pragma once
// A button that switches two sets of target images off and on together: the blue target's state
// decides, the red set follows it, and the button's label says what the next press does.
#include "platform/engine/Component.h"
#include "platform/engine/TypeInfo.h"

namespace qb {

class Image;

class DisableTargets : public Component {
public:
    static void describe(TypeInfo<DisableTargets>& t);

    void Click();

    Image* TargetBlue = nullptr;
    Image* TargetRed = nullptr;
};

}  // namespace qb
