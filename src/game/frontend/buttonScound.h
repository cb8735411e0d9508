#pragma once
// Click sounds of the menus' buttons, played once over whatever the object's sound source plays.
#include "platform/engine/Component.h"
#include "platform/engine/TypeInfo.h"

namespace qb {

class AudioSource;
class SoundClip;

class buttonScound : public Component {
public:
    static void describe(TypeInfo<buttonScound>& t);

    void Start() override;

    void btnsound();
    void claimSound();

    const SoundClip* audioclip = nullptr;
    const SoundClip* audioClipClaim = nullptr;

private:
    AudioSource* audio_ = nullptr;
};

}  // namespace qb
