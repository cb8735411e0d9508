/*
 * Runs the rewarded-video revive offer. ShowPanel opens the panel and freezes game time; OnNo
 * closes it and lets time run, while Show plays the video, whose completion event reaches
 * CompleteReward and revives the player. RVshown makes IsLoaded refuse a second offer, and
 * completedHandle_ keeps the event subscription within the time the component is enabled.
 */
#include "game/frontend/RewardedVideoManger.h"

#include "game/level/LevelManager.h"
#include "game/player/PlayerHealth.h"
#include "game/ui/UiManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneObject.h"
#include "platform/services/Ads.h"

namespace qb {

RewardedVideoManger* RewardedVideoManger::instance = nullptr;

void RewardedVideoManger::describe(TypeInfo<RewardedVideoManger>& t) {
    t.field("levelmanager", &RewardedVideoManger::levelmanager).optional();
    t.field("Player", &RewardedVideoManger::Player);
    t.field("RewardPanel", &RewardedVideoManger::RewardPanel);
    t.field("uiManager", &RewardedVideoManger::uiManager);
    t.field("RVshown", &RewardedVideoManger::RVshown);
    t.op("IsLoaded", &RewardedVideoManger::IsLoaded);
    t.op("ShowPanel", &RewardedVideoManger::ShowPanel);
    t.op("Show", &RewardedVideoManger::Show);
    t.op("CompleteReward", &RewardedVideoManger::CompleteReward);
    t.op("OnNo", &RewardedVideoManger::OnNo);
}

void RewardedVideoManger::OnEnable() {
    // A non-zero handle means a subscription already exists, so enabling again cannot add a second
    // callback and revive twice.
    if (completedHandle_ == 0)
        completedHandle_ = engine().ads().onVideoCompleted.add([this] { CompleteReward(); });
}

void RewardedVideoManger::OnDisable() {
    unsubscribe();
}

void RewardedVideoManger::Start() {
    RVshown = false;
    instance = this;
    if (!levelmanager) levelmanager = scene().findObjectOfType<LevelManager>();
}

void RewardedVideoManger::OnDestroy() {
    unsubscribe();
    // Cleared only while it still points here, since another component's Start may have taken it
    // over.
    if (instance == this) instance = nullptr;
}

void RewardedVideoManger::unsubscribe() {
    // OnDisable, OnDestroy and CompleteReward all come here; the zero handle turns the later calls
    // into no-ops.
    if (completedHandle_ == 0) return;
    engine().ads().onVideoCompleted.remove(completedHandle_);
    completedHandle_ = 0;
}

bool RewardedVideoManger::IsLoaded() {
    Ads& ads = engine().ads();
    if (RVshown || !ads.isPresent()) return false;
    return ads.isRewardedVideoAvailable(Ads::kRewardedVideoPlacement);
}

void RewardedVideoManger::ShowPanel() {
    RewardPanel->setActive(true);
    engine().time().setTimeScale(0);
}

void RewardedVideoManger::Show() {
    Ads& ads = engine().ads();
    if (ads.isPresent()) ads.showRewardedVideo(Ads::kRewardedVideoPlacement);
    RVshown = true;
}

void RewardedVideoManger::CompleteReward() {
    engine().time().setTimeScale(1);
    if (SceneObject* panel = scene().find("RewardedVideoPanel")) panel->setActive(false);
    levelmanager->playerHealth->reset();
    uiManager->PlayerRevive();
    // Once rewarded, a further completion event does nothing unless the component is enabled
    // again.
    unsubscribe();
}

void RewardedVideoManger::OnNo() {
    RewardPanel->setActive(false);
    engine().time().setTimeScale(1);
}

}  // namespace qb
