#pragma once
// Swings its object to and fro about one of its own axes while a body walks: a leg from the hip, a
// tail, a head nodding. The swing follows the distance the body covers on the ground, one full
// to-and-fro every strideLength, so the feet keep pace with any speed; its size grows with the
// body's speed up to fullSpeed and eases back to the object's resting pose when the body stands.
// phase (0..1 of a stride) sets legs apart: 0 and 0.5 for a pair.
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/TypeInfo.h"

namespace qb {

class StrideSwing : public Component {
public:
    static void describe(TypeInfo<StrideSwing>& t);
    void Start() override;
    void Update() override;

    SceneObject* body = nullptr;  // whose walking drives the swing; the object's parent when unset
    Vec3 axis = Vec3::right();    // in the object's own space
    float amplitude = 30;         // degrees either side of rest at full speed
    float strideLength = 1.8f;    // ground distance of one full swing, in units
    float fullSpeed = 4;          // units per second at which the swing reaches its amplitude
    float phase = 0;              // fraction of a stride

    // The swing's angle in degrees for a stride position (in strides) and a weight in 0..1.
    static float angleAt(float amplitude, float strides, float weight);
    // The weight after dt seconds of easing toward the one a speed asks for.
    static float easeWeight(float weight, float speed, float fullSpeed, float dt);

private:
    SceneObject* driver_ = nullptr;
    Quat rest_;
    Vec3 lastPosition_;
    float strides_ = 0;
    float weight_ = 0;
};

}  // namespace qb
