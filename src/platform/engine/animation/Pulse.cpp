/*
 * Start records the meshes' colours and the object's scale; Update works out each frame from those
 * records, so dimming and swelling never compound.
 */
#include "platform/engine/animation/Pulse.h"

#include <cmath>

#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/render/MeshRenderer.h"

namespace qb {

namespace {
constexpr float kTwoPi = 6.2831853f;
constexpr float kBlinkOn = 0.25f;  // of a period
}  // namespace

void Pulse::describe(TypeInfo<Pulse>& t) {
    t.field("period", &Pulse::period);
    t.field("low", &Pulse::low);
    t.field("swell", &Pulse::swell);
    t.field("blink", &Pulse::blink);
    t.field("phase", &Pulse::phase);
}

float Pulse::level(float periods, bool blink) {
    // Floor also wraps negative times: -0.25 becomes 0.75.
    const float f = periods - std::floor(periods);
    if (blink) return f < kBlinkOn ? 1.0f : 0.0f;
    return 0.5f - 0.5f * std::cos(kTwoPi * f);
}

void Pulse::Start() {
    std::vector<MeshRenderer*> found;
    object().getComponentsInChildren<MeshRenderer>(found, true);
    for (MeshRenderer* m : found) {
        bool ownPulse = false;
        // Climbs from the mesh to just below this object; a Pulse met on the way keeps the mesh
        // out of this one's list.
        for (const SceneObject* o = &m->object(); o != &object() && !ownPulse; o = o->parent())
            ownPulse = o->getComponent<Pulse>() != nullptr;
        if (!ownPulse) meshes_.push_back({m, m->color});
    }
    scale_ = object().localScale();
    periods_ = phase;
}

void Pulse::Update() {
    // Guards the division below; colours and scale stay as they are.
    if (period <= 0) return;
    periods_ = std::fmod(periods_ + time().deltaTime() / period, 1.0f);
    const float v = level(periods_, blink);
    // With low 0.4, a level of 0.5 gives 0.7 of the recorded colour; alpha is left alone.
    const float b = low + (1 - low) * v;
    for (const Lit& l : meshes_) l.mesh->color = {l.color.r * b, l.color.g * b, l.color.b * b, l.color.a};
    if (swell != 0) object().setLocalScale(scale_ * (1 + swell * v));
}

}  // namespace qb
