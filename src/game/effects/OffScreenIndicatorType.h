#pragma once
// One entry of the marker catalogue: the images spawned for one kind of marked object. Either
// template may be left out; that image is then never made.
#include <string>

#include "platform/engine/TypeInfo.h"

namespace qb {

struct SceneTemplate;

struct OffScreenIndicatorType {
    static void describe(TypeInfo<OffScreenIndicatorType>& t);

    std::string indicatorName;  // an IndicatorType member's name, exactly
    const SceneTemplate* indicatorPointer = nullptr;
    const SceneTemplate* indicatorTarget = nullptr;
};

}  // namespace qb
