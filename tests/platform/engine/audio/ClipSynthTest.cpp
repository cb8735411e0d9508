/*
 * Renders small JSON clip descriptions with ClipSynth and measures the samples instead of
 * comparing them with stored audio. The constructor checks the description and throws SoundError
 * on a bad one; render then makes the SoundClip, whose loudness and pitch are read with peak and
 * crossingsPerSecond. Sample indices in the tests count at the default rate of 22050 Hz unless the
 * description sets sampleRate, so a new default would shift the windows they stand for.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/engine/audio/ClipSynth.h"
#include "platform/engine/audio/SoundClip.h"

namespace qb {
namespace {

using json = nlohmann::json;

std::unique_ptr<SoundClip> render(const json& desc) {
    return ClipSynth(desc, "sounds/test.json").render("test");
}

float peak(const std::vector<float>& s, size_t from = 0, size_t to = SIZE_MAX) {
    float p = 0;
    for (size_t i = from; i < std::min(to, s.size()); ++i) p = std::max(p, std::abs(s[i]));
    return p;
}

// Sign changes per second over [from, to): twice the frequency of a plain tone.
double crossingsPerSecond(const SoundClip& c, double from, double to) {
    const auto& s = c.samples();
    // Both ends must lie inside the clip, since these indices are not clipped. For 440 Hz over 0.2
    // to 0.8 s there are about 528 changes, and 528 / 0.6 = 880.
    size_t a = static_cast<size_t>(from * c.sampleRate()), b = static_cast<size_t>(to * c.sampleRate());
    int n = 0;
    for (size_t i = a + 1; i < b; ++i)
        if ((s[i - 1] < 0) != (s[i] < 0)) ++n;
    return n / (to - from);
}

TEST(ClipSynthTest, RendersTheDescribedLengthAtItsRate) {
    struct Case {
        json desc;
        int rate;
        int frames;
    };
    // nlohmann::json reads a braced list of pairs that start with a string as an object and other
    // lists as arrays, hence the extra braces around a single layer. The first case sets no
    // sampleRate: 1.2 * 22050 = 26460 frames.
    const Case cases[] = {
        {{{"length", 1.2}, {"layers", {{{"wave", "sine"}, {"freq", 440}}}}}, 22050, 26460},
        {{{"sampleRate", 8000}, {"length", 0.5}, {"layers", {{{"wave", "noise"}}}}}, 8000, 4000},
        {{{"sampleRate", 48000}, {"length", 0.01}, {"layers", {{{"wave", "square"}, {"freq", 1000}}}}},
         48000,
         480},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.desc.dump());
        auto clip = render(c.desc);
        EXPECT_EQ(clip->name(), "test");
        EXPECT_EQ(clip->sampleRate(), c.rate);
        EXPECT_EQ(clip->frames(), c.frames);
        EXPECT_NEAR(clip->length(), double(c.frames) / c.rate, 1e-9);
        EXPECT_GT(peak(clip->samples()), 0.1f);
        EXPECT_LE(peak(clip->samples()), 1.0f);
    }
}

// Every wave, with the default envelope: rises from silence, sounds, and ends exactly at zero.
TEST(ClipSynthTest, EveryWaveSoundsAndItsEnvelopeEndsAtZero) {
    for (const char* wave : {"sine", "square", "saw", "triangle", "noise"}) {
        SCOPED_TRACE(wave);
        json layer = {{"wave", wave}, {"freq", 330}, {"gain", 0.8}, {"attack", 0.05}, {"release", 0.2}};
        auto clip = render({{"length", 1.0}, {"layers", {layer}}});
        const auto& s = clip->samples();
        EXPECT_EQ(s.back(), 0.0f);
        EXPECT_LT(std::abs(s.front()), 1e-6f);
        // From 0.5 to 0.68 s: after the 0.05 s attack and before the release, which starts at 0.8
        // s. Both ends are judged against this peak, so the limits hold for waves of different
        // loudness.
        const float sustain = peak(s, 11025, 15000);
        EXPECT_GT(sustain, 0.3f);
        EXPECT_LT(peak(s, 0, 100), sustain * 0.2f);          // 100 of the attack's 1102 samples
        EXPECT_LT(peak(s, s.size() - 220), sustain * 0.1f);  // the release's last 10 ms
    }
}

TEST(ClipSynthTest, LayersSoundOnlyBetweenTheirStartAndEnd) {
    auto clip =
        render({{"sampleRate", 10000},
                {"length", 1.0},
                {"layers", {{{"wave", "square"}, {"freq", 500}, {"start", 0.25}, {"duration", 0.5}}}}});
    const auto& s = clip->samples();
    // At 10000 Hz the layer covers samples 2500 to 7499, and outside it the silence has to be
    // exact. The loud window starts 100 samples late and ends 500 early, clear of the layer's
    // edges.
    EXPECT_EQ(peak(s, 0, 2500), 0.0f);
    EXPECT_GT(peak(s, 2600, 7000), 0.2f);
    EXPECT_EQ(peak(s, 7500), 0.0f);
}

TEST(ClipSynthTest, FrequencyAndGlide) {
    auto steady = render({{"length", 1.0}, {"layers", {{{"wave", "sine"}, {"freq", 440}, {"sustain", 1}}}}});
    EXPECT_NEAR(crossingsPerSecond(*steady, 0.2, 0.8), 880, 10);

    // Exponential: halfway through a glide from 200 to 800 Hz it is at 400 Hz.
    auto glide =
        render({{"length", 2.0},
                {"layers", {{{"wave", "triangle"}, {"freq", 200}, {"freqEnd", 800}, {"sustain", 1}}}}});
    // The frequency at t is 200 * 4^(t / 2), so 400 Hz at 1 s and 800 changes per second; a linear
    // glide would be at 500 Hz there.
    EXPECT_NEAR(crossingsPerSecond(*glide, 0.95, 1.05), 800, 30);
    // The exponent is the middle of the window as a share of the glide: 0.15 / 2 = 0.075, which is
    // about 222 Hz. One change more or less in 0.1 s moves the result by 10.
    EXPECT_NEAR(crossingsPerSecond(*glide, 0.1, 0.2), 2 * 200 * std::pow(4.0, 0.075), 30);
    EXPECT_NEAR(crossingsPerSecond(*glide, 1.8, 1.9), 2 * 200 * std::pow(4.0, 0.925), 60);
}

TEST(ClipSynthTest, NoiseIsRepeatableAndItsCutOffDarkensIt) {
    json white = {{"length", 0.5}, {"layers", {{{"wave", "noise"}, {"sustain", 1}}}}};
    json dark = {{"length", 0.5}, {"layers", {{{"wave", "noise"}, {"freq", 300}, {"sustain", 1}}}}};
    // The first two come from separate synths, so equal samples mean that the noise does not hang
    // on a clock or on a generator that runs on between clips.
    auto a = render(white), b = render(white), c = render(dark);
    EXPECT_EQ(a->samples(), b->samples());
    // Mean step between neighbours: large for white noise, small once low-passed.
    auto roughness = [](const SoundClip& clip) {
        double sum = 0;
        for (size_t i = 1; i < clip.samples().size(); ++i)
            sum += std::abs(clip.samples()[i] - clip.samples()[i - 1]);
        return sum / clip.samples().size();
    };
    // A quieter clip would have smaller steps too; the peak check below rules out that the dark
    // noise is smoother just for lack of volume.
    EXPECT_GT(roughness(*a), 2.5 * roughness(*c));
    EXPECT_GT(peak(c->samples()), 0.2f);  // the cut-off keeps it about as loud
}

TEST(ClipSynthTest, LoudLayersClampInsteadOfWrapping) {
    // With the same frequency the two squares rise and fall together and add up to twice full
    // scale instead of cancelling. The clip has 4410 samples; the checked ones run from about 0.03
    // to 0.09 s.
    auto clip = render({{"length", 0.2},
                        {"layers",
                         {{{"wave", "square"}, {"freq", 100}, {"gain", 1}, {"sustain", 1}},
                          {{"wave", "square"}, {"freq", 100}, {"gain", 1}, {"sustain", 1}}}}});
    // Between attack and release both layers sit at full level: every sample is at the rail.
    for (int i = 662; i < 1984; ++i) ASSERT_EQ(std::abs(clip->samples()[i]), 1.0f) << i;
}

// A clip has to ask to be music: without the field it counts as an effect, and the mixer scales
// the two apart.
TEST(ClipSynthTest, OnlyTheMusicIsMarkedAsMusic) {
    const json layers = json::array({{{"wave", "sine"}, {"freq", 440}}});
    EXPECT_TRUE(render({{"length", 0.1}, {"music", true}, {"layers", layers}})->music());
    EXPECT_FALSE(render({{"length", 0.1}, {"music", false}, {"layers", layers}})->music());
    EXPECT_FALSE(render({{"length", 0.1}, {"layers", layers}})->music());
}

TEST(ClipSynthTest, BadDescriptionsNameTheFileAndTheField) {
    const json sine = {{"wave", "sine"}, {"freq", 440}};
    auto with = [&](json layer) { return json{{"length", 1.0}, {"layers", {std::move(layer)}}}; };
    // Sets one field on a copy of a valid layer, so that the error can only come from that field.
    auto patched = [&](const char* key, json value) {
        json l = sine;
        l[key] = std::move(value);
        return with(l);
    };
    struct Case {
        json desc;
        std::string says;
    };
    const std::vector<Case> cases = {
        {json::array(), "a clip file is"},
        {{{"length", 1.0}, {"layers", {sine}}, {"loop", true}}, "field \"loop\": unknown field"},
        {{{"length", 1.0}, {"layers", {sine}}, {"music", 1}}, "field \"music\": expected true or false"},
        {{{"sampleRate", 100}, {"length", 1.0}, {"layers", {sine}}}, "field \"sampleRate\""},
        {{{"sampleRate", 22050.5}, {"length", 1.0}, {"layers", {sine}}}, "field \"sampleRate\""},
        {{{"layers", {sine}}}, "field \"length\": missing"},
        {{{"length", 0}, {"layers", {sine}}}, "field \"length\": expected a number above 0"},
        {{{"length", 31}, {"layers", {sine}}}, "field \"length\""},
        {{{"length", "1"}, {"layers", {sine}}}, "field \"length\""},
        {{{"length", 1.0}}, "field \"layers\""},
        {{{"length", 1.0}, {"layers", json::array()}}, "field \"layers\""},
        {{{"length", 1.0}, {"layers", {sine, 3}}}, "field \"layers[1]\": expected a layer"},
        {with({{"freq", 440}}), "field \"layers[0].wave\": expected one of"},
        {patched("wave", "tri"), "field \"layers[0].wave\""},
        {with({{"wave", "sine"}}), "field \"layers[0].freq\": missing"},
        {patched("freq", 11026), "field \"layers[0].freq\""},  // above the default rate's Nyquist limit
        {patched("freq", -5), "field \"layers[0].freq\""},
        {patched("freqEnd", 0), "field \"layers[0].freqEnd\""},
        {with({{"wave", "noise"}, {"freqEnd", 200}}), "field \"layers[0].freqEnd\""},
        {patched("gain", 1.5), "field \"layers[0].gain\""},
        {patched("sustain", -0.1), "field \"layers[0].sustain\""},
        {patched("attack", -1), "field \"layers[0].attack\""},
        {patched("start", 1.2), "field \"layers[0].start\""},
        {patched("start", 0.999), "field \"layers[0].start\": leaves less than"},
        {patched("duration", 1.5), "field \"layers[0].duration\""},
        {[&] {
             // Start and duration each fit a 1 s clip; only their sum, 1.1 s, does not. patched
             // sets a single key, so cases with more are built in a lambda called on the spot.
             json l = sine;
             l["start"] = 0.5;
             l["duration"] = 0.6;  // past the clip's end
             return with(l);
         }(),
         "field \"layers[0].duration\""},
        {patched("release", 0), "field \"layers[0].release\""},
        {[&] {
             json l = sine;
             l["duration"] = 0.2;
             l["attack"] = 0.15;
             l["release"] = 0.1;
             return with(l);
         }(),
         "field \"layers[0].release\": attack and release together (0.25 s) are longer than the layer (0.2 "
         "s)"},
        {patched("frequency", 440), "field \"layers[0].frequency\": unknown field"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.desc.dump());
        try {
            // Nothing is rendered here: the constructor itself has to reject the description. An
            // exception of another type, such as one from the JSON library, is not caught below
            // and fails the test.
            ClipSynth(c.desc, "assets/sounds/bad.json");
            ADD_FAILURE() << "accepted";
        } catch (const SoundError& e) {
            const std::string what = e.what();
            EXPECT_EQ(what.rfind("assets/sounds/bad.json: ", 0), 0u) << what;
            EXPECT_NE(what.find(c.says), std::string::npos) << what;
            EXPECT_EQ(what.find('\n'), std::string::npos) << what;
        }
    }
}

}  // namespace
}  // namespace qb
