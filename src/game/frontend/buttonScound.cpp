/*
 * Plays one of two clips through the AudioSource on the same object, which Start looks up once;
 * both sound operations depend on that lookup.
 */
#include "game/frontend/buttonScound.h"

#include "platform/engine/SceneObject.h"
#include "platform/engine/audio/AudioSource.h"

namespace qb {

void buttonScound::describe(TypeInfo<buttonScound>& t) {
    t.field("audioclip", &buttonScound::audioclip);
    t.field("audioClipClaim", &buttonScound::audioClipClaim);
    t.op("btnsound", &buttonScound::btnsound);
    t.op("claimSound", &buttonScound::claimSound);
}

void buttonScound::Start() {
    audio_ = object().getComponent<AudioSource>();
}

void buttonScound::btnsound() {
    // A muted source would swallow the click; it stays unmuted afterwards.
    audio_->setMute(false);
    audio_->playOneShot(audioclip);
}

void buttonScound::claimSound() {
    audio_->setMute(false);
    audio_->playOneShot(audioClipClaim);
}

}  // namespace qb
