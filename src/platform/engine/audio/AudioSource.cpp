/*
 * Runs a playback clock on unscaled time and passes changes on to the mixer. play() sets
 * clipStart_ to 0 and startedAt_ to now; from then on the place in the clip is computed from those
 * two and the pitch, not read back from the mixer. A change of loop or pitch must call rebase()
 * first, since the time already elapsed has to be counted at the old setting.
 */
#include "platform/engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/audio/AudioMixer.h"
#include "platform/engine/audio/SoundClip.h"

namespace qb {

namespace {
// Below this a clip would all but stand still; above it resampling skips most of the clip.
constexpr float kMinPitch = 0.05f;
constexpr float kMaxPitch = 3.0f;
}  // namespace

void AudioSource::describe(TypeInfo<AudioSource>& t) {
    t.field("clip", &AudioSource::clip_);  // "sound:name", or null
    t.field("mute", &AudioSource::mute_);
    t.field("loop", &AudioSource::loop_);
    t.field("volume", &AudioSource::volume_);  // 0 to 1
    t.field("pitch", &AudioSource::pitch_);    // 0.05 to 3; also the speed of playback
    t.field("playOnAwake", &AudioSource::playOnAwake_);
    t.op("play", &AudioSource::play);
    t.op("stop", &AudioSource::stop);
}

AudioMixer& AudioSource::mixer() const {
    return engine().audio();
}
// volume_ and pitch_ keep the value they were given; the clamp applies where they go to the mixer
// or the clock.
float AudioSource::levelVolume() const {
    return std::clamp(volume_, 0.0f, 1.0f);
}
float AudioSource::levelPitch() const {
    return std::clamp(pitch_, kMinPitch, kMaxPitch);
}

// With clipStart_ 0.5 and pitch 1.5, two seconds later gives 0.5 + 2 × 1.5 = 3.5. A loop can run
// past the clip's length here; rebase() wraps it.
double AudioSource::clipTime(double now) const {
    return clipStart_ + (now - startedAt_) * levelPitch();
}

void AudioSource::rebase() {
    if (!playing_ || !clip_) return;
    const double now = time().unscaledTime();
    const double t = clipTime(now);
    // A clip that has run out is marked stopped, so turning loop on afterwards does not make
    // isPlaying() true again.
    if (!loop_ && t >= clip_->length()) {
        playing_ = false;
        return;
    }
    // 5.3 s into a looping 2 s clip becomes 1.3, so switching the loop off leaves 0.7 s to play at
    // pitch 1.
    clipStart_ = loop_ ? std::fmod(t, clip_->length()) : t;
    startedAt_ = now;
}

void AudioSource::traceSound(const char* action, const SoundClip* clip) {
    Trace& tr = engine().trace();
    if (!tr.enabled()) return;
    Trace::Line line = tr.event("sound");
    line.str("obj", object().name()).str("action", action);
    if (clip)
        line.str("clip", clip->name());
    else
        line.raw("clip", "null");
}

void AudioSource::OnEnable() {
    if (playOnAwake_ && clip_) play();
}

void AudioSource::OnDisable() {
    playing_ = false;
    mixer().stop(this);
}

void AudioSource::play() {
    if (!isActiveAndEnabled()) {
        engine().log().write("AudioSource on \"" + object().path() + "\": cannot play while disabled");
        return;
    }
    traceSound("play", clip_);
    if (!clip_) return;
    playing_ = true;
    clipStart_ = 0;
    startedAt_ = time().unscaledTime();
    mixer().play(this, *clip_, loop_, levelVolume(), levelPitch(), mute_);
}

void AudioSource::playOneShot(const SoundClip* clip) {
    if (!isActiveAndEnabled()) {
        engine().log().write("AudioSource on \"" + object().path() + "\": cannot play while disabled");
        return;
    }
    traceSound("play_once", clip);
    if (clip) mixer().playOneShot(this, *clip, levelVolume(), levelPitch(), mute_);
}

void AudioSource::stop() {
    traceSound("stop", clip_);
    playing_ = false;
    mixer().stop(this);
}

bool AudioSource::isPlaying() const {
    if (!playing_ || !clip_) return false;
    // playing_ stays true when a clip runs out by itself; this comparison with the clock is what
    // reports the end.
    return loop_ || clipTime(time().unscaledTime()) < clip_->length();
}

void AudioSource::setClip(const SoundClip* clip) {
    if (clip == clip_) return;
    if (playing_) {
        playing_ = false;
        // One-shots go on, and the new clip waits for a play().
        mixer().stopClip(this);
    }
    clip_ = clip;
}

void AudioSource::setMute(bool mute) {
    mute_ = mute;
    traceSound(mute ? "mute" : "unmute", clip_);
    mixer().setMuted(this, mute);
}

void AudioSource::setLoop(bool loop) {
    if (loop == loop_) return;
    rebase();
    loop_ = loop;
    mixer().setLoop(this, loop);
}

void AudioSource::setVolume(float volume) {
    volume_ = volume;
    mixer().setLevels(this, levelVolume(), levelPitch());
}

void AudioSource::setPitch(float pitch) {
    rebase();
    pitch_ = pitch;
    mixer().setLevels(this, levelVolume(), levelPitch());
}

}  // namespace qb
