/*
 * Clicks and arrows both record the chosen level under "LevelToLoad", and Next and OnNext read it
 * back from there, so the latest choice wins whichever control made it. Start resets that choice
 * and unlocks levels from the stored progress. Next loads the game scene in the background and
 * Update lets it activate, while OnNext loads it directly. Both first pass through
 * chosenLevelMayStart, which checks the lock and may divert to car selection.
 */
#include "game/frontend/LevelSelectionManager.h"

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/ui/Image.h"
#include "platform/services/Os.h"

namespace qb {

LevelSelectionManager* LevelSelectionManager::_instance = nullptr;

namespace {

// The arrows step through five positions, each written as the level index itself.
constexpr int kLastArrowPosition = 4;
// The loading spinner's step about its own z axis, per frame (not per second).
constexpr float kSpinnerStepDegrees = -10;
// Where a background load with held activation waits for permission.
constexpr float kHeldLoadProgress = 0.9f;

}  // namespace

void LevelSelectionManager::levelcontrol::describe(TypeInfo<levelcontrol>& t) {
    t.field("islock", &levelcontrol::islock);
    t.field("selectionImage", &levelcontrol::selectionImage);
    t.field("lockImage", &levelcontrol::lockImage);
}

void LevelSelectionManager::describe(TypeInfo<LevelSelectionManager>& t) {
    t.field("controller", &LevelSelectionManager::controller);
    t.field("previous", &LevelSelectionManager::previous);
    t.field("unlockcounter", &LevelSelectionManager::unlockcounter);
    t.field("isCarSelection", &LevelSelectionManager::isCarSelection);
    t.field("gamePlaySceneName", &LevelSelectionManager::gamePlaySceneName);
    t.field("carSelectionSceneName", &LevelSelectionManager::carSelectionSceneName);
    t.field("nextArrow", &LevelSelectionManager::nextArrow);
    t.field("previousArrow", &LevelSelectionManager::previousArrow);
    t.field("loadingPanel", &LevelSelectionManager::loadingPanel);
    t.field("levelLockedPanel", &LevelSelectionManager::levelLockedPanel);
    t.field("count", &LevelSelectionManager::count);
    t.field("barimage", &LevelSelectionManager::barimage);
    t.op("OnLevelClick", &LevelSelectionManager::OnLevelClick);
    t.op("ArrowNext", &LevelSelectionManager::ArrowNext);
    t.op("ArrowPrev", &LevelSelectionManager::ArrowPrev);
    t.op("Next", &LevelSelectionManager::Next);
    t.op("OnNext", &LevelSelectionManager::OnNext);
    t.op("OnOK", &LevelSelectionManager::OnOK);
    t.op("Back", &LevelSelectionManager::Back);
    t.op("OnBack", &LevelSelectionManager::OnBack);
    t.op("OnMoreApps", &LevelSelectionManager::OnMoreApps);
}

void LevelSelectionManager::Awake() {
    _instance = this;
}

void LevelSelectionManager::OnDestroy() {
    // Leaves the registration alone if another manager has taken it over since.
    if (_instance == this) _instance = nullptr;
}

// Guards indexes that come from a click, from previous or from the stored choice: with 5 records,
// 0 to 4 pass, and -1 or 5 do not.
bool LevelSelectionManager::hasRecord(int levelno) const {
    return levelno >= 0 && levelno < static_cast<int>(controller.size());
}

void LevelSelectionManager::Start() {
    Engine& e = engine();
    mainMenuScene_ = e.settings().text("mainMenuScene");
    // The name goes into a URL query, where a space or an ampersand would otherwise break it.
    moreAppsUrl_ = "market://search?q=pub:" + Os::escapeUrl(e.settings().text("publisherName"));
    e.time().setTimeScale(1);
    e.prefs().setInt("LevelToLoad", 0);
    // This is the highest unlocked index, not a number of levels: the default 0 opens level 0, and
    // 2 opens levels 0, 1 and 2. With no records, last becomes -1 and the loop does not run.
    unlockcounter = e.prefs().getInt("unlocklevel", 0);
    // A damaged or edited store may hold more than the game ever writes: at most every level unlocks.
    const int last = std::min(unlockcounter, static_cast<int>(controller.size()) - 1);
    for (int i = 0; i <= last; ++i) {
        levelcontrol& level = controller[static_cast<size_t>(i)];
        level.islock = false;
        level.lockImage->setEnabled(false);
    }
}

void LevelSelectionManager::Update() {
    // Only Next sets asyn, so the spinner stands still until a background load is under way.
    if (!asyn) return;
    barimage->object().rotate(Vec3(0, 0, kSpinnerStepDegrees));
    // The load waits at this very value while activation is held, which is why an exact comparison
    // works. Without this line the new scene would stay held back.
    if (!asyn->isDone() && asyn->progress() == kHeldLoadProgress) asyn->allowSceneActivation = true;
}

void LevelSelectionManager::OnLevelClick(int levelno) {
    if (!hasRecord(levelno)) return;
    // The old highlight goes off before the new one comes on, so clicking the selected level again
    // leaves it highlighted. A locked level can be selected too; the lock is checked when
    // starting.
    if (hasRecord(previous))
        controller[static_cast<size_t>(previous)].selectionImage->object().setActive(false);
    controller[static_cast<size_t>(levelno)].selectionImage->object().setActive(true);
    engine().prefs().setInt("LevelToLoad", levelno);
    previous = levelno;
}

// Arrows keep their own position in count and leave previous and the highlight images alone. From
// 3 a press goes to 4 and hides the next arrow; at 4 a further press does nothing.
void LevelSelectionManager::ArrowNext() {
    if (count > kLastArrowPosition - 1) return;
    ++count;
    previousArrow->setActive(true);
    engine().prefs().setInt("LevelToLoad", count);
    if (count == kLastArrowPosition) nextArrow->setActive(false);
}

void LevelSelectionManager::ArrowPrev() {
    if (count <= 0) return;
    // Stepping back from any position leaves a level ahead, so the next arrow must be visible
    // again.
    nextArrow->setActive(true);
    --count;
    engine().prefs().setInt("LevelToLoad", count);
    if (count == 0) previousArrow->setActive(false);
}

// More than a test: it opens the locked panel or starts the car selection scene itself. On false
// the caller must do nothing further; on true it loads the game scene.
bool LevelSelectionManager::chosenLevelMayStart() {
    const int chosen = engine().prefs().getInt("LevelToLoad", 0);
    // A choice without a level record (written from outside the screen) is refused like a locked one.
    if (!hasRecord(chosen) || controller[static_cast<size_t>(chosen)].islock) {
        levelLockedPanel->setActive(true);
        return false;
    }
    // Checked after the lock, so a locked level does not reach car selection either.
    if (isCarSelection) {
        engine().scenes().loadScene(carSelectionSceneName);
        return false;
    }
    return true;
}

void LevelSelectionManager::Next() {
    if (!chosenLevelMayStart()) return;
    loadingPanel->setActive(true);
    asyn = engine().scenes().loadSceneAsync(gamePlaySceneName);
    // Must follow the load call at once, so that the scene cannot switch before Update permits it.
    asyn->allowSceneActivation = false;
}

// Differs from Next in leaving asyn unset, so Update takes no part in this load.
void LevelSelectionManager::OnNext() {
    if (!chosenLevelMayStart()) return;
    loadingPanel->setActive(true);
    engine().scenes().loadScene(gamePlaySceneName);
}

void LevelSelectionManager::OnOK() {
    levelLockedPanel->setActive(false);
}

void LevelSelectionManager::Back() {
    engine().scenes().loadScene(mainMenuScene_);
}

void LevelSelectionManager::OnBack() {
    Back();
}

void LevelSelectionManager::OnMoreApps() {
    engine().os().openUrl(moreAppsUrl_);
}

}  // namespace qb
