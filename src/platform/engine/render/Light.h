#pragma once
// The sun: a directional light shining along its object's forward axis, with the scene's ambient
// light. The window front lights the scene by its first live light, or by a default sun without one.
// Plain state: no drawing here.
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/TypeInfo.h"

namespace qb {

class Light : public Component {
public:
    static void describe(TypeInfo<Light>& t);
    ~Light() override;

    // A derived type that overrides these calls them too: they keep the render list.
    void OnEnable() override;
    void OnDisable() override;

    // The way the light travels, in world space (unit length).
    Vec3 direction() const;

    static constexpr Color kDefaultColor{1, 0.96f, 0.88f, 1};
    static constexpr Color kDefaultAmbient{0.42f, 0.45f, 0.50f, 1};

    Color color = kDefaultColor;
    float intensity = 1;
    Color ambientColor = kDefaultAmbient;
};

}  // namespace qb
