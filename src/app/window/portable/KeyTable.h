#pragma once
// The keys of a common keyboard and the pad's buttons and triggers, numbered and named as SDL does:
// its key codes are the keyboard's USB usages, its pad buttons those of its game controller. A key
// missing here cannot be bound headless; its stored binding shows as unbound there.
#include "app/window/portable/KeyNames.h"

namespace qb {

class KeyTable : public KeyNames {
public:
    int keyCode(std::string_view name) const override;
    std::string keyName(int code) const override;
    int padCode(std::string_view name) const override;
    std::string padName(int code) const override;
    // Every pad name, for a script's message.
    static std::string padNames();
};

}  // namespace qb
