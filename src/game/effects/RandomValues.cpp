/*
 * Start picks the colour, records the starting place and only then launches RandomPosition, which
 * runs as a sequence and moves the orb a little each frame. Hop targets are drawn around
 * initialPos, not around the current position, so the orb cannot wander off over time.
 */
#include "game/effects/RandomValues.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/render/Light.h"
#include "platform/engine/render/MeshRenderer.h"

namespace qb {

void RandomValues::describe(TypeInfo<RandomValues>& t) {
    t.field("initialPos", &RandomValues::initialPos);
    t.field("colour", &RandomValues::colour);
    t.field("light", &RandomValues::light).optional();
    t.op("RandomPosition", &RandomValues::RandomPosition);
}

// The hue circle is cut into six sectors; in each, one channel is at v, one at the minimum p, and
// the third falls (q) or rises (u) with f. Hue 0.25 at full s and v gives sector 1.5, so i = 1, f
// = 0.5 and the colour is (0.5, 1, 0). A hue of 1 wraps to sector 0, red.
Color RandomValues::fromHsv(float h, float s, float v) {
    const float sector = std::fmod(h * 6, 6.0f);
    const int i = static_cast<int>(sector);
    const float f = sector - static_cast<float>(i);
    const float p = v * (1 - s), q = v * (1 - s * f), u = v * (1 - s * (1 - f));
    switch (i) {
        case 0:
            return {v, u, p, 1};
        case 1:
            return {q, v, p, 1};
        case 2:
            return {p, v, u, 1};
        case 3:
            return {p, q, v, 1};
        case 4:
            return {u, p, v, 1};
        default:
            return {v, p, q, 1};
    }
}

void RandomValues::Start() {
    Random& random = engine().cosmeticRandom();
    const float h = random.value();
    const float s = random.value();
    const float v = random.range(0.5f, 1.0f);
    colour = fromHsv(h, s, v);
    if (light) light->color = colour;
    // Each orb's surface is its own: colouring it leaves every other object as it was.
    if (MeshRenderer* surface = object().getComponent<MeshRenderer>()) {
        surface->color = colour;
        surface->emissive = true;
    }
    initialPos = object().position();
    startSequence("RandomPosition", RandomPosition());
}

Sequence RandomValues::RandomPosition() {
    Random& random = engine().cosmeticRandom();
    for (;;) {
        Vec3 target;
        target.x = random.range(initialPos.x - threshold, initialPos.x + threshold);
        // An orb that starts at height 5 draws from -5 to 15, and draws below 10 become 10.
        target.y = std::max(threshold, random.range(initialPos.y - threshold, initialPos.y + threshold));
        target.z = random.range(initialPos.z - threshold, initialPos.z + threshold);
        float progress = 0;
        // The random number is the hop's duration in seconds; 0.5 s gives a rate of 2, so a 0.02 s
        // frame adds 0.04 to progress.
        const float rate = 1 / random.range(0.2f, 2.0f);
        const Vec3 from = object().position();
        while (progress < 1) {
            progress += time().deltaTime() * rate;
            object().setPosition(lerp(from, target, progress));
            // The endless loop gives up control only here. Progress starts at 0, so a hop waits at
            // least one frame.
            co_await nextFrame();
        }
    }
}

}  // namespace qb
