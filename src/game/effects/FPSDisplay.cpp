/*
 * Start looks up the widgets once and pins the label to the top edge; Update then smooths the
 * frame time, refits the label to the current screen and formats the text. Text, Rect and Canvas
 * may each be absent, and the steps that need them are then skipped.
 */
#include "game/effects/FPSDisplay.h"

#include <cstdio>

#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/Rect.h"
#include "platform/engine/ui/Text.h"

namespace qb {

void FPSDisplay::describe(TypeInfo<FPSDisplay>& t) {
    t.field("deltaTime", &FPSDisplay::deltaTime);
}

void FPSDisplay::Start() {
    label_ = object().getComponent<Text>();
    rect_ = object().getComponent<Rect>();
    canvas_ = object().getComponentInParent<Canvas>();
    if (label_) {
        label_->color = kColor;
        label_->alignment = Text::Alignment::UpperLeft;
    }
    // Anchors at both top corners make the width follow the parent, which is why Update leaves
    // size.x at 0.
    if (rect_) {
        rect_->anchorMin = {0, 1};
        rect_->anchorMax = {1, 1};
        rect_->pivot = {0, 1};
        object().setLocalPosition(Vec3::zero());
    }
}

void FPSDisplay::Update() {
    // Real frame time: a paused game still draws its frames.
    deltaTime += (time().unscaledDeltaTime() - deltaTime) * 0.1f;
    // The zero check also protects the division for the fps figure.
    if (!label_ || deltaTime <= 0) return;
    const Vec2 screen = engine().screenSize();
    const int height = static_cast<int>(screen.y);
    // Converts screen pixels to canvas units: 1080 pixels high gives a font of 43 pixels, or 21.5
    // units at a canvas scale of 2.
    const float perPixel = canvas_ ? 1 / canvas_->scaleFactor(screen) : 1;
    if (rect_) rect_->size = {0, static_cast<float>(labelHeight(height)) * perPixel};
    label_->fontSize = static_cast<float>(fontPixels(height)) * perPixel;
    char text[48];
    std::snprintf(text, sizeof text, "%.1f ms (%.0f fps)", deltaTime * 1000.0f, 1.0f / deltaTime);
    if (label_->text() != text) label_->setText(text);
}

}  // namespace qb
