#pragma once
// Keeps its object over the ground under a camera: same x and z, own height, the camera's local
// heading.
#include "platform/engine/Component.h"
#include "platform/engine/TypeInfo.h"

namespace qb {

class SyncCameras : public Component {
public:
    static void describe(TypeInfo<SyncCameras>& t);

    void Update() override;

    SceneObject* cam = nullptr;
};

}  // namespace qb
