/*
 * Binds the text widget's fields and traces setText(), even when the new value equals the old; the
 * text field is bound to the member itself, so that route bypasses the trace.
 */
#include "platform/engine/ui/Text.h"

#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"

namespace qb {

void Text::describe(TypeInfo<Text>& t) {
    t.field("text", &Text::text_);
    t.field("fontSize", &Text::fontSize);
    t.field<Color>("color", &Text::color);
    t.field("alignment", &Text::alignment);
    t.field<bool>("raycastTarget", &Text::raycastTarget);
}

void Text::setText(std::string_view value) {
    text_.assign(value);
    engine().trace().event("text").str("obj", object().name()).str("value", text_);
}

}  // namespace qb
