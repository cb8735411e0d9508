#pragma once
// A rendered sound: mono float PCM in [-1, 1] at its own sample rate. Immutable once made, so the
// audio thread reads it without a lock; the SoundBank keeps every clip for the engine's lifetime.
#include <string>
#include <vector>

namespace qb {

class SoundClip {
public:
    SoundClip(std::string name, int sampleRate, std::vector<float> samples, bool music = false)
        : name_(std::move(name)), sampleRate_(sampleRate), samples_(std::move(samples)), music_(music) {}
    SoundClip(const SoundClip&) = delete;
    SoundClip& operator=(const SoundClip&) = delete;

    // The file name under sounds/, without ".json": what scenes, scripts and traces call it.
    const std::string& name() const { return name_; }
    int sampleRate() const { return sampleRate_; }
    const std::vector<float>& samples() const { return samples_; }
    int frames() const { return static_cast<int>(samples_.size()); }
    // Seconds, at a pitch of 1.
    // Music follows the player's music volume; every other clip the effects volume.
    bool music() const { return music_; }
    double length() const { return static_cast<double>(samples_.size()) / sampleRate_; }

private:
    std::string name_;
    int sampleRate_;
    std::vector<float> samples_;
    bool music_;
};

}  // namespace qb
