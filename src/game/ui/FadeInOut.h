#pragma once
// Covers the screen with a full-screen image and uncovers it again, hiding the model swap of a
// transformation.
#include "platform/engine/Component.h"
#include "platform/engine/TypeInfo.h"

namespace qb {

class Image;

class FadeInOut : public Component {
  public:
    static void describe(TypeInfo<FadeInOut>& t);

    Image* screenFade = nullptr;  // the cover image widget
};

}  // namespace qb
