#include "platform/engine/EngineTypes.h"

#include "platform/engine/Registry.h"
#include "platform/engine/ui/Text.h"

namespace qb {

void registerEngineTypes() {
    Registry& r = registry();
    r.add<Text>("Text");
}

}  // namespace qb
