#pragma once
// A light orb: coloured once at start with a random colour of at least half brightness (its light,
// and its own glowing surface), then drifting for ever in straight hops of random length to random
// points around its starting place, never lower than threshold.
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Sequence.h"
#include "platform/engine/TypeInfo.h"

namespace qb {

class Light;

class RandomValues : public Component {
public:
    static void describe(TypeInfo<RandomValues>& t);

    static constexpr float threshold = 10;  // half-width of the wandering box, and the lowest target height

    void Start() override;
    Sequence RandomPosition();

    // From hue, saturation and value, each 0 to 1.
    static Color fromHsv(float h, float s, float v);

    Vec3 initialPos;
    Color colour;
    Light* light = nullptr;
};

}  // namespace qb
