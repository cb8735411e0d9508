#pragma once
// The helicopter's landing sensor. Every physics step two rays go straight down from two points of
// the helicopter (nose and tail); dontdestroy says whether both strike building geometry, so that
// touching a building counts as landing only while the helicopter sits squarely over a roof.
// The rays are unlimited and see the default query layers; `layer` is not applied to them.
#include <optional>

#include "platform/engine/Component.h"
#include "platform/engine/TypeInfo.h"
#include "platform/engine/physics/PhysicsWorld.h"

namespace qb {

class parkdistance : public Component {
public:
    static constexpr const char* kBuildingTag = "Buildings";
    static constexpr const char* kGroundTag = "roadandfloor";

    static void describe(TypeInfo<parkdistance>& t);

    void FixedUpdate() override;

    // Whether a contact beginning with `other` sets the helicopter down: ground always, a building
    // only while both rays are over building geometry.
    bool countsAsLanding(const SceneObject& other) const;

    SceneObject* ray1Point = nullptr;
    SceneObject* ray2Point = nullptr;
    // Corner markers, authored, read by nothing.
    SceneObject* parkPointFr = nullptr;
    SceneObject* parkPointFl = nullptr;
    SceneObject* parkPointRr = nullptr;
    SceneObject* parkPointRl = nullptr;
    int layer = 0;  // authored layer mask, read by nothing
    // World-axis offsets of the rays' origins from their points.
    float raycast1offsetZ = 0;
    float raycast1offsetY = 0;
    float raycast1offsetX = 0;
    float raycast2offsetZ = 0;
    float raycast2offsetY = 0;
    float raycast2offsetX = 0;
    float RayCastRange = 0;  // scales the ray direction; never limits the ray
    bool dontdestroy = false;
    SceneObject* explosion = nullptr;  // authored, read by nothing

private:
    std::optional<RaycastHit> cast(const SceneObject& point, Vec3 offset) const;

    std::optional<RaycastHit> hit1;
    std::optional<RaycastHit> hit2;
};

}  // namespace qb
