/*
 * Binds an image's fields by name; fillAmount is bound to the raw member, past the setter's clamp,
 * which is why the getter clamps again.
 */
#include "platform/engine/ui/Image.h"

namespace qb {

void Image::describe(TypeInfo<Image>& t) {
    t.field<Color>("color", &Image::color);
    t.field<bool>("raycastTarget", &Image::raycastTarget);
    t.field("sprite", &Image::sprite);
    t.field("fillMethod", &Image::fillMethod);
    t.field("fillAmount", &Image::fillAmount_);
    t.op("setFillAmount", &Image::setFillAmount);
}

}  // namespace qb
