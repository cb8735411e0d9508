/*
 * Click inverts the blue image's own enabled flag and writes that one value to the images gathered
 * from both targets, so sets that differed before end up alike.
 */
#include "game/effects/DisableTargets.h"

#include <vector>

#include "platform/engine/SceneObject.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"

namespace qb {

void DisableTargets::describe(TypeInfo<DisableTargets>& t) {
    t.field("TargetBlue", &DisableTargets::TargetBlue);
    t.field("TargetRed", &DisableTargets::TargetRed);
    t.op("Click", &DisableTargets::Click);
}

void DisableTargets::Click() {
    // With blue on and red off, show is false: both sets go off and the label offers to enable
    // them.
    const bool show = !TargetBlue->enabled();
    std::vector<Image*> images;
    TargetBlue->object().getComponentsInChildren<Image>(images);
    TargetRed->object().getComponentsInChildren<Image>(images);
    for (Image* image : images) image->setEnabled(show);
    if (Text* label = object().getComponentInChildren<Text>())
        label->setText(show ? "Disable targets" : "Enable targets");
}

}  // namespace qb
