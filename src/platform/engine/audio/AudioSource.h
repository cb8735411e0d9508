#pragma once
// A sound source on a scene object. It plays its own clip (play, stop, loop) and any number of
// one-shots over it (playOneShot), muted or not, at its volume and pitch.
//
// Its state is kept here on the game thread, so both fronts see the same thing: a clip plays in
// real time whatever the time scale, so isPlaying() counts unscaled seconds. The mixer only makes it
// audible. A disabled source falls silent and refuses to play; with playOnAwake it starts its clip
// each time it is enabled. Each call of play, playOneShot, stop and setMute writes a `sound` trace
// line (stop and mute name the source's current clip); a refused play writes a log line instead.
#include "platform/engine/Component.h"
#include "platform/engine/TypeInfo.h"

namespace qb {

class AudioMixer;
class SoundClip;

class AudioSource : public Component {
public:
    static void describe(TypeInfo<AudioSource>& t);

    void OnEnable() override;
    void OnDisable() override;

    // Starts the clip from the beginning, replacing what the source's clip was playing.
    void play();
    // Adds a voice of that clip over whatever plays; the source's clip stays as it is.
    void playOneShot(const SoundClip* clip);
    // Stops the clip and every one-shot.
    void stop();
    // True while the source's own clip plays (one-shots do not count).
    bool isPlaying() const;

    const SoundClip* clip() const { return clip_; }
    // A different clip stops the one playing.
    void setClip(const SoundClip* clip);
    bool mute() const { return mute_; }
    void setMute(bool mute);
    bool loop() const { return loop_; }
    void setLoop(bool loop);
    float volume() const { return volume_; }
    void setVolume(float volume);
    float pitch() const { return pitch_; }
    void setPitch(float pitch);
    bool playOnAwake() const { return playOnAwake_; }

private:
    // Authored values are held to what the mixer supports.
    float levelVolume() const;
    float levelPitch() const;
    // Seconds into the clip, at this unscaled time.
    double clipTime(double now) const;
    // Restarts the clock from the current place in the clip, before loop or pitch change.
    void rebase();
    void traceSound(const char* action, const SoundClip* clip);
    AudioMixer& mixer() const;

    const SoundClip* clip_ = nullptr;
    bool mute_ = false;
    bool loop_ = false;
    float volume_ = 1;
    float pitch_ = 1;
    bool playOnAwake_ = true;

    bool playing_ = false;
    double clipStart_ = 0;  // seconds into the clip at startedAt_
    double startedAt_ = 0;  // unscaled seconds
};

}  // namespace qb
