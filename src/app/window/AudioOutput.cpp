#include "app/window/AudioOutput.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

#include "platform/engine/audio/AudioMixer.h"

namespace qb {

namespace {

class QuietStderr {
public:
    QuietStderr() : saved_(dup(STDERR_FILENO)) {
        std::fflush(stderr);
        const int null = ::open("/dev/null", O_WRONLY);
        if (null >= 0) {
            dup2(null, STDERR_FILENO);
            ::close(null);
        }
    }
    ~QuietStderr() {
        if (saved_ < 0) return;
        std::fflush(stderr);
        dup2(saved_, STDERR_FILENO);
        ::close(saved_);
    }
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

private:
    int saved_;
};

}  // namespace

std::optional<std::string> AudioOutput::open(AudioMixer& mixer) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return std::string(SDL_GetError());
    mixer_ = &mixer;
    SDL_AudioSpec want{};
    want.freq = 48000;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    // About 21 ms a buffer: short enough for a tap's click, long enough for a busy software renderer.
    want.samples = 1024;
    want.callback = &AudioOutput::pull;
    want.userdata = this;
    // SDL converts from this format to whatever the device takes; the rate and channels follow it.
    {
        // ALSA's library writes its probing failures straight to stderr, a dozen lines that say no
        // more than the one line the caller prints.
        QuietStderr quiet;
        device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &spec_,
                                      SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE);
    }
    if (device_ == 0) {
        std::string why = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        mixer_ = nullptr;
        return why;
    }
    SDL_PauseAudioDevice(device_, 0);
    return std::nullopt;
}

void AudioOutput::close() {
    if (device_ == 0) return;
    SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    device_ = 0;
    mixer_ = nullptr;
}

void AudioOutput::pull(void* self, Uint8* stream, int bytes) {
    auto* out = static_cast<AudioOutput*>(self);
    const int channels = out->spec_.channels;
    const int frames = bytes / static_cast<int>(sizeof(float)) / channels;
    out->mixer_->mix(reinterpret_cast<float*>(stream), frames, channels, out->spec_.freq);
}

}  // namespace qb
