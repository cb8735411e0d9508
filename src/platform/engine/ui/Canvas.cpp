/*
 * Turns a window size into the canvas scale and the root rectangle that widgets are laid out in. A
 * window or reference without area gives scale 0, which area() turns into an empty rectangle
 * instead of dividing by it.
 */
#include "platform/engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"

namespace qb {

void Canvas::describe(TypeInfo<Canvas>& t) {
    t.field("referenceResolution", &Canvas::referenceResolution);
    t.field("screenMatchMode", &Canvas::screenMatchMode);
    t.field("matchWidthOrHeight", &Canvas::matchWidthOrHeight);
}

void Canvas::Awake() {
    if (object().parent())
        engine().log().error("Canvas on \"" + object().path() +
                             "\" is not a root object; its widgets are neither drawn nor pointed at");
}

float Canvas::scaleFactor(Vec2 window) const {
    if (window.x <= 0 || window.y <= 0 || referenceResolution.x <= 0 || referenceResolution.y <= 0) return 0;
    // For a 2560×720 window and a 1280×720 reference the fits are 2 and 1: expand gives 1, shrink
    // 2, and a match of 0.5 gives 2^0.5 * 1^0.5, about 1.41.
    const float fitWidth = window.x / referenceResolution.x, fitHeight = window.y / referenceResolution.y;
    switch (screenMatchMode) {
        case ScreenMatchMode::Expand:
            return std::min(fitWidth, fitHeight);
        case ScreenMatchMode::Shrink:
            return std::max(fitWidth, fitHeight);
        case ScreenMatchMode::MatchWidthOrHeight:
            break;
    }
    const float m = clamp01(matchWidthOrHeight);
    return std::pow(fitWidth, 1 - m) * std::pow(fitHeight, m);
}

ScreenRect Canvas::area(Vec2 window, float scale) {
    Vec2 half = scale > 0 ? window / scale * 0.5f : Vec2{};
    ScreenRect r;
    r.min = -half;
    r.max = half;
    r.origin = window * 0.5f;
    r.axisX = {scale, 0};
    // Negative because canvas y goes up and window y goes down.
    r.axisY = {0, -scale};
    return r;
}

}  // namespace qb
