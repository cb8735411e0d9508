#pragma once
// The base of an object's off-screen marker: each late step it places the pointer image at the screen's
// edge toward its object while the object is out of view, and the target image over the object while
// it is in view, as the active camera sees it. The images are interface widgets the game hands it;
// either may be missing. Once told to stop showing the pointer, it never shows it again.
//
// An image is shown and hidden by its object's active flag; its widget's own enabled flag is left to
// the game. Each image is laid out in its own parent's rectangle, so the images may sit under any widget of a
// canvas at the scene's root; their offsets are set from their anchors, their roll from the pointer's
// direction. The pointer art points along its own x axis at roll pointerRoll.
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/TypeInfo.h"

namespace qb {

class Canvas;
class Image;
class Rect;

class OffScreenIndicator : public Component {
public:
    static void describe(TypeInfo<OffScreenIndicator>& t);
    ~OffScreenIndicator() override;

    // A derived type that overrides these calls them too: they keep the list of live indicators.
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

    Image* pointerImage() const { return pointer_.image; }
    Image* targetImage() const { return target_.image; }
    void setPointerImage(Image* image) { pointer_ = widget(image); }
    void setTargetImage(Image* image) { target_ = widget(image); }
    // Hides the pointer now and for good.
    void stopShowingPointer();
    bool pointerStopped() const { return pointerStopped_; }

    // Every indicator live right now, of every scene, in the order they went live.
    static const std::vector<OffScreenIndicator*>& live() { return live_(); }

    float edgeInset = 40;   // canvas units between the pointer's centre and the screen's edge
    float pointerRoll = 0;  // degrees added to the pointer's roll for its art

private:
    struct Widget {
        Image* image = nullptr;
        Rect* rect = nullptr;
        const Canvas* canvas = nullptr;
    };
    static Widget widget(Image* image);
    void place(const Widget& w, Vec2 windowPoint, const float* roll) const;
    void hide(const Widget& w) const;
    static std::vector<OffScreenIndicator*>& live_();

    Widget pointer_, target_;
    bool pointerStopped_ = false;
};

}  // namespace qb
