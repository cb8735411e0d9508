/*
 * Turns the object's world position into a marker position each late step and shows at most one of
 * the two images. LateUpdate takes the position through the camera's view and IndicatorPlacement
 * to a window point, which place converts into the image's own parent rectangle. Enabling and
 * disabling keep a list shared by all indicators.
 */
#include "platform/kits/indicator/OffScreenIndicator.h"

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/render/Camera.h"
#include "platform/engine/render/RenderList.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Rect.h"
#include "platform/kits/indicator/IndicatorPlacement.h"

namespace qb {

void OffScreenIndicator::describe(TypeInfo<OffScreenIndicator>& t) {
    t.field("edgeInset", &OffScreenIndicator::edgeInset);
    t.field("pointerRoll", &OffScreenIndicator::pointerRoll);
}

OffScreenIndicator::~OffScreenIndicator() {
    // Finds nothing if OnDisable has already removed it; otherwise this keeps a dangling pointer
    // out of the list.
    std::erase(live_(), this);
}

std::vector<OffScreenIndicator*>& OffScreenIndicator::live_() {
    static std::vector<OffScreenIndicator*> list;
    return list;
}

void OffScreenIndicator::OnEnable() {
    live_().push_back(this);
}

void OffScreenIndicator::OnDisable() {
    std::erase(live_(), this);
    // An object gone from the scene leaves no marker standing where it was last seen.
    hide(pointer_);
    hide(target_);
}

void OffScreenIndicator::stopShowingPointer() {
    pointerStopped_ = true;
    hide(pointer_);
}

// The lookups happen once, when the image is set, so an image moved to another canvas has to be
// set again.
OffScreenIndicator::Widget OffScreenIndicator::widget(Image* image) {
    Widget w;
    w.image = image;
    if (image) {
        w.rect = image->object().getComponent<Rect>();
        w.canvas = image->object().getComponentInParent<Canvas>();
    }
    return w;
}

void OffScreenIndicator::hide(const Widget& w) const {
    if (w.image) w.image->object().setActive(false);
}

void OffScreenIndicator::LateUpdate() {
    // Either image's canvas can supply the screen rectangle; the pointer's is preferred.
    const Widget& any = pointer_.canvas ? pointer_ : target_;
    const Camera* camera = RenderList::activeCamera(scene());
    if (!any.canvas || !camera) {
        hide(pointer_);
        hide(target_);
        return;
    }
    const Vec2 screen = engine().screenSize();
    const ScreenRect root = any.canvas->rootRect(screen);
    const Vec3 view = camera->view().transformPoint(object().position());
    const Mat4 projection = camera->projection(screen.y > 0 ? screen.x / screen.y : 1);
    // root.max serves as half the screen's size because the root rectangle has its origin at the
    // centre.
    const IndicatorPlacement at = IndicatorPlacement::of(view, projection.at(0, 0), projection.at(1, 1),
                                                         camera->effectiveNear(), root.max, edgeInset);
    const Vec2 windowPoint = root.toWindow(at.point);
    if (at.onScreen) {
        hide(pointer_);
        place(target_, windowPoint, nullptr);
    } else {
        hide(target_);
        // For art drawn pointing up, pointerRoll is -90: an object straight above gives an angle
        // of 90 and a roll of 0.
        const float roll = at.angle + pointerRoll;
        if (!pointerStopped_) place(pointer_, windowPoint, &roll);
    }
}

void OffScreenIndicator::place(const Widget& w, Vec2 windowPoint, const float* roll) const {
    if (!w.image || !w.canvas) return;
    SceneObject& obj = w.image->object();
    const SceneObject* parent = obj.parent();
    if (!parent) return;
    const ScreenRect area = Rect::screenRectOf(*parent, engine().screenSize());
    const std::optional<Vec2> local = area.toLocal(windowPoint);
    if (!local) return;
    // The offset counts from the widget's anchor point in its parent, where its pivot sits at rest.
    const Vec2 anchorMin = w.rect ? w.rect->anchorMin : Vec2{0, 0};
    // Without a Rect the image counts as stretched over its parent with a centred pivot, so its
    // rest point is the parent's centre.
    const Vec2 anchorMax = w.rect ? w.rect->anchorMax : Vec2{1, 1};
    const Vec2 pivot = w.rect ? w.rect->pivot : Vec2{0.5f, 0.5f};
    const Vec2 lo = area.min + scale(anchorMin, area.size()), hi = area.min + scale(anchorMax, area.size());
    // On one axis, with the parent spanning -100 to 100 and both anchors at 1, lo and hi are 100
    // and so is rest; a local point of 60 then gives an offset of -40.
    const Vec2 rest = lo + scale(hi - lo, pivot);
    obj.setLocalPosition({local->x - rest.x, local->y - rest.y, 0});
    if (roll) obj.setLocalEulerAngles({0, 0, *roll});
    // Activated last, so the image appears with its new position and roll already set.
    obj.setActive(true);
}

}  // namespace qb
