#pragma once
// A frame-time readout along the top of the screen: the frame time smoothed over about ten frames,
// in milliseconds and frames per second, in a label whose height and font follow the screen's height
// in whole pixels. It writes the text widget on its object, and only when the text changes.
#include "platform/engine/Component.h"
#include "platform/engine/TypeInfo.h"

namespace qb {

class Canvas;
class Rect;
class Text;

class FPSDisplay : public Component {
public:
    static void describe(TypeInfo<FPSDisplay>& t);
    static constexpr Color kColor{0, 0, 0.5f, 1};

    void Start() override;
    void Update() override;

    // Label area height and font size in pixels for a screen that many pixels high.
    static int labelHeight(int screenHeight) { return screenHeight * 2 / 100; }
    static int fontPixels(int screenHeight) { return screenHeight * 2 / 50; }

    float deltaTime = 0;  // smoothed frame time, seconds

private:
    Text* label_ = nullptr;
    Rect* rect_ = nullptr;
    const Canvas* canvas_ = nullptr;
};

}  // namespace qb
