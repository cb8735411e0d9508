// LevelManager: the mission clock, the mini-objective panel and the timed alerts.
#include <cstdio>
#include <string>

#include "game/level/LevelManager.h"
#include "game/ui/UiManager.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/animation/Animation.h"
#include "platform/engine/ui/Text.h"

namespace qb {

namespace {

// " 03:20": both parts at least two digits.
std::string clockText(int minutes, int seconds) {
    char buf[32];
    std::snprintf(buf, sizeof buf, " %02d:%02d", minutes, seconds);
    return buf;
}

}  // namespace

std::string LevelManager::killCountText() const {
    return "Kill " + std::to_string(enemyShowCount) + "/" + std::to_string(totalCount) + " Enemies.";
}

void LevelManager::HitOkay() {
    startSequence("Timing", Timing());
    miniObjText->setText("Move to the portal opening");
    invoke("playMiniObjectiveAnimation", 1);
    uimanager->onOK();
    uimanager->ChangeUiState(static_cast<int>(UiManager::UiStates::wolfControls));
}

void LevelManager::onTutorailCross() {
    tutorialImg->setActive(false);
    HitOkay();
}

void LevelManager::StartTestTime() {
    startSequence("Timing", Timing());
}

Sequence LevelManager::Timing() {
    for (;;) {
        // Shown before the second is taken off: the first tick shows the full limit.
        mint = timeAmount / 60;
        sec = timeAmount % 60;
        timeText->setText(clockText(mint, sec));
        --timeAmount;
        co_await seconds(1);
        if (timeAmount == -1) {
            timefail = true;
            levelFail();
            stopSequence("ArrowPointing");
            stopSequence("Timing");
            co_return;
        }
        co_await nextFrame();
    }
}

Sequence LevelManager::showMiniObjectiveText(int no) {
    co_await seconds(0.5);
    playMiniObjectiveAnimation();
    switch (no) {
        case 0:
            miniObjText->setText("Reach to the destination for task Completion.");
            break;
        case 1:
            miniObjText->setText(killCountText());
            break;
        case 2:
            miniObjText->setText("Move to the next portal opening.");
            break;
        default:
            break;  // the panel reopens with the text it had
    }
}

void LevelManager::playMiniObjectiveAnimation() {
    miniObjAnimation_->play("MiniObjective");
}

void LevelManager::PlayMiniObjectiveCloseAnimation() {
    miniObjAnimation_->play("MiniObjectiveClose");
}

// Each alert call arranges its own hiding, so a second call does not extend the first one's display.
void LevelManager::TurnAlert() {
    turnAlertText->object().parent()->setActive(true);
    invoke("TurnAlertOFF", 3);
}

void LevelManager::TurnAlertOFF() {
    turnAlertText->object().parent()->setActive(false);
}

void LevelManager::StationAlert() {
    stationAlertText->object().parent()->setActive(true);
    invoke("StationAlertOFF", 3);
}

void LevelManager::StationAlertOFF() {
    stationAlertText->object().parent()->setActive(false);
}

void LevelManager::warning() {
    uimanager->planewarning();
}

}  // namespace qb
