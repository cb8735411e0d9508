/*
 * Registers a catalogue entry's kind name and its two image templates with TypeInfo, each under
 * its member's name.
 */
#include "game/effects/OffScreenIndicatorType.h"

namespace qb {

void OffScreenIndicatorType::describe(TypeInfo<OffScreenIndicatorType>& t) {
    t.field("indicatorName", &OffScreenIndicatorType::indicatorName);
    t.field("indicatorPointer", &OffScreenIndicatorType::indicatorPointer);
    t.field("indicatorTarget", &OffScreenIndicatorType::indicatorTarget);
}

}  // namespace qb
