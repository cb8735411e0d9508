/*
 * Sets up a gameplay level from a table and points the follow camera at the player's current form.
 * Start finds the scene's helpers, reads the level index from the preferences and passes it to
 * levelmanaging, which copies the row's numbers into fields, sets the camera, places the wolf and
 * activates the level object. Rows hold pointers to members, so the table is constant and is
 * resolved against this instance on use; levelGroup returns the same row as resolved objects.
 * Indices start at zero: index 0 selects the level1 fields.
 */
#include "game/level/LevelManager.h"

#include <string>

#include "game/frontend/CashManager.h"
#include "game/level/SoundController.h"
#include "game/player/PlayerHealth.h"
#include "game/ui/FadeInOut.h"
#include "game/ui/UiManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/animation/Animation.h"
#include "platform/engine/ui/Text.h"
#include "platform/kits/camera/FollowCamera.h"
#include "platform/services/Analytics.h"

namespace qb {

namespace {

using ObjectField = SceneObject* LevelManager::*;
using ObjectsField = std::vector<SceneObject*> LevelManager::*;

// One row of the level table: the values set-up writes and the level's field group.
struct LevelRow {
    // Copied to levelCash. Each row gives as much cash as seconds, but the two are read separately
    // and may be changed independently.
    int cash;
    int seconds;   // time limit
    int waveSize;  // enemies per portal opening
    // Level 4 activates the follow camera before the wolf settings, so it starts from its
    // authored target.
    bool cameraFromAuthoredTarget;
    // A pointer to a member, not to an object: it needs a LevelManager to be followed, as in
    // this->*row.wolfSpawnPoint, and yields whatever that field holds at that moment.
    ObjectField wolfSpawnPoint;
    ObjectsField enemySpawnPoints;
    ObjectField completeObject;
    std::array<ObjectField, LevelManager::kMaxPortals> portals;  // in number order, unused slots empty
};

using M = LevelManager;
// clang-format off
constexpr std::array<LevelRow, LevelManager::kLevelCount> kLevels = {{
    // cash, time limit (s), wave size, camera from its authored target, wolf spawn, enemy spawns,
    // completion object, portal openings
    {200, 200, 2, false, &M::level1WolfSpwanPoint, &M::level1EnemiesSpwanPoints, &M::level1CompleteSpwaner,
     {&M::level1EnmiesOpenPortal, nullptr, nullptr}},
    {300, 300, 4, false, &M::level2WolfSpwanPoint, &M::level2EnemiesSpwanPoints, &M::level2CompleteSpwaner,
     {&M::level2EnmiesOpenPortal, nullptr, nullptr}},
    {450, 450, 2, false, &M::level3WolfSpwanPoint, &M::level3EnemiesSpwanPoints, &M::level3CompleteSpwaner,
     {&M::level3EnmiesOpenPortal1, &M::level3EnmiesOpenPortal2, &M::level3EnmiesOpenPortal3}},
    {450, 450, 3, true,  &M::level4WolfSpwanPoint, &M::level4EnemiesSpwanPoints, &M::level4CompleteSpwaner,
     {&M::level4EnmiesOpenPortal1, &M::level4EnmiesOpenPortal2, nullptr}},
    {500, 500, 4, false, &M::level5WolfSpwanPoint, &M::level5EnemiesSpwanPoints, &M::level5CompleteSpwaner,
     {&M::level5EnmiesOpenPortal1, &M::level5EnmiesOpenPortal2, nullptr}},
    {540, 540, 5, false, &M::level6WolfSpwanPoint, &M::level6EnemiesSpwanPoints, &M::level6CompleteSpwaner,
     {&M::level6EnmiesOpenPortal1, &M::level6EnmiesOpenPortal2, nullptr}},
    {540, 540, 3, false, &M::level7WolfSpwanPoint, &M::level7EnemiesSpwanPoints, &M::level7CompleteSpwaner,
     {&M::level7EnmiesOpenPortal1, &M::level7EnmiesOpenPortal2, &M::level7EnmiesOpenPortal3}},
    {540, 540, 5, false, &M::level8WolfSpwanPoint, &M::level8EnemiesSpwanPoints, &M::level8CompleteSpwaner,
     {&M::level8EnmiesOpenPortal1, &M::level8EnmiesOpenPortal2, nullptr}},
    {540, 540, 6, false, &M::level9WolfSpwanPoint, &M::level9EnemiesSpwanPoints, &M::level9CompleteSpwaner,
     {&M::level9EnmiesOpenPortal1, &M::level9EnmiesOpenPortal2, nullptr}},
    {540, 540, 6, false, &M::level10WolfSpwanPoint, &M::level10EnemiesSpwanPoints, &M::level10CompleteSpwaner,
     {&M::level10EnmiesOpenPortal1, &M::level10EnmiesOpenPortal2, nullptr}},
}};
// clang-format on

// The follow-camera settings of one form. The helicopter leaves the orbit's vertical limits alone,
// so they stay at the wolf values once the wolf has set them.
struct CameraRow {
    // The form's member, followed when the row is applied.
    ObjectField target;
    float distance;
    float height;
    float viewHeightRatio;
    float orbitDistance;
    // When false, the two angles below are not read, so the helicopter row's zeros never become
    // limits.
    bool writesVerticalAngles;
    float minVerticalAngle;
    float maxVerticalAngle;
};

// The index is the argument of VehicleCameraControl: 0 for the wolf, 1 for the helicopter. In
// smooth follow the helicopter is seen from nearer and lower (distance 5.85 against 7.95, height
// 2.73 against 5.7), but its orbit is wider (16.5 against 10.7).
constexpr std::array<CameraRow, 2> kCameraRows = {{
    {&M::wolf, 7.95f, 5.7f, 0.48f, 10.7f, true, 8.0f, 42.13f},
    {&M::helicopter, 5.85f, 2.73f, 0.17f, 16.5f, false, 0.0f, 0.0f},
}};

// Valid numbers run from 0 to kLevelCount - 1. Both callers test this before casting to size_t,
// where a negative number would turn into a huge index.
bool inLevelRange(int levelNo) {
    return levelNo >= 0 && levelNo < LevelManager::kLevelCount;
}

}  // namespace

// Registers the fields, then the operations, each under the exact spelling of its member. A member
// renamed in C++ therefore keeps its registered name only if the string here is left as it is.
void LevelManager::describe(TypeInfo<LevelManager>& t) {
    t.field("uimanager", &LevelManager::uimanager).optional();
    // Not optional: levelmanaging and VehicleCameraControl use it without a null check.
    t.field("vehicelCam", &LevelManager::vehicelCam);
    t.field("soundcontroller", &LevelManager::soundcontroller).optional();
    t.field("playerHealth", &LevelManager::playerHealth);
    t.field("cashManager", &LevelManager::cashManager).optional();
    t.field("fade", &LevelManager::fade).optional();
    t.field("gameLevels", &LevelManager::gameLevels);
    // An authored value lasts only until Start, which overwrites it from the preferences.
    t.field("currentlevel", &LevelManager::currentlevel);
    t.field("timeText", &LevelManager::timeText);
    t.field("timefail", &LevelManager::timefail);
    t.field("hitfail", &LevelManager::hitfail);
    t.field("turnAlertText", &LevelManager::turnAlertText);
    t.field("stationAlertText", &LevelManager::stationAlertText);
    // For a valid level, levelmanaging overwrites timeAmount, mint, sec, levelCash and totalCount
    // from the level's row, so authored values do not survive Start.
    t.field("timeAmount", &LevelManager::timeAmount);
    t.field("mint", &LevelManager::mint);
    t.field("sec", &LevelManager::sec);
    t.field("vehicleArrow", &LevelManager::vehicleArrow);
    t.field("targetPositionForArrow", &LevelManager::targetPositionForArrow);
    t.field("animCam", &LevelManager::animCam);
    t.field("wolf", &LevelManager::wolf);
    t.field("helicopter", &LevelManager::helicopter);
    t.field("bumbleBeeEnemy", &LevelManager::bumbleBeeEnemy);
    t.field("assualtMechRobotEnemy", &LevelManager::assualtMechRobotEnemy);
    t.field("tranformationModel", &LevelManager::tranformationModel);
    // The only optional field that Start does not fill by a scene search.
    t.field("currentPlayer", &LevelManager::currentPlayer).optional();
    t.field("shootButton", &LevelManager::shootButton);
    t.field("levelCash", &LevelManager::levelCash);
    t.field("enemiesDeadCount", &LevelManager::enemiesDeadCount);
    // Each of the ten levels has a wolf spawn point, a list of enemy spawn points, one to three
    // portals and a completion object. kLevels reaches the same members, so a new level needs
    // entries in both places. Levels with a single portal have no number after its name.
    t.field("level1WolfSpwanPoint", &LevelManager::level1WolfSpwanPoint);
    t.field("level1EnemiesSpwanPoints", &LevelManager::level1EnemiesSpwanPoints);
    t.field("level1EnmiesOpenPortal", &LevelManager::level1EnmiesOpenPortal);
    t.field("level1CompleteSpwaner", &LevelManager::level1CompleteSpwaner);
    t.field("level2WolfSpwanPoint", &LevelManager::level2WolfSpwanPoint);
    t.field("level2EnemiesSpwanPoints", &LevelManager::level2EnemiesSpwanPoints);
    t.field("level2EnmiesOpenPortal", &LevelManager::level2EnmiesOpenPortal);
    t.field("level2CompleteSpwaner", &LevelManager::level2CompleteSpwaner);
    t.field("level3WolfSpwanPoint", &LevelManager::level3WolfSpwanPoint);
    t.field("level3EnemiesSpwanPoints", &LevelManager::level3EnemiesSpwanPoints);
    t.field("level3EnmiesOpenPortal1", &LevelManager::level3EnmiesOpenPortal1);
    t.field("level3EnmiesOpenPortal2", &LevelManager::level3EnmiesOpenPortal2);
    t.field("level3EnmiesOpenPortal3", &LevelManager::level3EnmiesOpenPortal3);
    t.field("level3CompleteSpwaner", &LevelManager::level3CompleteSpwaner);
    t.field("level4WolfSpwanPoint", &LevelManager::level4WolfSpwanPoint);
    t.field("level4EnemiesSpwanPoints", &LevelManager::level4EnemiesSpwanPoints);
    t.field("level4EnmiesOpenPortal1", &LevelManager::level4EnmiesOpenPortal1);
    t.field("level4EnmiesOpenPortal2", &LevelManager::level4EnmiesOpenPortal2);
    t.field("level4CompleteSpwaner", &LevelManager::level4CompleteSpwaner);
    t.field("level5WolfSpwanPoint", &LevelManager::level5WolfSpwanPoint);
    t.field("level5EnemiesSpwanPoints", &LevelManager::level5EnemiesSpwanPoints);
    t.field("level5EnmiesOpenPortal1", &LevelManager::level5EnmiesOpenPortal1);
    t.field("level5EnmiesOpenPortal2", &LevelManager::level5EnmiesOpenPortal2);
    t.field("level5CompleteSpwaner", &LevelManager::level5CompleteSpwaner);
    t.field("level6WolfSpwanPoint", &LevelManager::level6WolfSpwanPoint);
    t.field("level6EnemiesSpwanPoints", &LevelManager::level6EnemiesSpwanPoints);
    t.field("level6EnmiesOpenPortal1", &LevelManager::level6EnmiesOpenPortal1);
    t.field("level6EnmiesOpenPortal2", &LevelManager::level6EnmiesOpenPortal2);
    t.field("level6CompleteSpwaner", &LevelManager::level6CompleteSpwaner);
    t.field("level7WolfSpwanPoint", &LevelManager::level7WolfSpwanPoint);
    t.field("level7EnemiesSpwanPoints", &LevelManager::level7EnemiesSpwanPoints);
    t.field("level7EnmiesOpenPortal1", &LevelManager::level7EnmiesOpenPortal1);
    t.field("level7EnmiesOpenPortal2", &LevelManager::level7EnmiesOpenPortal2);
    t.field("level7EnmiesOpenPortal3", &LevelManager::level7EnmiesOpenPortal3);
    t.field("level7CompleteSpwaner", &LevelManager::level7CompleteSpwaner);
    t.field("level8WolfSpwanPoint", &LevelManager::level8WolfSpwanPoint);
    t.field("level8EnemiesSpwanPoints", &LevelManager::level8EnemiesSpwanPoints);
    t.field("level8EnmiesOpenPortal1", &LevelManager::level8EnmiesOpenPortal1);
    t.field("level8EnmiesOpenPortal2", &LevelManager::level8EnmiesOpenPortal2);
    t.field("level8CompleteSpwaner", &LevelManager::level8CompleteSpwaner);
    t.field("level9WolfSpwanPoint", &LevelManager::level9WolfSpwanPoint);
    t.field("level9EnemiesSpwanPoints", &LevelManager::level9EnemiesSpwanPoints);
    t.field("level9EnmiesOpenPortal1", &LevelManager::level9EnmiesOpenPortal1);
    t.field("level9EnmiesOpenPortal2", &LevelManager::level9EnmiesOpenPortal2);
    t.field("level9CompleteSpwaner", &LevelManager::level9CompleteSpwaner);
    t.field("level10WolfSpwanPoint", &LevelManager::level10WolfSpwanPoint);
    t.field("level10EnemiesSpwanPoints", &LevelManager::level10EnemiesSpwanPoints);
    t.field("level10EnmiesOpenPortal1", &LevelManager::level10EnmiesOpenPortal1);
    t.field("level10EnmiesOpenPortal2", &LevelManager::level10EnmiesOpenPortal2);
    t.field("level10CompleteSpwaner", &LevelManager::level10CompleteSpwaner);
    t.field("afterObjective", &LevelManager::afterObjective);
    t.field("enemyShowCount", &LevelManager::enemyShowCount);
    t.field("totalCount", &LevelManager::totalCount);
    t.field("checkforRateUS", &LevelManager::checkforRateUS);
    t.field("ratepanel", &LevelManager::ratepanel);
    t.field("ispausednow", &LevelManager::ispausednow);
    t.field("havetoUseCar", &LevelManager::havetoUseCar);
    t.field("tutorialImg", &LevelManager::tutorialImg);
    t.field("carFuel", &LevelManager::carFuel);
    t.field("fuelPalenty", &LevelManager::fuelPalenty);
    t.field("fuelAmount", &LevelManager::fuelAmount);
    t.field("miniObj", &LevelManager::miniObj);
    t.field("miniObjText", &LevelManager::miniObjText);

    t.op("levelmanaging", &LevelManager::levelmanaging);
    t.op("VehicleCameraControl", &LevelManager::VehicleCameraControl);
    t.op("ArrowPointing", &LevelManager::ArrowPointing);

    t.op("HitOkay", &LevelManager::HitOkay);
    t.op("onTutorailCross", &LevelManager::onTutorailCross);
    t.op("StartTestTime", &LevelManager::StartTestTime);
    t.op("Timing", &LevelManager::Timing);
    t.op("showMiniObjectiveText", &LevelManager::showMiniObjectiveText);
    t.op("playMiniObjectiveAnimation", &LevelManager::playMiniObjectiveAnimation);
    t.op("PlayMiniObjectiveCloseAnimation", &LevelManager::PlayMiniObjectiveCloseAnimation);
    t.op("TurnAlert", &LevelManager::TurnAlert);
    t.op("TurnAlertOFF", &LevelManager::TurnAlertOFF);
    t.op("StationAlert", &LevelManager::StationAlert);
    t.op("StationAlertOFF", &LevelManager::StationAlertOFF);
    t.op("warning", &LevelManager::warning);

    t.op("enemyDeadCountCheck", &LevelManager::enemyDeadCountCheck);
    t.op("levelComplete", &LevelManager::levelComplete);
    t.op("forlevelcomplete", &LevelManager::forlevelcomplete);
    t.op("levelFail", &LevelManager::levelFail);
    t.op("fail", &LevelManager::fail);
    t.op("levelFail2", &LevelManager::levelFail2);
    t.op("fail2", &LevelManager::fail2);
    t.op("checkforFailOrReward", &LevelManager::checkforFailOrReward);
    t.op("forFailOrReward", &LevelManager::forFailOrReward);
    t.op("OnNothanks", &LevelManager::OnNothanks);
    t.op("playerrespwan", &LevelManager::playerrespwan);
    t.op("playBlastShot", &LevelManager::playBlastShot);

    t.op("TransformToHeliCopter", &LevelManager::TransformToHeliCopter);
    t.op("GoToHeli", &LevelManager::GoToHeli);
    t.op("ReplaceHeli", &LevelManager::ReplaceHeli);
    t.op("ForReplaceHeli", &LevelManager::ForReplaceHeli);
    t.op("TransformToWolf", &LevelManager::TransformToWolf);
    t.op("GoToWolf", &LevelManager::GoToWolf);
    t.op("ReplaceWolf", &LevelManager::ReplaceWolf);
    t.op("ForReplaceWolf", &LevelManager::ForReplaceWolf);
    t.op("ResetJoySticks", &LevelManager::ResetJoySticks);
    t.op("resetRotation", &LevelManager::resetRotation);

    t.op("onPause", &LevelManager::onPause);
    t.op("OnResume", &LevelManager::OnResume);
    t.op("onRestart", &LevelManager::onRestart);
    t.op("OnMainMenu", &LevelManager::OnMainMenu);
    t.op("OnNext", &LevelManager::OnNext);
    t.op("OnEnjoyingYes", &LevelManager::OnEnjoyingYes);
    t.op("OnRateUs", &LevelManager::OnRateUs);
    t.op("OnRateUsNoThanks", &LevelManager::OnRateUsNoThanks);
    t.op("OnEnjoyingRateUsNoThanks", &LevelManager::OnEnjoyingRateUsNoThanks);
    t.op("OnFeedbackRateUsNoThanks", &LevelManager::OnFeedbackRateUsNoThanks);
}

void LevelManager::Awake() {
    // Releases a freeze the previous scene may have left (pause or failure panel).
    engine().time().setTimeScale(1);
}

void LevelManager::Start() {
    Scene& s = scene();
    // These four searches replace whatever was authored in the fields, which is why describe can
    // leave them optional.
    uimanager = s.findObjectOfType<UiManager>();
    soundcontroller = s.findObjectOfType<SoundController>();
    fade = s.findObjectOfType<FadeInOut>();
    cashManager = s.findObjectOfType<CashManager>();
    // miniObj must be assigned by now. Its Animation is looked up once and kept.
    miniObjAnimation_ = miniObj->getComponent<Animation>();
    // Zero-based, and 0 when nothing is stored, so the first level is the default. The number is
    // not clamped: outside the table, levelmanaging returns without setting up a level.
    currentlevel = engine().prefs().getInt("LevelToLoad", 0);
    levelmanaging(currentlevel);
    // The 1 is appended after the index, not added to it.
    engine().analytics().designEvent("Gameplay Level" + std::to_string(currentlevel) + "1" + "Screen");
    // The sequence is started under the same name that describe registers for the operation.
    startSequence("ArrowPointing", ArrowPointing());
}

// Looks up a row and follows its member pointers on this instance. The result is empty for a
// number outside the table, so callers must test it before use. enemySpawnPoints points at this
// component's own list and is not a copy: later changes to the list show through, and the group
// must not outlive the component.
std::optional<LevelManager::LevelGroup> LevelManager::levelGroup(int levelNo) const {
    if (!inLevelRange(levelNo)) return std::nullopt;
    const LevelRow& row = kLevels[static_cast<size_t>(levelNo)];
    LevelGroup g;
    g.wolfSpawnPoint = this->*row.wolfSpawnPoint;
    g.enemySpawnPoints = &(this->*row.enemySpawnPoints);
    // Packs the used portals at the front and counts them. Index 3 has two member pointers and an
    // empty slot, so portalCount ends at 2. The test is on the member pointer, not on the object
    // it leads to: a portal field that holds null still takes a place and is counted.
    for (ObjectField portal : row.portals)
        if (portal) g.portals[static_cast<size_t>(g.portalCount++)] = this->*portal;
    g.completeObject = this->*row.completeObject;
    g.waveSize = row.waveSize;
    return g;
}

// Applies one row to the live scene; a number outside the table returns before anything is
// changed. The level object is switched on last, so whatever runs on its activation finds the
// numbers, the camera and the wolf already in place.
void LevelManager::levelmanaging(int levelNo) {
    if (!inLevelRange(levelNo)) return;
    const LevelRow& row = kLevels[static_cast<size_t>(levelNo)];
    levelCash = row.cash;
    timeAmount = row.seconds;
    // Index 0 has 200 seconds: 200 / 60 gives 3 and 200 % 60 gives 20, shown as " 3:20". The 540
    // seconds of the later levels give 9 and 0, shown as " 9:0".
    mint = row.seconds / 60;
    sec = row.seconds % 60;
    // Unpadded until the clock runs: " 5:0", not " 05:00".
    timeText->setText(" " + std::to_string(mint) + ":" + std::to_string(sec));
    // The number of enemies for one portal opening, not for the whole level.
    totalCount = row.waveSize;
    SceneObject& camera = vehicelCam->object();
    // Only index 3 carries this flag, and the second setActive below then finds the object already
    // active. In the other rows the wolf settings are written first, so a camera object that was
    // inactive wakes with the wolf as its target.
    if (row.cameraFromAuthoredTarget) camera.setActive(true);
    // Set-up begins in the wolf form at every level.
    VehicleCameraControl(0);
    camera.setActive(true);
    // The row's spawn field is followed without a null check, so it must be assigned for each
    // level that can be loaded.
    const SceneObject& spawn = *(this->*row.wolfSpawnPoint);
    // Placed before it is activated, so nothing that runs on activation sees the wolf at its
    // authored position.
    wolf->setPositionAndRotation(spawn.position(), spawn.rotation());
    wolf->setActive(true);
    // at() throws when the list is too short; index 9 needs ten entries, in level order.
    gameLevels.at(static_cast<size_t>(levelNo))->setActive(true);
}

// Points the follow camera at one form by copying its row; numbers other than 0 and 1 change
// nothing. It neither activates the camera object nor touches the wolf or the helicopter, so
// callers do that themselves.
void LevelManager::VehicleCameraControl(int no) {
    if (no < 0 || no >= static_cast<int>(kCameraRows.size())) return;
    const CameraRow& row = kCameraRows[static_cast<size_t>(no)];
    // Written straight into the settings: the camera eases over, nothing is reset.
    FollowCamera& cam = *vehicelCam;
    // Copies the pointer held at this moment. Assigning another object to wolf or helicopter later
    // does not reach the camera until the next call.
    cam.target = this->*row.target;
    cam.mode = CameraMode::SmoothFollow;
    cam.smoothFollow.distance = row.distance;
    cam.smoothFollow.height = row.height;
    cam.smoothFollow.viewHeightRatio = row.viewHeightRatio;
    // Written although the mode is smooth follow, so a later change to the orbit mode finds the
    // distance of the current form.
    cam.orbit.distance = row.orbitDistance;
    // Going from wolf to helicopter leaves the limits at 8 and 42.13; if the helicopter row comes
    // first, the camera keeps the limits it already had.
    if (row.writesVerticalAngles) {
        cam.orbit.minVerticalAngle = row.minVerticalAngle;
        cam.orbit.maxVerticalAngle = row.maxVerticalAngle;
    }
}

// Logs one line when it first runs, then only waits. It never finishes by itself, so it lasts
// until something stops it.
Sequence LevelManager::ArrowPointing() {
    engine().log().write("just started");
    // Each pass gives control back until the next frame; without the wait the loop would hang the
    // game.
    for (;;) co_await nextFrame();
}

}  // namespace qb
