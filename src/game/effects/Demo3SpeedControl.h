#pragma once
// Lets an interface control or a scene event set a wanderer's speed.
#include "platform/engine/Component.h"
#include "platform/engine/TypeInfo.h"

namespace qb {

class BezierRandomSpline;

class Demo3SpeedControl : public Component {
public:
    static void describe(TypeInfo<Demo3SpeedControl>& t);

    void ChangeSpeed(float value);

    BezierRandomSpline* motionControl = nullptr;
};

}  // namespace qb
