#pragma once
// A text widget. Every set is traced, so scripts and tests can follow what the player reads.
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/TypeInfo.h"
#include "platform/engine/ui/Graphic.h"

namespace qb {

class Text : public Graphic {
public:
    // Where the text sits in its rectangle.
    enum class Alignment {
        UpperLeft,
        UpperCenter,
        UpperRight,
        MiddleLeft,
        MiddleCenter,
        MiddleRight,
        LowerLeft,
        LowerCenter,
        LowerRight
    };

    static void describe(TypeInfo<Text>& t);

    const std::string& text() const { return text_; }
    void setText(std::string_view value);

    float fontSize = 24;  // canvas units
    Alignment alignment = Alignment::MiddleCenter;

private:
    std::string text_;
};

template <>
struct EnumNames<Text::Alignment> {
    static std::vector<std::string> get() {
        return {"upperLeft",   "upperCenter", "upperRight",  "middleLeft", "middleCenter",
                "middleRight", "lowerLeft",   "lowerCenter", "lowerRight"};
    }
};

}  // namespace qb
