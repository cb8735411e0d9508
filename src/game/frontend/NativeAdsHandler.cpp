/*
 * Shows the panel banner when the component is enabled and hides it when it is disabled; without
 * an ads service both calls do nothing.
 */
#include "game/frontend/NativeAdsHandler.h"

#include "platform/engine/Engine.h"
#include "platform/services/Ads.h"

namespace qb {

void NativeAdsHandler::describe(TypeInfo<NativeAdsHandler>&) {}

void NativeAdsHandler::OnEnable() {
    Ads& ads = engine().ads();
    if (!ads.isPresent()) return;
    ads.hideBanner(Ads::kPanelBannerPlacement);
    ads.showBanner(Ads::kPanelBannerPlacement);
}

void NativeAdsHandler::OnDisable() {
    Ads& ads = engine().ads();
    if (ads.isPresent()) ads.hideBanner(Ads::kPanelBannerPlacement);
}

}  // namespace qb
