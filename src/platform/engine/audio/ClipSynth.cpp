/*
 * Turns a JSON clip description into PCM in two stages. The constructor checks the fields and
 * fills in defaults, throwing SoundError at the first bad one, so rendering can rely on the ranges
 * and does no checks of its own on them. render() then adds each layer into one shared buffer,
 * sample by sample, as waveform times gain times envelope, and clamps the sum. Rendering changes
 * no member, so the same description gives the same samples each time.
 */
#include "platform/engine/audio/ClipSynth.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

#include "platform/engine/audio/SoundClip.h"

namespace qb {

using json = nlohmann::json;

namespace {

// These limits also bound the cost of a clip: at most 30 s × 48000 = 1,440,000 samples, passed
// over by up to 32 layers.
constexpr int kMinRate = 8000;
constexpr int kMaxRate = 48000;
constexpr double kMaxLength = 30;
constexpr size_t kMaxLayers = 32;
// Shorter layers and releases cannot fade out without a click.
constexpr double kMinDuration = 0.005;
// Must stay above zero, because envelope() divides by the release.
constexpr double kMinRelease = 0.001;
// Layer ends are written in decimal seconds; this much past the clip's end is rounding, not a mistake.
constexpr double kSlack = 1e-6;

std::string fmt(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}

// Being noreturn, it lets callers go on as if the check had passed, such as number() dereferencing
// def right after it.
[[noreturn]] void fail(const std::string& file, const std::string& field, const std::string& what) {
    throw SoundError(file + ": field \"" + field + "\": " + what);
}

// A number in [lo, hi] (or (lo, hi] when loOpen), or def when absent and def is given.
double number(const json& obj, const char* key, const std::string& prefix, const std::string& file,
              const double* def, double lo, double hi, bool loOpen = false) {
    const std::string field = prefix + key;
    auto it = obj.find(key);
    if (it == obj.end()) {
        if (!def) fail(file, field, "missing");
        return *def;
    }
    // The type test comes first, since get<double>() throws the JSON library's own exception on a
    // string or an object, and that would not name the file and field.
    const bool ok = it->is_number() && std::isfinite(it->get<double>()) &&
                    (loOpen ? it->get<double>() > lo : it->get<double>() >= lo) && it->get<double>() <= hi;
    if (!ok)
        fail(file, field,
             "expected a number " + std::string(loOpen ? "above " : "from ") + fmt(lo) + " to " + fmt(hi));
    return it->get<double>();
}

// Refusing unknown keys makes a misspelt optional field an error instead of a silent default.
void onlyKeys(const json& obj, std::initializer_list<const char*> keys, const std::string& prefix,
              const std::string& file) {
    for (auto it = obj.begin(); it != obj.end(); ++it)
        if (std::none_of(keys.begin(), keys.end(), [&](const char* k) { return it.key() == k; }))
            fail(file, prefix + it.key(), "unknown field");
}

}  // namespace

// The order matters: parseLayer() uses sampleRate_ for the highest frequency and length_ for the
// time limits, so both are set before the first layer is parsed.
ClipSynth::ClipSynth(const json& desc, const std::string& file) : file_(file) {
    if (!desc.is_object())
        throw SoundError(file +
                         ": a clip file is {\"sampleRate\": 22050, \"length\": 1.0, \"layers\": [...]}");
    onlyKeys(desc, {"sampleRate", "length", "layers", "music"}, "", file);
    if (auto it = desc.find("music"); it != desc.end()) {
        if (!it->is_boolean()) fail(file, "music", "expected true or false");
        music_ = it->get<bool>();
    }
    if (auto it = desc.find("sampleRate"); it != desc.end()) {
        // Compared as long long before narrowing to int, so a huge value is refused instead of
        // wrapping into the range. A value written as 22050.0 is not a JSON integer and is refused
        // too.
        if (!it->is_number_integer() || it->get<long long>() < kMinRate || it->get<long long>() > kMaxRate)
            fail(file, "sampleRate",
                 "expected an integer from " + std::to_string(kMinRate) + " to " + std::to_string(kMaxRate));
        sampleRate_ = it->get<int>();
    }
    length_ = number(desc, "length", "", file, nullptr, 0, kMaxLength, true);
    auto layers = desc.find("layers");
    if (layers == desc.end() || !layers->is_array() || layers->empty() || layers->size() > kMaxLayers)
        fail(file, "layers", "expected an array of 1 to " + std::to_string(kMaxLayers) + " layers");
    for (size_t i = 0; i < layers->size(); ++i)
        layers_.push_back(parseLayer((*layers)[i], "layers[" + std::to_string(i) + "]"));
}

ClipSynth::Layer ClipSynth::parseLayer(const json& j, const std::string& field) const {
    if (!j.is_object()) fail(file_, field, "expected a layer (JSON object)");
    const std::string p = field + ".";
    onlyKeys(
        j, {"wave", "freq", "freqEnd", "gain", "start", "duration", "attack", "decay", "sustain", "release"},
        p, file_);
    Layer l;
    static const std::pair<const char*, Wave> kWaves[] = {{"sine", Wave::Sine},
                                                          {"square", Wave::Square},
                                                          {"saw", Wave::Saw},
                                                          {"triangle", Wave::Triangle},
                                                          {"noise", Wave::Noise}};
    auto wave = j.find("wave");
    // A missing wave, one that is not a string and an unknown name all end up at std::end, and so
    // share one error.
    const auto* w = std::find_if(std::begin(kWaves), std::end(kWaves), [&](const auto& kw) {
        return wave != j.end() && wave->is_string() && wave->get<std::string>() == kw.first;
    });
    if (w == std::end(kWaves)) fail(file_, p + "wave", "expected one of sine, square, saw, triangle, noise");
    l.wave = w->second;

    // Half the sample rate is the highest frequency the samples can carry: 11025 Hz at 22050.
    const double nyquist = sampleRate_ / 2.0;
    // Tones must have a freq. Noise without one keeps freq at 0, which renderLayer() takes as "no
    // filter". When freqEnd is absent it defaults to freq, which gives a steady pitch.
    if (l.wave != Wave::Noise || j.contains("freq")) {
        l.freq = number(j, "freq", p, file_, nullptr, 0, nyquist, true);
        l.freqEnd = number(j, "freqEnd", p, file_, &l.freq, 0, nyquist, true);
    } else if (j.contains("freqEnd")) {
        fail(file_, p + "freqEnd", "a noise layer glides its cut-off only when it has a \"freq\"");
    }
    const double zero = 0, half = 0.5, decay = l.decay, sustain = l.sustain;
    l.gain = number(j, "gain", p, file_, &half, 0, 1);
    l.start = number(j, "start", p, file_, &zero, 0, length_);
    // The time left after the start is both the default duration and its upper limit.
    const double rest = length_ - l.start;
    if (rest < kMinDuration)
        fail(file_, p + "start", "leaves less than " + fmt(kMinDuration) + " s of the clip");
    // The slack matters for plain decimals: in doubles 1.0 - 0.9 comes out just under 0.1, so a
    // layer with start 0.9 and duration 0.1 in a 1 s clip would otherwise be refused.
    l.duration = number(j, "duration", p, file_, &rest, kMinDuration, rest + kSlack);
    // Short layers get shorter default edges, so a default envelope always leaves something to hear.
    const double attack = std::min(l.attack, l.duration / 4), release = std::min(l.release, l.duration / 2);
    // For a 0.02 s layer the defaults become attack 0.005 and release 0.01. Defaults alone take at
    // most three quarters of the layer, so the check below can fail only when the file sets an
    // attack or a release.
    l.attack = number(j, "attack", p, file_, &attack, 0, kMaxLength);
    l.decay = number(j, "decay", p, file_, &decay, 0, kMaxLength);
    l.sustain = number(j, "sustain", p, file_, &sustain, 0, 1);
    l.release = number(j, "release", p, file_, &release, kMinRelease, kMaxLength);
    // Past this the note would end before its attack does.
    if (l.attack + l.release > l.duration + kSlack)
        fail(file_, p + "release",
             "attack and release together (" + fmt(l.attack + l.release) + " s) are longer than the layer (" +
                 fmt(l.duration) + " s)");
    return l;
}

// Gain at t seconds into the layer. Attack, decay and sustain run until note-off, then the release
// scales down whatever level had been reached, so a note-off in mid-decay makes no jump. With
// duration 0.5, sustain 0.7, release 0.1 and the decay over, note-off is at 0.4 and t = 0.45 gives
// 0.7 × 0.5 = 0.35.
double ClipSynth::envelope(const Layer& l, double t) {
    auto ads = [&](double x) {
        // The strict comparisons also keep a zero attack or decay from dividing by zero, as its
        // branch is then never taken.
        if (x < l.attack) return x / l.attack;
        x -= l.attack;
        if (x < l.decay) return 1 - (1 - l.sustain) * x / l.decay;
        return l.sustain;
    };
    const double noteOff = l.duration - l.release;
    if (t < noteOff) return ads(t);
    // Measured back from the end, so the layer's last sample is exactly zero.
    return ads(noteOff) * std::clamp((l.duration - t) / l.release, 0.0, 1.0);
}

void ClipSynth::renderLayer(const Layer& l, unsigned seed, std::vector<float>& out) const {
    const long total = static_cast<long>(out.size());
    const long first = std::lround(l.start * sampleRate_);
    // Start and duration are rounded separately and may add up to a sample past the buffer, so the
    // count is cut to what fits.
    const long n = std::min(std::lround(l.duration * sampleRate_), total - first);
    // Both the glide and the time below divide by n - 1.
    if (n < 2) return;
    const double rate = sampleRate_;
    // Exponential glide: the same ratio each sample, so a sweep sounds even across octaves.
    const double glide = l.freq > 0 ? std::pow(l.freqEnd / l.freq, 1.0 / static_cast<double>(n - 1)) : 1;
    double freq = l.freq;
    double phase = 0;
    double filtered = 0;
    unsigned state = seed;
    for (long i = 0; i < n; ++i) {
        double x = 0;
        // Phase is counted in cycles, from 0 up to 1, and the tone shapes below map that range to
        // [-1, 1].
        const double p = phase;
        switch (l.wave) {
            case Wave::Sine:
                x = std::sin(2 * std::numbers::pi * p);
                break;
            case Wave::Square:
                x = p < 0.5 ? 1 : -1;
                break;
            case Wave::Saw:
                x = 2 * p - 1;
                break;
            case Wave::Triangle:
                x = 1 - 4 * std::abs(p - 0.5);
                break;
            case Wave::Noise: {
                // Unsigned arithmetic wraps by definition, so a seed gives the same sequence on
                // any platform with 32-bit unsigned.
                state = state * 1664525u + 1013904223u;
                // The upper 24 bits, scaled to [-1, 1).
                x = static_cast<double>(state >> 8) / static_cast<double>(1u << 23) - 1;
                if (l.freq > 0) {
                    // One-pole low-pass; the factor keeps its loudness near white noise's.
                    const double a = 1 - std::exp(-2 * std::numbers::pi * freq / rate);
                    filtered += a * (x - filtered);
                    x = filtered * std::sqrt((2 - a) / a);
                }
                break;
            }
        }
        // The last sample sits exactly at the layer's end, where the envelope is zero.
        const double t = l.duration * static_cast<double>(i) / static_cast<double>(n - 1);
        out[static_cast<size_t>(first + i)] += static_cast<float>(x * l.gain * envelope(l, t));
        // Phase is accumulated, not computed from the time, so a changing frequency bends the wave
        // without breaks. Dropping whole cycles keeps it in the range the shapes expect.
        phase += freq / rate;
        phase -= std::floor(phase);
        freq *= glide;
    }
}

// Seeds differ by layer index, so two noise layers with equal settings do not add up the very same
// samples.
std::unique_ptr<SoundClip> ClipSynth::render(std::string name) const {
    std::vector<float> samples(static_cast<size_t>(std::max(1L, std::lround(length_ * sampleRate_))), 0.0f);
    // Fixed seeds: a noise layer sounds the same on every run.
    for (size_t i = 0; i < layers_.size(); ++i)
        renderLayer(layers_[i], 0x9E3779B9u * static_cast<unsigned>(i + 1), samples);
    // Layers may overlap and filtered noise can peak above 1, so the sum is brought back to the
    // range a SoundClip promises.
    for (float& s : samples) s = std::clamp(s, -1.0f, 1.0f);
    return std::make_unique<SoundClip>(std::move(name), sampleRate_, std::move(samples), music_);
}

}  // namespace qb
