#pragma once
// The engine's sound out of an SDL audio device: the device's thread pulls the mixer for every
// buffer. Without a sound device the game goes on muted; SDL_AUDIODRIVER=dummy opens a silent one
// (tests, CI). Closed before the engine goes, as the mixer's clips belong to it.
#include <SDL.h>

#include <optional>
#include <string>

namespace qb {

class AudioMixer;

class AudioOutput {
public:
    AudioOutput() = default;
    ~AudioOutput() { close(); }
    AudioOutput(const AudioOutput&) = delete;
    AudioOutput& operator=(const AudioOutput&) = delete;

    // Starts the sound; returns why there is none when no device opens.
    std::optional<std::string> open(AudioMixer& mixer);
    void close();

private:
    static void pull(void* self, Uint8* stream, int bytes);

    AudioMixer* mixer_ = nullptr;
    SDL_AudioDeviceID device_ = 0;
    SDL_AudioSpec spec_{};
};

}  // namespace qb
