#pragma once
// What a pointer works: buttons, toggles and text inputs. It answers only while its object is active,
// the component enabled and interactable. The pointer router may hold one between pointer down and up,
// or while a text input has the focus; going inactive or disabled lets go of it, so the router never
// keeps a widget that is off or whose scene is gone.
#include <string>

#include "platform/engine/Component.h"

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
    // The pointer went up over it after going down on it, and it answers.
    virtual void onPointerClick(WidgetInput& input) = 0;

  private:
    WidgetInput* holder_ = nullptr;
};

}  // namespace qb
