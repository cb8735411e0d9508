/*
 * Mutes and unmutes the scene's audio sources in bulk and plays the level's cues through one
 * source on its own object. Awake has to find that source before a cue is played. The bulk
 * operations refill the shared list temp, and the vehicle pair then works on that list without
 * searching again. LevelManager silences the scene just before an outcome cue, which is why those
 * two cues unmute their player first.
 */
#include "game/level/SoundController.h"

#include "game/level/LevelManager.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/audio/AudioSource.h"

namespace qb {

void SoundController::describe(TypeInfo<SoundController>& t) {
    // Awake assigns this field and audioT by lookup, so neither relies on authored data.
    t.field("levelmanager", &SoundController::levelmanager).optional();
    t.field("temp", &SoundController::temp);
    t.field("bgSound", &SoundController::bgSound);
    t.field("onlevelcomplete", &SoundController::onlevelcomplete);
    t.field("onlevelFail", &SoundController::onlevelFail);
    t.field("onMilnestone", &SoundController::onMilnestone);
    t.field("blast", &SoundController::blast);
    t.field("trainHorn", &SoundController::trainHorn);
    t.field("gyroDoorSound", &SoundController::gyroDoorSound);
    t.field("transformationSound", &SoundController::transformationSound);
    t.field("audioT", &SoundController::audioT).optional();

    t.op("StopSound", &SoundController::StopSound);
    t.op("ResumeSound", &SoundController::ResumeSound);
    t.op("stopVehicleSounds", &SoundController::stopVehicleSounds);
    t.op("ResumeVehicleSounds", &SoundController::ResumeVehicleSounds);
    t.op("LevelCompleteSound", &SoundController::LevelCompleteSound);
    t.op("LevelFailSound", &SoundController::LevelFailSound);
    t.op("Milestone", &SoundController::Milestone);
    t.op("onBlast", &SoundController::onBlast);
    t.op("TrainHornSound", &SoundController::TrainHornSound);
    t.op("GyroDoorOpenCloseSound", &SoundController::GyroDoorOpenCloseSound);
    t.op("PlayTranformationSound", &SoundController::PlayTranformationSound);
}

void SoundController::Awake() {
    audioT = object().getComponent<AudioSource>();
    levelmanager = scene().findObjectOfType<LevelManager>();
}

void SoundController::StopSound() {
    // Muted by its own pointer, so the music goes quiet even if the search below does not return
    // it.
    bgSound->setMute(true);
    temp = scene().findObjectsOfType<AudioSource>();
    for (AudioSource* s : temp) s->setMute(true);
}

void SoundController::ResumeSound() {
    bgSound->setMute(false);
    // Searches afresh instead of reusing the old list, so sources that became active since the
    // mute are covered too.
    temp = scene().findObjectsOfType<AudioSource>();
    for (AudioSource* s : temp) s->setMute(false);
}

void SoundController::stopVehicleSounds() {
    for (AudioSource* s : temp) s->setMute(true);
}

void SoundController::ResumeVehicleSounds() {
    for (AudioSource* s : temp) s->setMute(false);
}

void SoundController::LevelCompleteSound() {
    // StopSound may have muted this source along with the rest, and the music would then play
    // unheard.
    audioT->setMute(false);
    audioT->setClip(onlevelcomplete);
    audioT->setLoop(true);
    audioT->play();
}

void SoundController::LevelFailSound() {
    audioT->setMute(false);
    audioT->playOneShot(onlevelFail);
}

// This cue and those below leave the mute as it is, so after StopSound they stay silent until
// something unmutes the player.
void SoundController::Milestone() {
    audioT->playOneShot(onMilnestone);
}

void SoundController::onBlast() {
    audioT->playOneShot(blast);
}

void SoundController::TrainHornSound() {
    audioT->playOneShot(trainHorn);
}

void SoundController::GyroDoorOpenCloseSound() {
    audioT->playOneShot(gyroDoorSound);
}

void SoundController::PlayTranformationSound() {
    audioT->playOneShot(transformationSound);
}

}  // namespace qb
