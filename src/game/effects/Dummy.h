#pragma once
// A test mover: slides its object along its own x and z axes by the "Horizontal" and "Vertical"
// input axes, at speed units per second.
#include "platform/engine/Component.h"
#include "platform/engine/Input.h"
#include "platform/engine/TypeInfo.h"

namespace qb {

class Dummy : public Component {
public:
    static void describe(TypeInfo<Dummy>& t);

    void Awake() override;
    void Update() override;

    float speed = 2;

private:
    Input::Id horizontal_ = 0, vertical_ = 0;
};

}  // namespace qb
