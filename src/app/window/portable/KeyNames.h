#pragma once
// How a front numbers and names the keys and pad buttons. The stored rebindings hold the codes; the
// bindings, the help and the script's "key" and "pad" commands hold the names. The window asks SDL;
// a headless run, which has no SDL, reads KeyTable, which numbers and names them as SDL does, so a
// rebinding stores and shows the same in both.
#include <string>
#include <string_view>

namespace qb {

class KeyNames {
public:
    virtual ~KeyNames() = default;
    // By name in any case ("space", "Space"); -1 when unknown.
    virtual int keyCode(std::string_view name) const = 0;
    // The name as the bindings write it ("Space"); empty when unknown.
    virtual std::string keyName(int code) const = 0;
    // A pad button or trigger by name ("a", "righttrigger"); -1 when unknown.
    virtual int padCode(std::string_view name) const = 0;
    virtual std::string padName(int code) const = 0;

    // The pad's triggers are axes to SDL; they are numbered past its buttons, by axis.
    static constexpr int kTriggerCodes = 100;
};

}  // namespace qb
