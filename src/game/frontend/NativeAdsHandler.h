#pragma once
// On a panel that carries a banner: the panel's banner shows while the panel is open.
#include "platform/engine/Component.h"
#include "platform/engine/TypeInfo.h"

namespace qb {

class NativeAdsHandler : public Component {
public:
    static void describe(TypeInfo<NativeAdsHandler>& t);

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace qb
