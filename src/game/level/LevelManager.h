#pragma once
// The gameplay scene's level controller: sets the chosen level up from the level table and is the
// hub that the other gameplay components find by type and call.
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Sequence.h"
#include "platform/engine/TypeInfo.h"
#include "platform/kits/enemy/EnemyDeathListener.h"

namespace qb {

class Animation;
class CashManager;
class FadeInOut;
class FollowCamera;
class PlayerHealth;
class SoundController;
class Text;
class UiManager;
struct SceneTemplate;

// Listens to the enemies' deaths: the blast cue and the tally of every dying enemy.
class LevelManager : public Component, public EnemyDeathListener {
public:
    static constexpr int kLevelCount = 10;
    static constexpr int kMaxPortals = 3;

    // One level's authored objects, taken from its per-level field group.
    struct LevelGroup {
        SceneObject* wolfSpawnPoint = nullptr;
        const std::vector<SceneObject*>* enemySpawnPoints = nullptr;
        std::array<SceneObject*, kMaxPortals> portals{};  // portal openings in number order
        int portalCount = 0;
        SceneObject* completeObject = nullptr;
        int waveSize = 0;  // enemies per portal opening
    };

    static void describe(TypeInfo<LevelManager>& t);

    void Awake() override;
    void Start() override;

    // Level set-up for a level index 0 to 9; any other index does nothing.
    void levelmanaging(int levelNo);
    // 0 writes the wolf camera settings, 1 the helicopter's; anything else changes nothing.
    void VehicleCameraControl(int no);
    // Idle per-frame sequence of the guidance arrow.
    Sequence ArrowPointing();

    // The field group of a level index, or nothing outside 0 to 9.
    std::optional<LevelGroup> levelGroup(int levelNo) const;

    // Mission clock and guidance.
    void HitOkay();
    void onTutorailCross();
    void StartTestTime();
    Sequence Timing();
    Sequence showMiniObjectiveText(int no);
    void playMiniObjectiveAnimation();
    void PlayMiniObjectiveCloseAnimation();
    void TurnAlert();
    void TurnAlertOFF();
    void StationAlert();
    void StationAlertOFF();
    void warning();

    // Enemy tally and level outcome.
    void enemyDeadCountCheck();
    void levelComplete();
    Sequence forlevelcomplete();
    void levelFail();
    Sequence fail();
    void levelFail2();
    Sequence fail2();
    void checkforFailOrReward();
    void forFailOrReward();
    void OnNothanks();
    void playerrespwan();
    void playBlastShot();

    // Pause, scene commands and the rating prompt.
    void onPause();
    void OnResume();
    void onRestart();
    void OnMainMenu();
    void OnNext();
    void OnEnjoyingYes();
    void OnRateUs();
    void OnRateUsNoThanks();
    void OnEnjoyingRateUsNoThanks();
    void OnFeedbackRateUsNoThanks();

    // Form changes: each half is a timed sequence; enemies turn to the new form before it appears.
    void TransformToHeliCopter();
    Sequence GoToHeli();
    void ReplaceHeli();
    Sequence ForReplaceHeli();
    void TransformToWolf();
    Sequence GoToWolf();
    void ReplaceWolf();
    Sequence ForReplaceWolf();
    // From the press that starts a change until the new form stands: the old form's own actions
    // (the turret stance) are refused meanwhile, or they would outlive the form that took them.
    bool changingForm() const;
    // Lets go of the wolf's on-screen stick: it rests and both its axes read 0.
    void ResetJoySticks();
    void resetRotation();

    // EnemyDeathListener
    void OnEnemyBlast(SceneObject& enemy) override;
    void OnEnemyDead(SceneObject& enemy) override;

    UiManager* uimanager = nullptr;
    FollowCamera* vehicelCam = nullptr;
    SoundController* soundcontroller = nullptr;
    PlayerHealth* playerHealth = nullptr;
    CashManager* cashManager = nullptr;
    FadeInOut* fade = nullptr;
    std::vector<SceneObject*> gameLevels;
    int currentlevel = 0;
    Text* timeText = nullptr;
    bool timefail = false;
    bool hitfail = false;
    Text* turnAlertText = nullptr;
    Text* stationAlertText = nullptr;
    int timeAmount = 0;
    int mint = 0;
    int sec = 0;
    SceneObject* vehicleArrow = nullptr;
    SceneObject* targetPositionForArrow = nullptr;
    SceneObject* animCam = nullptr;
    SceneObject* wolf = nullptr;
    SceneObject* helicopter = nullptr;
    const SceneTemplate* bumbleBeeEnemy = nullptr;
    const SceneTemplate* assualtMechRobotEnemy = nullptr;
    SceneObject* tranformationModel = nullptr;
    SceneObject* currentPlayer = nullptr;
    SceneObject* shootButton = nullptr;
    int levelCash = 0;
    int enemiesDeadCount = 0;

