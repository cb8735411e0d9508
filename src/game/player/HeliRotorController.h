#pragma once
// Spins a rotor about one of its own axes at a speed the helicopter sets.
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/TypeInfo.h"

namespace qb {

class HeliRotorController : public Component {
public:
    enum class Axis { X, Y, Z };
    static constexpr float kMaxSpeed = 3000;  // degrees per second

    static void describe(TypeInfo<HeliRotorController>& t);
    void Start() override;
    void Update() override;

    float RotarSpeed() const { return _rotarSpeed; }
    // Held to 0..kMaxSpeed.
    void setRotarSpeed(float degreesPerSecond);

    Axis RotateAxis = Axis::Y;
    float rotateDegree = 0;
    Vec3 OriginalRotate;  // local Euler angles at start

private:
    float _rotarSpeed = 0;
};

template <>
struct EnumNames<HeliRotorController::Axis> {
    static std::vector<std::string> get() { return {"X", "Y", "Z"}; }
};

}  // namespace qb
