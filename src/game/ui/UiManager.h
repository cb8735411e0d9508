#pragma once
// The gameplay scene's interface controller: owns the panels and decides which are visible.
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/TypeInfo.h"

namespace qb {

class FadeInOut;
class Image;
class LevelManager;
class Text;

class UiManager : public Component {
  public:
    // The argument of ChangeUiState; stored as a 32-bit integer.
    enum class UiStates {
        objectivestate = 0,
        userHealthOnly = 1,
        wolfControls = 2,
        wolfTurret = 3,
        heliControls = 4,
        pauseOnly = 5,
        reward = 6,
        nothing = 7,
    };
    // The form whose controls were last shown, to restore them after a revive.
    enum class PlayerCurrentType { Wolf = 0, WolfTurret = 1, HeliCopter = 2 };

    static void describe(TypeInfo<UiManager>& t);

    // The scene's interface controller, set on creation; empty between gameplay scenes.
    static UiManager* _instance;

    void Awake() override;
    void OnDestroy() override;

    FadeInOut* fader = nullptr;
    LevelManager* levelmanager = nullptr;
    SceneObject* pausePannel = nullptr;
    SceneObject* missionCompletepannel = nullptr;
    SceneObject* missionFailpannel = nullptr;
    SceneObject* loadingPannel = nullptr;
    SceneObject* RewardPanel = nullptr;
    SceneObject* objectivePanel = nullptr;
    SceneObject* pauseButton = nullptr;
    SceneObject* warningtext = nullptr;
    SceneObject* gameControlsMainPanel = nullptr;
    SceneObject* wolfControlsPanel = nullptr;
    SceneObject* wolfTurretPanel = nullptr;
    SceneObject* heliControlsPanel = nullptr;
    SceneObject* enjoyingPanel = nullptr;
    SceneObject* rateUsPanel = nullptr;
    SceneObject* feedbackPanel = nullptr;
    Text* objectiveText = nullptr;
    SceneObject* wolfJoyStick = nullptr;
    std::string mainMenuSceneName;
    std::string levelSelectionSceneName;
    std::string gamePlaySceneName;
    bool isPasused = false;
    PlayerCurrentType playerCurrentType = PlayerCurrentType::Wolf;
    Image* barimage = nullptr;  // the loading spinner
    // Authored, used by no operation.
    SceneObject* miniMap = nullptr;
    SceneObject* heliLeftJoyStick = nullptr;
    SceneObject* heliRightJoyStick = nullptr;
};

template <>
struct EnumNames<UiManager::UiStates> {
    static std::vector<std::string> get() {
        return {"objectivestate", "userHealthOnly", "wolfControls", "wolfTurret",
                "heliControls",   "pauseOnly",      "reward",       "nothing"};
    }
};

template <>
struct EnumNames<UiManager::PlayerCurrentType> {
    static std::vector<std::string> get() { return {"Wolf", "WolfTurret", "HeliCopter"}; }
};

}  // namespace qb
