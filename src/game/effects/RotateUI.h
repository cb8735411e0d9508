#pragma once
// Wobbles a widget's roll at random: tween after tween, each by up to 70 degrees either way over 0.1
// to 1 second. The roll reached is kept across a disable, and the next tween starts from it.
#include "platform/engine/Component.h"
#include "platform/engine/Sequence.h"
#include "platform/engine/TypeInfo.h"

namespace qb {

class RotateUI : public Component {
public:
    static void describe(TypeInfo<RotateUI>& t);
    static constexpr float maxAngle = 70;    // degrees
    static constexpr float minDelay = 0.1f;  // seconds
    static constexpr float maxDelay = 1.0f;

    void OnEnable() override;
    void OnDisable() override;
    Sequence RandomRotate();

    float currentAngle = 0;  // degrees; never wrapped
};

}  // namespace qb
