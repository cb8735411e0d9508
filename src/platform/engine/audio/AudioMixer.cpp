/*
 * Keeps a fixed pool of voices and sums them into float buffers. Starting a sound claims a slot
 * through freeSlot(), the setters edit the slots that carry a source's id, and mix() advances each
 * voice and frees it when its clip runs out. A null clip pointer is the whole free-slot
 * convention, so stopping is one pointer write. The public methods take the mutex themselves,
 * while freeSlot() and start() rely on their caller holding it.
 */
#include "platform/engine/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/audio/SoundClip.h"

namespace qb {

// Serials grow with each start, so the lowest one is the oldest voice. With every slot taken, the
// oldest one-shot gives way first, and a source's own clip is cut only when no one-shot is left.
AudioMixer::Voice& AudioMixer::freeSlot() {
    Voice* oldest = nullptr;
    Voice* oldestShot = nullptr;
    for (Voice& v : voices_) {
        if (!v.clip) return v;
        if (!oldest || v.serial < oldest->serial) oldest = &v;
        if (!v.own && (!oldestShot || v.serial < oldestShot->serial)) oldestShot = &v;
    }
    return oldestShot ? *oldestShot : *oldest;
}

void AudioMixer::start(SourceId source, const SoundClip& clip, bool own, bool loop, float volume, float pitch,
                       bool muted) {
    Voice& v = freeSlot();
    // Assigning the whole struct resets the position and any fields left from the slot's previous
    // voice.
    v = Voice{source, &clip, 0.0, volume, pitch, loop, muted, own, ++serial_};
}

void AudioMixer::play(SourceId source, const SoundClip& clip, bool loop, float volume, float pitch,
                      bool muted) {
    std::lock_guard lock(mutex_);
    // Freed before start() looks for a slot, so a full pool can reuse this one instead of cutting
    // another voice, and a source never has two own voices.
    for (Voice& v : voices_)
        if (v.clip && v.source == source && v.own) v.clip = nullptr;
    start(source, clip, true, loop, volume, pitch, muted);
}

void AudioMixer::playOneShot(SourceId source, const SoundClip& clip, float volume, float pitch, bool muted) {
    std::lock_guard lock(mutex_);
    start(source, clip, false, false, volume, pitch, muted);
}

void AudioMixer::stop(SourceId source) {
    std::lock_guard lock(mutex_);
    for (Voice& v : voices_)
        if (v.source == source) v.clip = nullptr;
}

void AudioMixer::stopClip(SourceId source) {
    std::lock_guard lock(mutex_);
    for (Voice& v : voices_)
        if (v.source == source && v.own) v.clip = nullptr;
}

void AudioMixer::setMuted(SourceId source, bool muted) {
    std::lock_guard lock(mutex_);
    for (Voice& v : voices_)
        if (v.source == source) v.muted = muted;
}

// One-shots are left alone: a looping one would never reach its end and free its slot.
void AudioMixer::setLoop(SourceId source, bool loop) {
    std::lock_guard lock(mutex_);
    for (Voice& v : voices_)
        if (v.source == source && v.own) v.loop = loop;
}

void AudioMixer::setLevels(SourceId source, float volume, float pitch) {
    std::lock_guard lock(mutex_);
    for (Voice& v : voices_)
        if (v.source == source) {
            v.volume = volume;
            v.pitch = pitch;
        }
}

void AudioMixer::setGains(float master, float music, float effects) {
    std::lock_guard lock(mutex_);
    master_ = master;
    music_ = music;
    effects_ = effects;
}

AudioMixer::Gains AudioMixer::gains() const {
    std::lock_guard lock(mutex_);
    return {master_, music_, effects_};
}

void AudioMixer::mix(float* out, int frames, int channels, int sampleRate) {
    if (frames <= 0 || channels <= 0 || sampleRate <= 0) return;
    const size_t count = static_cast<size_t>(frames) * static_cast<size_t>(channels);
    std::fill(out, out + count, 0.0f);
    std::lock_guard lock(mutex_);
    for (Voice& v : voices_) {
        if (!v.clip) continue;
        const float* s = v.clip->samples().data();
        const int n = v.clip->frames();
        const double end = n;
        // Clip samples per output frame: a 22050 Hz clip at pitch 2 into a 44100 Hz device steps
        // by exactly 1.
        const double step = static_cast<double>(v.pitch) * v.clip->sampleRate() / sampleRate;
        const float volume = v.volume * master_ * (v.clip->music() ? music_ : effects_);
        // Silent voices skip the sample loop but still advance, so they come back in the right
        // place. A looping 100-sample clip at 90 that moves 256 goes to 346 and wraps to 46.
        if (v.muted || volume <= 0) {
            v.position += step * frames;
            if (v.position >= end) {
                if (v.loop)
                    v.position = std::fmod(v.position, end);
                else
                    v.clip = nullptr;
            }
            continue;
        }
        for (int f = 0; f < frames; ++f) {
            // Checked before reading, so the index below stays inside the clip even when one step
            // jumps past the end.
            if (v.position >= end) {
                if (!v.loop) {
                    v.clip = nullptr;
                    break;
                }
                v.position = std::fmod(v.position, end);
            }
            // Linear interpolation; a looping voice blends its last sample into its first.
            const int i = static_cast<int>(v.position);
            const float frac = static_cast<float>(v.position - i);
            const float next = i + 1 < n ? s[i + 1] : (v.loop ? s[0] : 0.0f);
            const float x = (s[i] + (next - s[i]) * frac) * volume;
            float* o = out + static_cast<size_t>(f) * static_cast<size_t>(channels);
            for (int c = 0; c < channels; ++c) o[c] += x;
            v.position += step;
        }
    }
    // Clamped only after all voices are in: 0.8 + 0.6 - 0.5 stays 0.9, where clamping along the
    // way would give 0.5.
    for (size_t i = 0; i < count; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

}  // namespace qb
