#include "game/ui/UiManager.h"

#include "game/level/LevelManager.h"
#include "game/ui/FadeInOut.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"

namespace qb {

UiManager* UiManager::_instance = nullptr;

void UiManager::describe(TypeInfo<UiManager>& t) {
    t.field("fader", &UiManager::fader);
    t.field("levelmanager", &UiManager::levelmanager);
    t.field("pausePannel", &UiManager::pausePannel);
    t.field("missionCompletepannel", &UiManager::missionCompletepannel);
    t.field("missionFailpannel", &UiManager::missionFailpannel);
    t.field("loadingPannel", &UiManager::loadingPannel);
    t.field("RewardPanel", &UiManager::RewardPanel);
    t.field("objectivePanel", &UiManager::objectivePanel);
    t.field("pauseButton", &UiManager::pauseButton);
    t.field("warningtext", &UiManager::warningtext);
    t.field("gameControlsMainPanel", &UiManager::gameControlsMainPanel);
    t.field("wolfControlsPanel", &UiManager::wolfControlsPanel);
    t.field("wolfTurretPanel", &UiManager::wolfTurretPanel);
    t.field("heliControlsPanel", &UiManager::heliControlsPanel);
    t.field("enjoyingPanel", &UiManager::enjoyingPanel);
    t.field("rateUsPanel", &UiManager::rateUsPanel);
    t.field("feedbackPanel", &UiManager::feedbackPanel);
    t.field("objectiveText", &UiManager::objectiveText);
    t.field("wolfJoyStick", &UiManager::wolfJoyStick);
    t.field("mainMenuSceneName", &UiManager::mainMenuSceneName);
    t.field("levelSelectionSceneName", &UiManager::levelSelectionSceneName);
    t.field("gamePlaySceneName", &UiManager::gamePlaySceneName);
    t.field("isPasused", &UiManager::isPasused);
    t.field("playerCurrentType", &UiManager::playerCurrentType);
    t.field("barimage", &UiManager::barimage);
    t.field("miniMap", &UiManager::miniMap);
    t.field("heliLeftJoyStick", &UiManager::heliLeftJoyStick);
    t.field("heliRightJoyStick", &UiManager::heliRightJoyStick);
}

void UiManager::Awake() {
    _instance = this;
}

void UiManager::OnDestroy() {
    // The next scene's controller registers itself; until then nobody may reach a dead one.
    if (_instance == this) _instance = nullptr;
}

}  // namespace qb
