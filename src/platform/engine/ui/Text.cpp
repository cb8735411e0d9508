#include "platform/engine/ui/Text.h"

#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Trace.h"

namespace qb {

void Text::describe(TypeInfo<Text>& t) {
    t.field("text", &Text::text_);
    t.field("fontSize", &Text::fontSize);
    t.field<Color>("color", &Text::color);
    t.field("alignment", &Text::alignment);
    t.field<bool>("raycastTarget", &Text::raycastTarget);
}

void Text::setText(std::string_view value) {
    Trace& trace = engine().trace();
    // A HUD sets its readouts every frame: the same text again, with no trace to hear of it,
    // changes nothing.
    if (!trace.enabled() && value == text_) return;
    text_.assign(value);
    trace.event("text").str("obj", object().name()).str("value", text_);
}

}  // namespace qb
