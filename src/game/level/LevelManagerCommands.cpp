// LevelManager: pause and resume, the scene commands of the panels and the rating prompt's answers.
#include "game/level/LevelManager.h"
#include "game/level/SoundController.h"
#include "game/ui/UiManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Prefs.h"

namespace qb {

void LevelManager::onPause() {
    clockStoppedByPause_ = clockStoppedByPause_ || isSequenceRunning("Timing");
    stopSequence("Timing");
    ispausednow = true;
    soundcontroller->StopSound();
    uimanager->OnPausePannel();
}

void LevelManager::OnResume() {
    ispausednow = false;
    uimanager->OnResume();
    // Restarting a clock that the level's outcome had stopped would fail a finished level later.
    if (clockStoppedByPause_) startSequence("Timing", Timing());
    clockStoppedByPause_ = false;
    soundcontroller->ResumeSound();
}

void LevelManager::onRestart() {
    uimanager->OnRestart();
}

void LevelManager::OnMainMenu() {
    uimanager->MainMenu();
}

void LevelManager::OnNext() {
    uimanager->onLevelSelection();
}

void LevelManager::OnEnjoyingYes() {
    uimanager->OnEnjoyingYes();
}

void LevelManager::OnRateUs() {
    Prefs& prefs = engine().prefs();
    prefs.setInt("Rated", 1);
    prefs.save();
    uimanager->OnRateUs();
}

void LevelManager::OnRateUsNoThanks() {
    uimanager->OnRatingNoThanks();
}

void LevelManager::OnEnjoyingRateUsNoThanks() {
    uimanager->OnEnjoyingNoThanks();
}

void LevelManager::OnFeedbackRateUsNoThanks() {
    uimanager->OnFeedbackNoThanks();
}

}  // namespace qb
