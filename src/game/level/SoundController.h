#pragma once
// The gameplay scene's sound partner of the level controller: background music, a cue player and
// one operation per sound event of a level.
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/TypeInfo.h"

namespace qb {

class AudioSource;
class LevelManager;
class SoundClip;

class SoundController : public Component {
public:
    static void describe(TypeInfo<SoundController>& t);

    void Awake() override;

    // Mute or unmute the background music, then every sound source active in the scene.
    void StopSound();
    void ResumeSound();
    // Mute or unmute the sources that the last StopSound or ResumeSound found.
    void stopVehicleSounds();
    void ResumeVehicleSounds();
    // The completion music replaces what the cue player plays, looping; the other cues play once
    // over it. The completion music and the failure jingle unmute the cue player first.
    void LevelCompleteSound();
    void LevelFailSound();
    void Milestone();
    void onBlast();
    void TrainHornSound();
    void GyroDoorOpenCloseSound();
    void PlayTranformationSound();

    LevelManager* levelmanager = nullptr;
    std::vector<AudioSource*> temp;  // the sources found by the last mute or unmute of the scene
    AudioSource* bgSound = nullptr;
    const SoundClip* onlevelcomplete = nullptr;
    const SoundClip* onlevelFail = nullptr;
    const SoundClip* onMilnestone = nullptr;
    const SoundClip* blast = nullptr;
    const SoundClip* trainHorn = nullptr;
    const SoundClip* gyroDoorSound = nullptr;
    const SoundClip* transformationSound = nullptr;
    AudioSource* audioT = nullptr;  // the cue player
};

}  // namespace qb
