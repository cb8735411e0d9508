#pragma once
// Procedural clips: a clip file describes layered tones and noise with envelopes, and is rendered
// to PCM once, when the clip is first named.
//
//   {"sampleRate": 22050, "length": 1.2,
//    "layers": [{"wave": "sine", "freq": 440, "freqEnd": 220, "gain": 0.5, "start": 0.0,
//                "duration": 0.5, "attack": 0.01, "decay": 0.2, "sustain": 0.6, "release": 0.3}]}
//
// wave: sine, square, saw, triangle or noise. freq glides exponentially to freqEnd over the layer;
// for noise, freq is an optional low-pass cut-off (absent: white noise). A layer runs from start
// for duration seconds (default: to the clip's end); its envelope rises over attack, falls over
// decay to sustain, and reaches zero over release at the layer's end, so no layer ends in a click.
// "music": true marks the game's music, which the player's music volume sets apart from effects.
#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <vector>

namespace qb {

class SoundClip;

class SoundError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class ClipSynth {
public:
    // Validates a description; errors name the file and the field ("layers[2].freq").
    ClipSynth(const nlohmann::json& desc, const std::string& file);
    std::unique_ptr<SoundClip> render(std::string name) const;

    int sampleRate() const { return sampleRate_; }
    double length() const { return length_; }

private:
    enum class Wave { Sine, Square, Saw, Triangle, Noise };
    struct Layer {
        Wave wave = Wave::Sine;
        double freq = 0;  // 0: unfiltered noise
        double freqEnd = 0;
        double gain = 0.5;
        double start = 0;
        double duration = 0;
        double attack = 0.01;
        double decay = 0.1;
        double sustain = 0.7;
        double release = 0.1;
    };
    Layer parseLayer(const nlohmann::json& j, const std::string& field) const;
    void renderLayer(const Layer& layer, unsigned seed, std::vector<float>& out) const;
    static double envelope(const Layer& layer, double t);

    std::string file_;
    int sampleRate_ = 22050;
    double length_ = 0;
    bool music_ = false;
    std::vector<Layer> layers_;
};

}  // namespace qb
