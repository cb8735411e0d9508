#pragma once
// The revive offer's rewarded video: whether it can be offered, showing it, and the revive when the
// advertising service reports it watched to the end. Offered at most once per gameplay scene.
#include "platform/engine/Component.h"
#include "platform/engine/TypeInfo.h"

namespace qb {

class LevelManager;
class UiManager;

class RewardedVideoManger : public Component {
public:
    static void describe(TypeInfo<RewardedVideoManger>& t);

    // The scene's rewarded-video component; empty between gameplay scenes.
    static RewardedVideoManger* instance;

    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void OnDestroy() override;

    bool IsLoaded();
    void ShowPanel();
    void Show();
    void CompleteReward();
    void OnNo();

    LevelManager* levelmanager = nullptr;
    SceneObject* Player = nullptr;  // authored, used by no operation
    SceneObject* RewardPanel = nullptr;
    UiManager* uiManager = nullptr;
    bool RVshown = false;

private:
    void unsubscribe();
    int completedHandle_ = 0;  // 0 while not subscribed
};

}  // namespace qb
