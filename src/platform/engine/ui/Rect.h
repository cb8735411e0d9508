#pragma once
// A widget's rectangle, laid out in its parent's: anchors mark a point or a span of the parent (0 to 1
// each way), the pivot is the widget's own point that sits at the anchors plus the offset, and size is
// the size (with anchors apart, what is added to the span between them). Canvas units have y up.
//
// Offset, rotation and scale are the object's own transform: local position x and y, the roll (degrees,
// counter-clockwise on screen) and local scale x and y. Game code, animation clips and the loading
// spinner turning its object therefore move widgets the way they move anything else. An object under a
// canvas without a Rect fills its parent.
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/TypeInfo.h"
#include "platform/engine/ui/ScreenRect.h"

namespace qb {

class Rect : public Component {
public:
    static void describe(TypeInfo<Rect>& t);

    // In window pixels for a window of that size, through the canvas and every parent. Outside a
    // canvas the window itself is the parent, at scale 1.
    ScreenRect screenRect(Vec2 windowSize) const { return screenRectOf(object(), windowSize); }
    // The same for any object, with or without a Rect of its own (one without fills its parent).
    static ScreenRect screenRectOf(const SceneObject& obj, Vec2 windowSize);
    // Lays an object out inside its parent's rectangle.
    static ScreenRect place(const ScreenRect& parent, const SceneObject& obj);

    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 size{100, 100};
};

}  // namespace qb
