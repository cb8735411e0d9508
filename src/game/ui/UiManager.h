#pragma once
// The gameplay scene's interface controller: owns the panels and decides which are visible.
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Sequence.h"
#include "platform/engine/TypeInfo.h"

namespace qb {

class AsyncSceneLoad;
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
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // Switches the managed panels by the state table; a value outside UiStates changes nothing.
    void ChangeUiState(int uistate);
    // Brings back the controls of the form the player had when the revive offer replaced them.
    void PlayerRevive();
    void CompletePannel();
    void FailPannel();
    void OnPausePannel();
    void OnResume();
    void MainMenu();
    void OnRestart();
    void onLevelSelection();
    void onOK();
    void planewarning();
    Sequence disablewarning();
    void OnEnjoyingYes();
    void OnEnjoyingNoThanks();
    void OnRateUs();
    void OnRatingNoThanks();
    void OnFeedbackNoThanks();
    // Sets the objective text of that index; an index without a text leaves it unchanged.
    void ObjectiveManager(int index);
    void StartFade();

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
    std::string storePageUrl;   // the game's page in the app store (a setting), opened by the rate button
    // The background load in progress, polled every frame; kept until the scene ends.
    std::shared_ptr<AsyncSceneLoad> asyn;
    // Authored, used by no operation.
    SceneObject* miniMap = nullptr;
    SceneObject* heliLeftJoyStick = nullptr;
    SceneObject* heliRightJoyStick = nullptr;

private:
    void hideBanner();
    // A background load whose activation waits until Update sees it at the holding point.
    void startHeldLoad(const std::string& sceneName);
};

// From the state table, in UiManager.cpp.
template <>
struct EnumNames<UiManager::UiStates> {
    static std::vector<std::string> get();
};

template <>
struct EnumNames<UiManager::PlayerCurrentType> {
    static std::vector<std::string> get() { return {"Wolf", "WolfTurret", "HeliCopter"}; }
};

}  // namespace qb
