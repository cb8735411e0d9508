#pragma once
// What a pointer works: buttons, toggles, text inputs and joysticks. It answers only while its object
// is active, the component enabled and interactable. A pointer router may hold one between pointer
// down and up, or while a text input has the focus; going inactive or disabled lets go of it, so the
// router never keeps a widget that is off or whose scene is gone.
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace qb {

class WidgetInput;

class Selectable : public Component {
public:
    bool answers() const { return interactable && isActiveAndEnabled(); }
    // Why it does not answer ("is not active", ...), empty when it does.
    std::string refusal() const;

    // A derived widget that needs OnDisable calls this one too.
    void OnDisable() override;

    bool interactable = true;

protected:
    friend class WidgetInput;
    // A pointer went down on it while it answers, and holds it now (points in window pixels).
    virtual void onPointerDown(Vec2 /*windowPoint*/, Vec2 /*windowSize*/) {}
    // The holding pointer moved.
    virtual void onPointerDrag(Vec2 /*windowPoint*/, Vec2 /*windowSize*/) {}
    // The holding pointer went up, wherever it is; onPointerClick may follow.
    virtual void onPointerUp() {}
    // The pointer went up over it after going down on it, and it answers.
    virtual void onPointerClick(WidgetInput& /*input*/) {}
    // Makes the router holding it let go, as if it had gone inactive (no up, no click).
    void letGo();

private:
    WidgetInput* holder_ = nullptr;
};

}  // namespace qb
