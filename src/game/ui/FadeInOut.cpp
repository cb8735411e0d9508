#include "game/ui/FadeInOut.h"

#include "platform/engine/ui/Image.h"

namespace qb {

void FadeInOut::describe(TypeInfo<FadeInOut>& t) {
    t.field("screenFade", &FadeInOut::screenFade);
}

}  // namespace qb
