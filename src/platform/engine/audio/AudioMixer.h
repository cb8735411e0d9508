#pragma once
// The voices that sound right now, and the mix of them into an output buffer.
//
// The game thread starts, stops and changes voices through the sound sources; the window front
// calls mix() from its audio device's thread. One small lock guards the voices: the game thread
// holds it for a few field writes, mix() for one buffer. Nothing here allocates after construction.
// Clips are owned by the SoundBank, which outlives the mixer's users: the front must close its
// audio device before the engine goes.
#include <array>
#include <cstdint>
#include <mutex>

namespace qb {

class SoundClip;

class AudioMixer {
public:
    // Voices beyond this replace the oldest one-shot (or, failing that, the oldest voice).
    static constexpr int kMaxVoices = 64;
    using SourceId = const void*;

    // The source's own clip: replaces the voice it played before, starting from the beginning.
    void play(SourceId source, const SoundClip& clip, bool loop, float volume, float pitch, bool muted);
    // An extra voice over whatever the source plays; it ends with its clip.
    void playOneShot(SourceId source, const SoundClip& clip, float volume, float pitch, bool muted);
    // Every voice of the source / only its own clip's voice.
    void stop(SourceId source);
    void stopClip(SourceId source);
    // Muted voices keep their place in the clip, as a muted source keeps playing silently.
    void setMuted(SourceId source, bool muted);
    void setLoop(SourceId source, bool loop);
    void setLevels(SourceId source, float volume, float pitch);

    // The player's volumes, each 0..1: every voice by the master, music clips by the music volume,
    // the rest by the effects volume.
    void setGains(float master, float music, float effects);
    struct Gains {
        float master, music, effects;
    };
    // As the mix applies them now.
    Gains gains() const;

    // Overwrites frames × channels interleaved samples: every audible voice, resampled by its pitch
    // to sampleRate, summed and clamped to [-1, 1]. Voices advance by that many frames.
    void mix(float* out, int frames, int channels, int sampleRate);

private:
    struct Voice {
        SourceId source = nullptr;
        const SoundClip* clip = nullptr;  // nullptr: a free slot
        double position = 0;              // in the clip's samples
        float volume = 1;
        float pitch = 1;
        bool loop = false;
        bool muted = false;
        bool own = false;  // the source's own clip, not a one-shot
        uint64_t serial = 0;
    };
    Voice& freeSlot();
    void start(SourceId source, const SoundClip& clip, bool own, bool loop, float volume, float pitch,
               bool muted);

    mutable std::mutex mutex_;
    std::array<Voice, kMaxVoices> voices_{};
    uint64_t serial_ = 0;
    float master_ = 1, music_ = 1, effects_ = 1;
};

}  // namespace qb
