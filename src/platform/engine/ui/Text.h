#pragma once
// A text widget. Every set is traced, so scripts and tests can follow what the player reads.
#include <string>
#include <string_view>

#include "platform/engine/Component.h"
#include "platform/engine/TypeInfo.h"

namespace qb {

class Text : public Component {
public:
    static void describe(TypeInfo<Text>& t);

    const std::string& text() const { return text_; }
    void setText(std::string_view value);

    std::string text_;
    float fontSize = 24;
    Color color;
};

}  // namespace qb
