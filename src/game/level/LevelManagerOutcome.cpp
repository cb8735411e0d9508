// LevelManager: the enemy tally, the level's completion and failure, and the revive offer's refusal.
#include <string>

#include "game/level/LevelManager.h"
#include "game/level/SoundController.h"
#include "game/ui/UiManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/ui/Text.h"
#include "platform/services/Analytics.h"

namespace qb {

namespace {

constexpr int kLastLevel = LevelManager::kLevelCount - 1;

int stateValue(UiManager::UiStates s) {
    return static_cast<int>(s);
}

}  // namespace

void LevelManager::enemyDeadCountCheck() {
    ++enemiesDeadCount;
    ++enemyShowCount;
    miniObjText->setText(killCountText());
    // The waves of a level end at multiples of its wave size: each but the last opens the next
    // portal opening, the last one the completion point. Counts past that open nothing.
    std::optional<LevelGroup> g = levelGroup(currentlevel);
    if (!g || enemiesDeadCount % g->waveSize != 0) return;
    const int wavesCleared = enemiesDeadCount / g->waveSize;
    if (wavesCleared < g->portalCount) {
        startSequence("showMiniObjectiveText", showMiniObjectiveText(2));
        enemyShowCount = 0;
        g->portals[static_cast<size_t>(wavesCleared)]->setActive(true);
    } else if (wavesCleared == g->portalCount) {
        startSequence("showMiniObjectiveText", showMiniObjectiveText(0));
        enemyShowCount = 0;
        g->completeObject->setActive(true);
    }
}

void LevelManager::levelComplete() {
    stopSequence("Timing");
    stopSequence("ArrowPointing");
    startSequence("forlevelcomplete", forlevelcomplete());
    // Never lowers the stored level, never goes past the last one. The rating save flushes it.
    Prefs& prefs = engine().prefs();
    if (currentlevel <= kLastLevel - 1 && currentlevel >= prefs.getInt("unlocklevel", 0))
        prefs.setInt("unlocklevel", currentlevel + 1);
    // The 1 is appended after the index, not added to it.
    engine().analytics().designEvent("Gameplay Level " + std::to_string(currentlevel) + "1" +
                                     " Complete Screen");
}

Sequence LevelManager::forlevelcomplete() {
    co_await seconds(2);
    soundcontroller->StopSound();
    soundcontroller->LevelCompleteSound();
    uimanager->ChangeUiState(stateValue(UiManager::UiStates::nothing));
    // Every second completion asks for a rating, until the player has rated.
    Prefs& prefs = engine().prefs();
    checkforRateUS = prefs.getInt("RateUS", 0) + 1;
    prefs.setInt("RateUS", checkforRateUS);
    prefs.save();
    if (checkforRateUS % 2 == 0 && prefs.getInt("Rated", 0) == 0) {
        ratepanel = true;
        uimanager->enjoyingPanel->setActive(true);
    }
    uimanager->CompletePannel();
}

void LevelManager::levelFail() {
    // Releases a freeze (the revive offer) so the delayed failure can run.
    engine().time().setTimeScale(1);
    stopSequence("Timing");
    startSequence("fail", fail());
    stopSequence("ArrowPointing");
    engine().analytics().designEvent("Gameplay Level " + std::to_string(currentlevel) + "1" +
                                     " Failed Screen");
}

Sequence LevelManager::fail() {
    co_await seconds(2);
    soundcontroller->StopSound();
    soundcontroller->LevelFailSound();
    uimanager->ChangeUiState(stateValue(UiManager::UiStates::nothing));
    engine().time().setTimeScale(0);
    uimanager->FailPannel();
}

void LevelManager::levelFail2() {
    stopSequence("Timing");
    startSequence("fail2", fail2());
    stopSequence("ArrowPointing");
}

Sequence LevelManager::fail2() {
    engine().time().setTimeScale(0);
    uimanager->FailPannel();
    soundcontroller->StopSound();
    soundcontroller->LevelFailSound();
    // A delayed failure under way would show a second panel.
    stopSequence("fail");
    co_await nextFrame();
}

void LevelManager::checkforFailOrReward() {
    levelFail();
}

void LevelManager::forFailOrReward() {
    engine().time().setTimeScale(0);
    uimanager->ChangeUiState(stateValue(UiManager::UiStates::reward));
}

void LevelManager::OnNothanks() {
    engine().time().setTimeScale(1);
    uimanager->ChangeUiState(stateValue(UiManager::UiStates::nothing));
    levelFail();
}

void LevelManager::playerrespwan() {
    soundcontroller->ResumeSound();
}

void LevelManager::playBlastShot() {
    soundcontroller->onBlast();
}

void LevelManager::OnEnemyBlast(SceneObject& /*enemy*/) {
    soundcontroller->onBlast();
}

void LevelManager::OnEnemyDead(SceneObject& /*enemy*/) {
    enemyDeadCountCheck();
}

}  // namespace qb
