#pragma once
// Turns its object steadily about one of its own axes: propellers, radar dishes, a swirl.
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/TypeInfo.h"

namespace qb {

class Spin : public Component {
public:
    static void describe(TypeInfo<Spin>& t);
    void Start() override;
    void Update() override;

    Vec3 axis = Vec3::up();  // in the object's own space
    float speed = 720;       // degrees per scaled second; negative turns the other way

private:
    Quat rest_;
    float angle_ = 0;
};

}  // namespace qb
