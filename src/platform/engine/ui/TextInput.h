#pragma once
// A one-line text field. A tap gives it the keyboard focus (see WidgetInput); the front types into the
// focused field, and ending the edit (return, or a tap elsewhere) fires onEndEdit, which reads text().
// characterLimit counts characters (UTF-8 code points), not bytes; 0 means no limit.
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/TypeInfo.h"
#include "platform/engine/ui/Selectable.h"

namespace qb {

class TextInput : public Selectable {
public:
    static void describe(TypeInfo<TextInput>& t);

    const std::string& text() const { return text_; }
    // Cut to characterLimit characters.
    void setText(const std::string& value);
    // Typing: appends what still fits under the limit.
    void insertText(std::string_view utf8);
    // Removes the last character.
    void deleteBackward();
    void endEdit();

    std::string placeholder;
    int characterLimit = 0;
    std::vector<Binding> onEndEdit;

private:
    void onPointerClick(WidgetInput& input) override;

    std::string text_;
};

}  // namespace qb
