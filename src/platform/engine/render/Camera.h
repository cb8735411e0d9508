#pragma once
// What the scene is seen through, placed by its object's position and rotation (scale is ignored).
// The window front draws through the live camera of the highest depth, the one live the longest
// among equals (RenderList::activeCamera). The sky shades from clearColor overhead to horizonColor
// at the horizon; objects fade into horizonColor from fogStart to farClip, so the far plane never
// shows as an edge. Plain state: no drawing here.
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/TypeInfo.h"
#include "platform/engine/render/Mat4.h"

namespace qb {

class Camera : public Component {
public:
    static void describe(TypeInfo<Camera>& t);
    ~Camera() override;

    // A derived type that overrides these calls them too: they keep the render list.
    void OnEnable() override;
    void OnDisable() override;

    // World to view space: x right, y up, z forward from the camera.
    Mat4 view() const;
    // View to clip space for a window of that width / height. Out-of-range fields are brought into
    // range here rather than rejected: a field of view within [1, 179] degrees, a near plane at
    // 0.01 at least, a far plane beyond the near one.
    Mat4 projection(float aspect) const;
    float effectiveNear() const;
    float effectiveFar() const;
    float effectiveFieldOfView() const;

    float fieldOfView = 60;  // vertical, degrees
    float nearClip = 0.3f;   // scene units
    float farClip = 1000;
    static constexpr Color kDefaultClearColor{0.33f, 0.55f, 0.86f, 1};

    Color clearColor = kDefaultClearColor;
    Color horizonColor{0.80f, 0.87f, 0.93f, 1};
    float fogStart = 80;  // scene units from the camera
    float depth = 0;
};

}  // namespace qb
