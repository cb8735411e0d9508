#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "AudioFixture.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/audio/AudioMixer.h"
#include "platform/engine/audio/AudioSource.h"

namespace qb {
namespace {

using Line = std::tuple<std::string, std::string, std::string>;  // obj, action, clip

class AudioSourceTest : public test::AudioFixture {
protected:
    AudioSource& source(const std::string& name, SceneObject* parent = nullptr) {
        auto& s = scene().createObject(name, parent).addComponent<AudioSource>();
        return s;
    }
    std::vector<Line> soundLines() const {
        std::vector<Line> out;
        for (const auto& l : traced("sound"))
            out.emplace_back(l["obj"], l["action"],
                             l["clip"].is_null() ? "null" : l["clip"].get<std::string>());
        return out;
    }
    // The mono level of the next mixed frame, at the clips' own rate.
    float mixLevel() {
        float out[2];
        engine().audio().mix(out, 1, 2, 1000);
        EXPECT_EQ(out[0], out[1]);
        return out[0];
    }

    std::unique_ptr<SoundClip> music_ = level("music", 0.25f, 500);  // 0.5 s
    std::unique_ptr<SoundClip> blast_ = level("blast", 0.5f, 300);
};

TEST_F(AudioSourceTest, EachCallIsTraced) {
    AudioSource& cue = source("audioT");
    scene().activate();
    cue.setClip(music_.get());
    cue.setLoop(true);
    cue.play();
    cue.playOneShot(blast_.get());
    cue.setMute(true);
    cue.setMute(true);  // every call is a line, changed or not
    cue.setMute(false);
    cue.stop();
    cue.setClip(nullptr);
    cue.play();
    const std::vector<Line> want = {
        {"audioT", "play", "music"}, {"audioT", "play_once", "blast"}, {"audioT", "mute", "music"},
        {"audioT", "mute", "music"}, {"audioT", "unmute", "music"},    {"audioT", "stop", "music"},
        {"audioT", "play", "null"},
    };
    EXPECT_EQ(soundLines(), want);
}

TEST_F(AudioSourceTest, PlayOnceAddsOverTheClipWithoutChangingIt) {
    AudioSource& cue = source("audioT");
    scene().activate();
    cue.setClip(music_.get());
    cue.setLoop(true);
    cue.play();
    cue.playOneShot(blast_.get());
    EXPECT_EQ(cue.clip(), music_.get());
    EXPECT_TRUE(cue.isPlaying());
    EXPECT_FLOAT_EQ(mixLevel(), 0.75f);  // both sound together
    cue.play();                          // restarts the clip only: the one-shot goes on
    EXPECT_FLOAT_EQ(mixLevel(), 0.75f);

    // One-shots alone do not make the source's clip play.
    AudioSource& other = source("other");
    scene().activate();
    other.playOneShot(blast_.get());
    EXPECT_EQ(other.clip(), nullptr);
    EXPECT_FALSE(other.isPlaying());
}

// Audio runs in real time: a clip ends after its length in unscaled seconds, even when the game is
// frozen at time scale 0, and pitch changes how long that is.
TEST_F(AudioSourceTest, IsPlayingCountsUnscaledTime) {
    struct Case {
        const char* name;
        float pitch;
        bool loop;
        int loopOffAfterFrames;  // -1: never
        double endsAt;           // unscaled seconds after play(); 0: still playing at 3 s
    };
    const Case cases[] = {
        {"plain", 1, false, -1, 0.5},
        {"double pitch", 2, false, -1, 0.25},
        {"half pitch", 0.5f, false, -1, 1.0},
        {"looping", 1, true, -1, 0},
        {"loop switched off in its third pass", 1, true, 70, 1.5},
    };
    engine().time().setTimeScale(0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AudioSource& s = source(c.name);
        scene().activate();
        s.setClip(music_.get());
        s.setPitch(c.pitch);
        s.setLoop(c.loop);
        const double t0 = engine().time().unscaledTime();
        s.play();
        bool ended = false;
        for (int f = 1; f <= 180 && !ended; ++f) {
            run(1);
            if (f == c.loopOffAfterFrames) s.setLoop(false);
            const double elapsed = engine().time().unscaledTime() - t0;
            ended = !s.isPlaying();
            if (ended) {
                EXPECT_GT(c.endsAt, 0) << "ended at " << elapsed;
                EXPECT_NEAR(elapsed, c.endsAt, 1.0 / 60 + 1e-6);
                EXPECT_GE(elapsed + 1e-6, c.endsAt);
            }
        }
        if (!ended) {
            EXPECT_EQ(c.endsAt, 0);
        }
        s.stop();
    }
    EXPECT_EQ(engine().time().time(), 0.0);  // the game clock never moved
}

TEST_F(AudioSourceTest, PitchChangeMidwayKeepsThePlaceInTheClip) {
    AudioSource& s = source("s");
    scene().activate();
    s.setClip(music_.get());
    s.play();
    run(15);  // 0.25 s: half the clip
    s.setPitch(0.5f);
    run(29);  // the other half takes 0.5 s
    EXPECT_TRUE(s.isPlaying());
    run(2);
    EXPECT_FALSE(s.isPlaying());
}

TEST_F(AudioSourceTest, ANewClipStopsTheOldOneAndTheSameClipDoesNot) {
    AudioSource& s = source("s");
    scene().activate();
    s.setClip(music_.get());
    s.setLoop(true);
    s.play();
    s.setClip(music_.get());
    EXPECT_TRUE(s.isPlaying());
    s.playOneShot(blast_.get());
    s.setClip(blast_.get());
    EXPECT_FALSE(s.isPlaying());
    EXPECT_FLOAT_EQ(mixLevel(), 0.5f);  // the one-shot is not the clip: it goes on
}

TEST_F(AudioSourceTest, DisabledSourcesRefuseToPlayAndFallSilent) {
    SceneObject& parent = scene().createObject("parent");
    AudioSource& s = source("s", &parent);
    s.setClip(music_.get());
    s.setLoop(true);
    scene().activate();  // plays on awake
    EXPECT_TRUE(s.isPlaying());
    EXPECT_FLOAT_EQ(mixLevel(), 0.25f);

    parent.setActive(false);
    EXPECT_FALSE(s.isPlaying());
    EXPECT_EQ(mixLevel(), 0.0f);
    s.play();
    s.playOneShot(blast_.get());
    EXPECT_FALSE(s.isPlaying());
    EXPECT_EQ(mixLevel(), 0.0f);
    s.setMute(true);  // flags still change on a disabled source
    EXPECT_TRUE(s.mute());
    const std::vector<Line> want = {{"s", "play", "music"}, {"s", "mute", "music"}};
    EXPECT_EQ(soundLines(), want);
    EXPECT_EQ(traced("log").size(), 2u);

    parent.setActive(true);  // plays on awake again, muted now
    EXPECT_TRUE(s.isPlaying());
    EXPECT_EQ(mixLevel(), 0.0f);
}

TEST_F(AudioSourceTest, PlaysOnAwakeWhenItsObjectIsFirstEnabledWithAClip) {
    scene().activate();
    SceneObject& o = scene().createObject("late");
    o.setActive(false);
    AudioSource& late = o.addComponent<AudioSource>();
    late.setClip(music_.get());
    EXPECT_FALSE(late.isPlaying());
    EXPECT_TRUE(soundLines().empty());
    o.setActive(true);
    EXPECT_TRUE(late.isPlaying());
    EXPECT_EQ(soundLines(), (std::vector<Line>{{"late", "play", "music"}}));
}

// The scene-wide mute of the game: mute every active source, then unmute the one that must sound.
TEST_F(AudioSourceTest, EveryActiveSourceOfTheSceneAndTheMuteOfThemAll) {
    SceneObject& off = scene().createObject("off");
    off.setActive(false);
    AudioSource& bg = source("bgSound");
    AudioSource& cue = source("audioT");
    AudioSource& hidden = source("hidden", &off);
    AudioSource& deep = source("deep", &scene().createObject("rig"));
    scene().activate();
    for (AudioSource* s : {&bg, &cue, &hidden, &deep}) {
        s->setClip(music_.get());
        s->setLoop(true);
    }
    for (AudioSource* s : {&bg, &cue, &deep}) s->play();
    EXPECT_FLOAT_EQ(mixLevel(), 0.75f);

    const std::vector<AudioSource*> all = scene().findObjectsOfType<AudioSource>();
    EXPECT_EQ(all, (std::vector<AudioSource*>{&bg, &cue, &deep}));
    for (AudioSource* s : all) s->setMute(true);
    EXPECT_EQ(mixLevel(), 0.0f);
    cue.playOneShot(blast_.get());  // a blast during the pause is silent
    EXPECT_EQ(mixLevel(), 0.0f);
    cue.setMute(false);
    EXPECT_FLOAT_EQ(mixLevel(), 0.75f);  // the cue player's loop and its blast
    EXPECT_FALSE(hidden.mute());
}

}  // namespace
}  // namespace qb
