/*
 * Resolves two axis names to ids in Awake and joins their current values into one vector in
 * stick(), so a name changed after Awake is not picked up.
 */
#include "platform/kits/animal/AnimalInput.h"

#include "platform/engine/Engine.h"

namespace qb {

void AnimalInput::describe(TypeInfo<AnimalInput>& t) {
    t.field("horizontalAxis", &AnimalInput::horizontalAxis);
    t.field("verticalAxis", &AnimalInput::verticalAxis);
}

void AnimalInput::Awake() {
    Input& input = engine().input();
    horizontalId_ = horizontalAxis.empty() ? -1 : input.axisId(horizontalAxis);
    verticalId_ = verticalAxis.empty() ? -1 : input.axisId(verticalAxis);
}

Vec2 AnimalInput::stick() const {
    if (!enabled()) return {};
    const Input& input = engine().input();
    return {horizontalId_ < 0 ? 0 : input.axis(horizontalId_), verticalId_ < 0 ? 0 : input.axis(verticalId_)};
}

}  // namespace qb
