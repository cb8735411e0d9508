/*
 * Edits a UTF-8 string by whole characters and fires bindings when the edit ends. setText() goes
 * through insertText(), so both apply the limit in one place, and a click only asks the router for
 * the focus.
 */
#include "platform/engine/ui/TextInput.h"

#include "platform/engine/ui/WidgetInput.h"

namespace qb {

namespace {

// UTF-8 continuation bytes have the form 10xxxxxx; any other byte is counted as the start of a
// character.
bool continuation(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

size_t characters(std::string_view s) {
    size_t n = 0;
    for (char c : s) n += !continuation(c);
    return n;
}

// Byte length of the first n characters.
size_t prefixBytes(std::string_view s, size_t n) {
    // For "aéb" and n = 2 the loop stops at the b, byte 3, so the two bytes of é stay together.
    size_t i = 0;
    for (; i < s.size(); ++i)
        if (!continuation(s[i]) && n-- == 0) break;
    return i;
}

}  // namespace

void TextInput::describe(TypeInfo<TextInput>& t) {
    t.field<bool>("interactable", &TextInput::interactable);
    t.field("text", &TextInput::text_);
    t.field("placeholder", &TextInput::placeholder);
    t.field("characterLimit", &TextInput::characterLimit);
    t.field("onEndEdit", &TextInput::onEndEdit);
    t.op("setText", &TextInput::setText);
    t.op("endEdit", &TextInput::endEdit);
}

void TextInput::setText(const std::string& value) {
    text_.clear();
    insertText(value);
}

void TextInput::insertText(std::string_view utf8) {
    if (characterLimit <= 0) {
        text_.append(utf8);
        return;
    }
    size_t have = characters(text_);
    // Text already over the limit leaves room 0; the unsigned subtraction would otherwise wrap to
    // a huge number.
    size_t room = have < size_t(characterLimit) ? size_t(characterLimit) - have : 0;
    text_.append(utf8.substr(0, prefixBytes(utf8, room)));
}

void TextInput::deleteBackward() {
    size_t end = text_.size();
    while (end > 0 && continuation(text_[end - 1])) --end;
    // For "aé", three bytes, end steps back to 2 and the resize to 1 drops the lead byte as well.
    text_.resize(end > 0 ? end - 1 : 0);
}

void TextInput::endEdit() {
    for (size_t i = 0; i < onEndEdit.size(); ++i) onEndEdit[i].fire();
}

void TextInput::onPointerClick(WidgetInput& input) {
    input.focus(*this);
}

}  // namespace qb
