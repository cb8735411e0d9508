#pragma once
// A waypoint's marker mesh shows while authoring only: it is hidden when the scene starts.
#include "platform/engine/Component.h"
#include "platform/engine/TypeInfo.h"

namespace qb {

class Waypoint : public Component {
public:
    static void describe(TypeInfo<Waypoint>& t);
    void Start() override;
};

}  // namespace qb
