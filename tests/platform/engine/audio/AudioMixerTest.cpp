/*
 * Plays short clips through AudioMixer and checks the numbers that mix writes. A test starts
 * voices under the source ids a and b, with play for the source's clip or playOneShot for sounds
 * added on top, and changes them through the same ids. Calling mix also moves the voices forward,
 * so the order and frame counts of the mixes decide what the next one reads. At the usual 1000 Hz
 * and pitch 1, one output frame is one clip sample.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <filesystem>
#include <memory>
#include <thread>
#include <vector>

#include "platform/engine/audio/AudioMixer.h"
#include "platform/engine/audio/SoundBank.h"
#include "platform/engine/audio/SoundClip.h"

namespace qb {
namespace {

// Stand-ins for sound sources: the mixer only compares their addresses.
const int kA = 0, kB = 0;
const AudioMixer::SourceId a = &kA, b = &kB;

SoundClip clip(std::vector<float> samples, int rate = 1000) {
    return SoundClip("c", rate, std::move(samples));
}

// Mono frames of a mix, at 1000 Hz unless said otherwise.
std::vector<float> mixed(AudioMixer& m, int frames, int rate = 1000) {
    std::vector<float> out(static_cast<size_t>(frames));
    m.mix(out.data(), frames, 1, rate);
    return out;
}

float peak(const std::vector<float>& v) {
    float p = 0;
    for (float x : v) p = std::max(p, std::abs(x));
    return p;
}

TEST(AudioMixerTest, ABlastSoundsOnEveryChannelAndEndsWithItsClip) {
    SoundBank bank(std::filesystem::path(QB_TEST_DIR) / ".." / "assets" / "sounds");
    const SoundClip& blast = bank.clip("blast");
    AudioMixer m;
    m.playOneShot(a, blast, 1, 1, false);
    const int rate = 44100;
    // The clip's seconds at the output rate: the first mix uses up the one-shot, so the mix after
    // it must find nothing left.
    const int frames = static_cast<int>(blast.length() * rate);
    std::vector<float> out(static_cast<size_t>(frames) * 2, 9.0f);
    m.mix(out.data(), frames, 2, rate);
    float p = 0;
    for (int f = 0; f < frames; ++f) {
        ASSERT_EQ(out[2 * f], out[2 * f + 1]);
        p = std::max(p, std::abs(out[2 * f]));
    }
    EXPECT_GT(p, 0.2f);
    EXPECT_EQ(peak(mixed(m, 4096, rate)), 0.0f);  // the one-shot has ended
}

TEST(AudioMixerTest, LoopingWrapsAndPlainVoicesStopAtTheirEnd) {
    SoundClip ramp = clip({0.1f, 0.2f, 0.3f, 0.4f});
    AudioMixer m;
    m.play(a, ramp, true, 1, 1, false);
    m.play(b, ramp, false, 0.5f, 1, false);
    // The looping ramp and the plain one at half volume add up for four frames (0.1 + 0.05 = 0.15
    // first); from the fifth on only the loop is left, starting again at 0.1.
    const std::vector<float> want = {0.15f, 0.3f, 0.45f, 0.6f, 0.1f, 0.2f, 0.3f, 0.4f, 0.1f, 0.2f};
    std::vector<float> got = mixed(m, 3);  // across buffers too
    for (float x : mixed(m, 7)) got.push_back(x);
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) EXPECT_FLOAT_EQ(got[i], want[i]) << i;
}

TEST(AudioMixerTest, PitchAndRateResample) {
    SoundClip ramp = clip({0.0f, 0.2f, 0.4f, 0.6f, 0.8f});
    struct Case {
        const char* name;
        float pitch;
        int outRate;
        std::vector<float> want;
    };
    // A voice steps through its clip by pitch * clip rate / output rate: 1 * 1000 / 2000 = 0.5
    // samples in the second case, so every other frame is interpolated. Past the last sample the
    // neighbour is silence, which gives (0.8 + 0) / 2 = 0.4 before the zero.
    const Case cases[] = {
        {"same rate", 1, 1000, {0, 0.2f, 0.4f, 0.6f, 0.8f, 0}},
        {"output twice as fast", 1, 2000, {0, 0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f, 0.7f, 0.8f, 0.4f, 0}},
        {"pitch 2", 2, 1000, {0, 0.4f, 0.8f, 0}},
        {"pitch 2 at twice the rate", 2, 2000, {0, 0.2f, 0.4f, 0.6f, 0.8f, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AudioMixer m;
        m.play(a, ramp, false, 1, c.pitch, false);
        std::vector<float> got = mixed(m, static_cast<int>(c.want.size()), c.outRate);
        for (size_t i = 0; i < c.want.size(); ++i) EXPECT_NEAR(got[i], c.want[i], 1e-6f) << i;
    }
}

TEST(AudioMixerTest, MutedVoicesAreSilentButKeepTheirPlace) {
    std::vector<float> samples(100);
    // Sample i holds i / 100, so a level read from the mix tells the position: 0.40 after 40 muted
    // frames means that the voice kept moving while silent.
    for (int i = 0; i < 100; ++i) samples[i] = i / 100.0f;
    SoundClip ramp = clip(samples);
    AudioMixer m;
    m.play(a, ramp, false, 1, 1, true);
    EXPECT_EQ(peak(mixed(m, 40)), 0.0f);
    m.setMuted(a, false);
    EXPECT_FLOAT_EQ(mixed(m, 1)[0], 0.40f);
    m.setMuted(a, true);
    EXPECT_EQ(peak(mixed(m, 100)), 0.0f);  // runs out while muted
    m.setMuted(a, false);
    EXPECT_EQ(peak(mixed(m, 10)), 0.0f);
}

TEST(AudioMixerTest, ThePlayersVolumesScaleMusicAndEffectsApart) {
    SoundClip music("m", 1000, std::vector<float>(100, 0.5f), true);
    SoundClip effect = clip(std::vector<float>(100, 0.5f));
    struct Case {
        float master, music, effects, expected;
    };
    // One music voice and one effect voice, both at 0.5.
    const Case cases[] = {
        {1, 1, 1, 1.0f}, {0.5f, 1, 1, 0.5f},    {1, 0, 1, 0.5f},
        {1, 1, 0, 0.5f}, {1, 0.2f, 0.6f, 0.4f}, {0, 1, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.master << " " << c.music << " " << c.effects);
        AudioMixer m;
        // The voices add up as master * (0.5 * music + 0.5 * effects); with 1, 0.2 and 0.6 that is
        // 0.1 + 0.3 = 0.4.
        m.setGains(c.master, c.music, c.effects);
        m.play(a, music, true, 1, 1, false);
        m.play(b, effect, true, 1, 1, false);
        EXPECT_NEAR(mixed(m, 1)[0], c.expected, 1e-6f);
    }
}

TEST(AudioMixerTest, PlayReplacesTheClipButNotTheOneShots) {
    SoundClip one = clip(std::vector<float>(50, 0.1f)), two = clip(std::vector<float>(50, 0.2f)),
              three = clip(std::vector<float>(50, 0.3f));
    AudioMixer m;
    m.play(a, one, true, 1, 1, false);
    m.playOneShot(a, two, 1, 1, false);
    m.play(a, three, true, 1, 1, false);
    m.play(b, one, true, 1, 1, false);
    // Three voices sound: the one-shot's 0.2, the 0.3 that replaced 0.1, and b's 0.1. An old clip
    // left on a would give 0.7, a lost one-shot 0.4.
    EXPECT_FLOAT_EQ(mixed(m, 1)[0], 0.6f);
    m.stopClip(a);
    EXPECT_FLOAT_EQ(mixed(m, 1)[0], 0.3f);
    m.stop(a);
    EXPECT_FLOAT_EQ(mixed(m, 1)[0], 0.1f);
    m.setLevels(b, 0.5f, 1);
    EXPECT_FLOAT_EQ(mixed(m, 1)[0], 0.05f);
    // Four of the 50 frames of b's clip have been mixed by now, so 46 remain and the next 60
    // frames run past its end.
    m.setLoop(b, false);
    EXPECT_EQ(peak(mixed(m, 60)), 0.05f);
    EXPECT_EQ(peak(mixed(m, 60)), 0.0f);  // ended at its clip's end instead of wrapping
}

TEST(AudioMixerTest, SumsClampToFullScale) {
    SoundClip loud = clip(std::vector<float>(10, 0.75f)), low = clip(std::vector<float>(10, -0.75f));
    AudioMixer m;
    m.playOneShot(a, loud, 1, 1, false);
    m.playOneShot(a, loud, 1, 1, false);
    EXPECT_EQ(mixed(m, 1)[0], 1.0f);
    m.stop(a);
    // These three reach -2.25 and must stop at -1. The stop before them matters: a's two one-shots
    // would pull the sum up to -0.75, inside the range.
    for (int i = 0; i < 3; ++i) m.playOneShot(b, low, 1, 1, false);
    EXPECT_EQ(mixed(m, 1)[0], -1.0f);
}

// With every slot taken, new one-shots replace old one-shots, never a source's own clip.
TEST(AudioMixerTest, AFullMixerReplacesTheOldestOneShot) {
    SoundClip music = clip(std::vector<float>(10, 0.5f)), tick = clip(std::vector<float>(1000, 0.001f)),
              last = clip(std::vector<float>(1000, 0.01f));
    AudioMixer m;
    m.play(a, music, true, 1, 1, false);
    // Twice as many one-shots as slots, and too long to end by themselves. The music and the last
    // one-shot hold a slot each, which leaves kMaxVoices - 2 ticks in the sum.
    for (int i = 0; i < 2 * AudioMixer::kMaxVoices; ++i) m.playOneShot(b, tick, 1, 1, false);
    m.playOneShot(b, last, 1, 1, false);
    EXPECT_NEAR(mixed(m, 1)[0], 0.5f + 0.001f * (AudioMixer::kMaxVoices - 2) + 0.01f, 1e-5f);
}

TEST(AudioMixerTest, NothingToMixLeavesTheBufferAlone) {
    AudioMixer m;
    float out[4] = {7, 7, 7, 7};
    m.mix(out, 0, 2, 1000);
    m.mix(out, 2, 0, 1000);
    m.mix(out, 2, 2, 0);
    EXPECT_EQ(out[0], 7);
    m.mix(out, 2, 2, 1000);
    EXPECT_EQ(peak({out[0], out[1], out[2], out[3]}), 0.0f);  // silence, written
}

// The audio device mixes on its own thread while the game plays, stops and mutes.
TEST(AudioMixerTest, MixesWhileTheGameThreadChangesVoices) {
    SoundClip shortClip = clip(std::vector<float>(30, 0.2f)), longClip = clip(std::vector<float>(3000, 0.1f));
    AudioMixer m;
    std::atomic<bool> done{false};
    std::atomic<int> outOfRange{0};
    std::thread device([&] {
        std::vector<float> out(256 * 2);
        while (!done) {
            m.mix(out.data(), 256, 2, 48000);
            // The range test is negated so that NaN is counted too: both comparisons are false for
            // it.
            for (float x : out)
                if (!(x >= -1 && x <= 1)) ++outOfRange;
        }
    });
    for (int i = 0; i < 20000; ++i) {
        m.play(a, longClip, i % 2 == 0, 1, 1 + (i % 3) * 0.5f, i % 5 == 0);
        m.playOneShot(b, shortClip, 0.5f, 2, false);
        if (i % 7 == 0) m.stop(b);
        m.setMuted(a, i % 3 == 0);
        m.setLevels(b, 0.3f, 1.5f);
    }
    // The thread uses m and the counters by reference, so it has to be joined before they go out
    // of scope and before the count is read.
    done = true;
    device.join();
    EXPECT_EQ(outOfRange, 0);
}

}  // namespace
}  // namespace qb
