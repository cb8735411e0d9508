#pragma once
// Makes its object's meshes throb, and those of its children (a ring built of segments throbs as
// one; a child with a Pulse of its own keeps to that one): each colour dims to `low` of itself and comes back
// each period, and the object may swell by `swell` of its size at the bright peak. A blink is on for the
// first quarter of each period and off for the rest (warning lights); otherwise the wave is smooth (glowing
// rings, beacons). Runs on scaled time, so a paused game holds it still.
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/TypeInfo.h"

namespace qb {

class MeshRenderer;

class Pulse : public Component {
public:
    static void describe(TypeInfo<Pulse>& t);
    void Start() override;
    void Update() override;

    float period = 1;  // scaled seconds
    float low = 0.4f;  // brightness at the dimmest, as a fraction of the authored colour
    float swell = 0;   // extra size at the peak, as a fraction
    bool blink = false;
    float phase = 0;  // fraction of a period, to keep neighbours out of step

    // 0 at the dimmest, 1 at the brightest, for a time in periods.
    static float level(float periods, bool blink);

private:
    struct Lit {
        MeshRenderer* mesh;
        Color color;  // as authored
    };
    std::vector<Lit> meshes_;
    Vec3 scale_;
    float periods_ = 0;
};

}  // namespace qb
