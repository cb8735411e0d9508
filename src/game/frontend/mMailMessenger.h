#pragma once
// The feedback panel's send control: opens the device's mail application with a prepared message to
// the makers' feedback address, carrying the device model and system.
#include <string>
#include <string_view>

#include "platform/engine/Component.h"
#include "platform/engine/TypeInfo.h"

namespace qb {

class mMailMessenger : public Component {
public:
    static void describe(TypeInfo<mMailMessenger>& t);

    void SendEmail();

    // The mailto: URL for that address and device.
    static std::string mailUrl(std::string_view address, std::string_view model, std::string_view os);

private:
    // Form encoding with every space as "%20": mail applications show "+" as it stands.
    static std::string MyEscapeURL(std::string_view text);
};

}  // namespace qb
