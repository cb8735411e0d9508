#pragma once
// Keeps a child upright against its parent's roll: the child's own pitch and heading are dropped and
// the parent's local roll is cancelled every frame.
#include "platform/engine/Component.h"
#include "platform/engine/TypeInfo.h"

namespace qb {

class CompensateRotation : public Component {
public:
    static void describe(TypeInfo<CompensateRotation>& t);

    void Start() override;
    void Update() override;

    SceneObject* t = nullptr;  // the parent, taken at start
};

}  // namespace qb
