#include "game/level/SoundController.h"

#include "game/level/LevelManager.h"
#include "platform/engine/audio/AudioSource.h"

namespace qb {

void SoundController::describe(TypeInfo<SoundController>& t) {
    t.field("levelmanager", &SoundController::levelmanager);
    t.field("temp", &SoundController::temp);
    t.field("bgSound", &SoundController::bgSound);
    t.field("onlevelcomplete", &SoundController::onlevelcomplete);
    t.field("onlevelFail", &SoundController::onlevelFail);
    t.field("onMilnestone", &SoundController::onMilnestone);
    t.field("blast", &SoundController::blast);
    t.field("trainHorn", &SoundController::trainHorn);
    t.field("gyroDoorSound", &SoundController::gyroDoorSound);
    t.field("transformationSound", &SoundController::transformationSound);
    t.field("audioT", &SoundController::audioT);
}

}  // namespace qb
