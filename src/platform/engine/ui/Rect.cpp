/*
 * Computes widget rectangles from the root down: screenRectOf climbs to the root object, then
 * place() lays out each object in its parent's rectangle on the way back. Nothing is cached, so
 * every call follows the current transforms.
 */
#include "platform/engine/ui/Rect.h"

#include "platform/engine/SceneObject.h"
#include "platform/engine/ui/Canvas.h"

namespace qb {

namespace {

ScreenRect layout(const SceneObject& obj, Vec2 window) {
    if (const SceneObject* parent = obj.parent()) return Rect::place(layout(*parent, window), obj);
    // Reached for a root object only; a canvas deeper down is placed like any other object.
    if (const Canvas* canvas = obj.getComponent<Canvas>()) return canvas->rootRect(window);
    return Rect::place(Canvas::area(window, 1), obj);
}

}  // namespace

void Rect::describe(TypeInfo<Rect>& t) {
    t.field("anchorMin", &Rect::anchorMin);
    t.field("anchorMax", &Rect::anchorMax);
    t.field("pivot", &Rect::pivot);
    t.field("size", &Rect::size);
}

ScreenRect Rect::screenRectOf(const SceneObject& obj, Vec2 windowSize) {
    return layout(obj, windowSize);
}

ScreenRect Rect::place(const ScreenRect& parent, const SceneObject& obj) {
    const Rect* r = obj.getComponent<Rect>();
    Vec2 anchorMin = r ? r->anchorMin : Vec2{0, 0};
    Vec2 anchorMax = r ? r->anchorMax : Vec2{1, 1};
    Vec2 pivot = r ? r->pivot : Vec2{0.5f, 0.5f};
    Vec2 extra = r ? r->size : Vec2{0, 0};

    Vec2 span = parent.size();
    Vec2 lo = parent.min + scale(anchorMin, span);
    Vec2 hi = parent.min + scale(anchorMax, span);
    // Anchors 0 and 1 in a 1280 wide parent with size.x -20 give 1260; equal anchors leave size
    // alone.
    Vec2 size = hi - lo + extra;
    Vec3 offset = obj.localPosition();
    Vec2 at = lo + scale(hi - lo, pivot) + Vec2{offset.x, offset.y};

    // The transform's own axes, seen face on: a roll turns them, a tilt foreshortens them.
    Vec3 s = obj.localScale();
    // Only x and y of the turned axes are used below; dropping z is what foreshortens a tilted
    // widget.
    Vec3 ax = obj.localRotation() * Vec3{s.x, 0, 0};
    Vec3 ay = obj.localRotation() * Vec3{0, s.y, 0};

    ScreenRect out;
    // Own units start at the pivot: width 100 with pivot 0.25 runs from -25 to 75.
    out.min = -scale(pivot, size);
    out.max = scale(Vec2{1, 1} - pivot, size);
    out.origin = parent.toWindow(at);
    out.axisX = parent.axisX * ax.x + parent.axisY * ax.y;
    out.axisY = parent.axisX * ay.x + parent.axisY * ay.y;
    return out;
}

}  // namespace qb
