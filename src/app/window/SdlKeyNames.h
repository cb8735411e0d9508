#pragma once
// The window's keys and pad buttons as SDL numbers and names them: every key SDL knows can be bound.
#include "app/window/portable/KeyNames.h"

namespace qb {

class SdlKeyNames : public KeyNames {
public:
    int keyCode(std::string_view name) const override;
    std::string keyName(int code) const override;
    int padCode(std::string_view name) const override;
    std::string padName(int code) const override;
};

}  // namespace qb
