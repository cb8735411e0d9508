#pragma once
// An image widget: a sprite (or a plain quad when none is named) tinted by its colour, drawn filled to
// fillAmount: horizontal fills from the left, vertical from the bottom, radial clockwise from the top.
#include <string>
#include <vector>

#include "platform/engine/TypeInfo.h"
#include "platform/engine/ui/Graphic.h"

namespace qb {

class Image : public Graphic {
public:
    enum class FillMethod { Horizontal, Vertical, Radial };

    static void describe(TypeInfo<Image>& t);

    // Always within [0, 1], authored values included.
    float fillAmount() const { return clamp01(fillAmount_); }
    void setFillAmount(float amount) { fillAmount_ = clamp01(amount); }

    std::string sprite;
    FillMethod fillMethod = FillMethod::Horizontal;

private:
    float fillAmount_ = 1;
};

template <>
struct EnumNames<Image::FillMethod> {
    static std::vector<std::string> get() { return {"horizontal", "vertical", "radial"}; }
};

}  // namespace qb