    SceneObject* level1WolfSpwanPoint = nullptr;
    std::vector<SceneObject*> level1EnemiesSpwanPoints;
    SceneObject* level1EnmiesOpenPortal = nullptr;
    SceneObject* level1CompleteSpwaner = nullptr;

    SceneObject* level2WolfSpwanPoint = nullptr;
    std::vector<SceneObject*> level2EnemiesSpwanPoints;
    SceneObject* level2EnmiesOpenPortal = nullptr;
    SceneObject* level2CompleteSpwaner = nullptr;

    SceneObject* level3WolfSpwanPoint = nullptr;
    std::vector<SceneObject*> level3EnemiesSpwanPoints;
    SceneObject* level3EnmiesOpenPortal1 = nullptr;
    SceneObject* level3EnmiesOpenPortal2 = nullptr;
    SceneObject* level3EnmiesOpenPortal3 = nullptr;
    SceneObject* level3CompleteSpwaner = nullptr;

    SceneObject* level4WolfSpwanPoint = nullptr;
    std::vector<SceneObject*> level4EnemiesSpwanPoints;
    SceneObject* level4EnmiesOpenPortal1 = nullptr;
    SceneObject* level4EnmiesOpenPortal2 = nullptr;
    SceneObject* level4CompleteSpwaner = nullptr;

    SceneObject* level5WolfSpwanPoint = nullptr;
    std::vector<SceneObject*> level5EnemiesSpwanPoints;
    SceneObject* level5EnmiesOpenPortal1 = nullptr;
    SceneObject* level5EnmiesOpenPortal2 = nullptr;
    SceneObject* level5CompleteSpwaner = nullptr;

    SceneObject* level6WolfSpwanPoint = nullptr;
    std::vector<SceneObject*> level6EnemiesSpwanPoints;
    SceneObject* level6EnmiesOpenPortal1 = nullptr;
    SceneObject* level6EnmiesOpenPortal2 = nullptr;
    SceneObject* level6CompleteSpwaner = nullptr;

    SceneObject* level7WolfSpwanPoint = nullptr;
    std::vector<SceneObject*> level7EnemiesSpwanPoints;
    SceneObject* level7EnmiesOpenPortal1 = nullptr;
    SceneObject* level7EnmiesOpenPortal2 = nullptr;
    SceneObject* level7EnmiesOpenPortal3 = nullptr;
    SceneObject* level7CompleteSpwaner = nullptr;

    SceneObject* level8WolfSpwanPoint = nullptr;
    std::vector<SceneObject*> level8EnemiesSpwanPoints;
    SceneObject* level8EnmiesOpenPortal1 = nullptr;
    SceneObject* level8EnmiesOpenPortal2 = nullptr;
    SceneObject* level8CompleteSpwaner = nullptr;

    SceneObject* level9WolfSpwanPoint = nullptr;
    std::vector<SceneObject*> level9EnemiesSpwanPoints;
    SceneObject* level9EnmiesOpenPortal1 = nullptr;
    SceneObject* level9EnmiesOpenPortal2 = nullptr;
    SceneObject* level9CompleteSpwaner = nullptr;

    SceneObject* level10WolfSpwanPoint = nullptr;
    std::vector<SceneObject*> level10EnemiesSpwanPoints;
    SceneObject* level10EnmiesOpenPortal1 = nullptr;
    SceneObject* level10EnmiesOpenPortal2 = nullptr;
    SceneObject* level10CompleteSpwaner = nullptr;

    bool afterObjective = false;
    int enemyShowCount = 0;
    int totalCount = 0;
    int checkforRateUS = 0;
    bool ratepanel = false;
    bool ispausednow = false;
    bool havetoUseCar = false;
    SceneObject* tutorialImg = nullptr;
    SceneObject* carFuel = nullptr;
    float fuelPalenty = 0;
    float fuelAmount = 0;
    SceneObject* miniObj = nullptr;
    Text* miniObjText = nullptr;

private:
    // "Kill 1/2 Enemies." from the current wave's count.
    std::string killCountText() const;
    Animation* miniObjAnimation_ = nullptr;  // found at scene start
    // Whether the pause stopped a running clock, so that resuming never restarts a clock that the
    // level's outcome had already stopped.
    bool clockStoppedByPause_ = false;
};

}  // namespace qb
