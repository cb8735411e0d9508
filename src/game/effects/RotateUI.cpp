/*
 * Enabling starts the endless tween sequence and disabling stops it. The sequence's locals are
 * lost then, but currentAngle is a member updated each frame, so a restart carries on from the
 * roll on screen.
 */
#include "game/effects/RotateUI.h"

#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"

namespace qb {

void RotateUI::describe(TypeInfo<RotateUI>& t) {
    t.field("currentAngle", &RotateUI::currentAngle);
    t.op("RandomRotate", &RotateUI::RandomRotate);
}

void RotateUI::OnEnable() {
    startSequence("RandomRotate", RandomRotate());
}

void RotateUI::OnDisable() {
    stopAllSequences();
}

Sequence RotateUI::RandomRotate() {
    Random& random = engine().cosmeticRandom();
    for (;;) {
        const float duration = random.range(minDelay, maxDelay);
        const float change = random.range(-maxAngle, maxAngle);
        const float start = currentAngle, end = currentAngle + change;
        float progress = 0;
        const float rate = 1 / duration;
        do {
            progress += time().deltaTime() * rate;
            // lerpAngle takes the shorter way round, which matches the intended turn as long as
            // maxAngle stays below 180.
            currentAngle = lerpAngle(start, end, progress);
            object().setLocalEulerAngles({0, 0, currentAngle});
            co_await nextFrame();
        } while (progress < 1);
    }
}

}  // namespace qb
