#pragma once
// A soft dark patch on the ground under its object, where the ground is straight below: the cheap
// shadow that keeps characters and vehicles standing on the street instead of floating over it.
// It fades and widens as the object rises, and is gone above maxHeight. Plain state: the window
// front finds the ground and draws it.
#include "platform/engine/Component.h"
#include "platform/engine/TypeInfo.h"

namespace qb {

class BlobShadow : public Component {
public:
    static void describe(TypeInfo<BlobShadow>& t);
    ~BlobShadow() override;
    void OnEnable() override;
    void OnDisable() override;

    float radius = 0.8f;     // on the ground, in units
    float length = 1;        // along the object's forward axis, as a multiple of the radius
    float maxHeight = 30;    // units above the ground
    float darkness = 0.45f;  // opacity when the object stands on the ground
};

}  // namespace qb
