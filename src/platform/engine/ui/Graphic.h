#pragma once
// What a widget shows: the base of images and texts. A raycast target catches the pointer over its
// rectangle, for itself and for the button, toggle or text input on it or above it, and hides what is
// drawn below; a disabled graphic is neither drawn nor hit.
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace qb {

class Graphic : public Component {
public:
    Color color;
    bool raycastTarget = true;
};

}  // namespace qb
