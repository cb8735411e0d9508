#pragma once
// The animal character's input: the stick it walks and turns by, read from two named virtual axes
// (resolved once). An empty name reads 0, for an animal whose walking another component drives.
// While this component is disabled its character takes no commands and does not walk.
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Input.h"
#include "platform/engine/Math.h"
#include "platform/engine/TypeInfo.h"

namespace qb {

class AnimalInput : public Component {
public:
    static void describe(TypeInfo<AnimalInput>& t);
    void Awake() override;

    // x turns, y walks; each in [-1, 1], 0 while disabled.
    Vec2 stick() const;

    std::string horizontalAxis = "Horizontal";
    std::string verticalAxis = "Vertical";

private:
    Input::Id horizontalId_ = -1;
    Input::Id verticalId_ = -1;
};

}  // namespace qb
