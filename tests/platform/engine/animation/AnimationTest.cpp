#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../EngineFixture.h"
#include "app/AllTypes.h"
#include "platform/engine/animation/Animation.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Text.h"

namespace qb::test {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using Property = AnimationClip::Property;
using Wrap = AnimationClip::Wrap;
using Key = AnimationClip::Key;
using Track = AnimationClip::Track;

constexpr float kStep = 0.125f;  // exact in binary, so clip times land on keys

AnimationClip clip(std::string name, std::vector<Track> tracks, float length = 0, Wrap wrap = Wrap::Once) {
    AnimationClip c;
    c.name = std::move(name);
    c.length = length;
    c.wrap = wrap;
    c.tracks = std::move(tracks);
    return c;
}

// A panel whose player has "grow" (scale x 0 to 2 over 0.5 s, and position x through 0, 10, 4) and
// "fade" (the panel's image alpha, 1 to 0 over 0.25 s).
class Clips : public EngineFixture {
protected:
    Clips() {
        registerAllTypes();
        panel_ = &object("panel");
        image_ = &panel_->addComponent<Image>();
        anim_ = &panel_->addComponent<Animation>();
        anim_->clips = {
            clip("grow", {Track{"", Property::Scale, {Key{0, {0, 0, 1}}, Key{0.5f, {2, 2, 1}}}},
                          Track{"",
                                Property::Position,
                                {Key{0, {0, 0, 0}}, Key{0.25f, {10, 0, 0}}, Key{0.5f, {4, 0, 0}}}}}),
            clip("fade", {Track{"", Property::Color, {Key{0, {1, 1, 1, 1}}, Key{0.25f, {1, 1, 1, 0}}}}}),
        };
    }
    float scaleX() const { return panel_->localScale().x; }
    float posX() const { return panel_->localPosition().x; }
    std::vector<std::string> plays() const {
        std::vector<std::string> out;
        for (const auto& e : traced("anim"))
            out.push_back(e["obj"].get<std::string>() + " " + e["clip"].get<std::string>());
        return out;
    }

    SceneObject* panel_;
    Image* image_;
    Animation* anim_;
};

TEST_F(Clips, SamplesLinearlyAndAOnceClipEndsOnItsLastPose) {
    start();
    ASSERT_TRUE(anim_->play("grow"));
    struct Step {
        int frames;  // run before checking
        float time, scale, pos;
        bool playing;
    } steps[] = {
        {0, 0, 0, 0, true},                                   // the start pose shows at once
        {1, 0.125f, 0.5f, 5, true}, {1, 0.25f, 1, 10, true},  // on the middle key
        {1, 0.375f, 1.5f, 7, true}, {1, 0.5f, 2, 4, false},   // the end
        {3, 0.5f, 2, 4, false},                               // and after it
    };
    for (const Step& s : steps) {
        run(s.frames, kStep);
        SCOPED_TRACE(testing::Message() << "at " << s.time << " s");
        EXPECT_FLOAT_EQ(scaleX(), s.scale);
        EXPECT_FLOAT_EQ(posX(), s.pos);
        EXPECT_EQ(anim_->isPlaying("grow"), s.playing);
    }
}

TEST_F(Clips, AFrameThatOvershootsTheEndLandsOnTheLastPose) {
    start();
    anim_->play("grow");
    run(3, 0.2f);
    EXPECT_FLOAT_EQ(scaleX(), 2);
    EXPECT_FALSE(anim_->isPlaying());
}

TEST_F(Clips, ALoopWrapsAround) {
    anim_->clips[0].wrap = Wrap::Loop;
    start();
    anim_->play("grow");
    run(5, kStep);  // 0.625 s: 0.125 into the second round
    EXPECT_FLOAT_EQ(scaleX(), 0.5f);
    EXPECT_TRUE(anim_->isPlaying("grow"));
    run(3, kStep);  // exactly two rounds
    EXPECT_FLOAT_EQ(scaleX(), 0);
    EXPECT_FLOAT_EQ(anim_->clipTime(), 0);
}

TEST_F(Clips, PlayRestartsAndReplacesTheClipPlaying) {
    start();
    anim_->play("grow");
    run(2, kStep);
    anim_->play("grow");
    EXPECT_FLOAT_EQ(scaleX(), 0);
    run(1, kStep);
    EXPECT_FLOAT_EQ(scaleX(), 0.5f);

    anim_->play("fade");
    EXPECT_FALSE(anim_->isPlaying("grow"));
    EXPECT_TRUE(anim_->isPlaying("fade"));
    run(1, kStep);
    EXPECT_FLOAT_EQ(image_->color.a, 0.5f);
    EXPECT_FLOAT_EQ(scaleX(), 0.5f);  // grow no longer drives the scale
    EXPECT_THAT(plays(), ElementsAre("panel grow", "panel grow", "panel fade"));
}

TEST_F(Clips, StopKeepsThePose) {
    start();
    anim_->play("grow");
    run(1, kStep);
    anim_->stop();
    EXPECT_FALSE(anim_->isPlaying());
    run(3, kStep);
    EXPECT_FLOAT_EQ(scaleX(), 0.5f);
}

TEST_F(Clips, FreezeWhileTheTimeScaleIsZero) {
    start();
    anim_->play("grow");
    run(1, kStep);
    engine().time().setTimeScale(0);
    run(5, kStep);
    EXPECT_FLOAT_EQ(scaleX(), 0.5f);
    EXPECT_TRUE(anim_->isPlaying("grow"));
    engine().time().setTimeScale(1);
    run(1, kStep);
    EXPECT_FLOAT_EQ(scaleX(), 1);
}

// Started from a component that steps before the player in the same frame, the clip still advances
// from the next frame on, as one started by a timed sequence after the frame steps does.
TEST_F(Clips, AdvanceFromTheFrameAfterThePlayWhicheverStepStartedIt) {
    Probe& early = probe("early");
    early.journalSteps = false;
    // A second player, created after the probe, steps after it.
    auto* late = &object("late").addComponent<Animation>();
    late->clips = anim_->clips;
    SceneObject& lateObj = late->object();
    early.on["Update"] = [&](Probe&) {
        if (engine().time().frameCount() == 1) late->play("grow");
    };
    start();
    run(1, kStep);
    EXPECT_FLOAT_EQ(lateObj.localScale().x, 0);
    run(1, kStep);
    EXPECT_FLOAT_EQ(lateObj.localScale().x, 0.5f);
}

TEST_F(Clips, AnUnknownClipLogsAnErrorAndTheCurrentOneGoesOn) {
    start();
    anim_->play("grow");
    EXPECT_FALSE(anim_->play("shrink"));
    auto errors = traced("error");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_THAT(errors[0]["value"].get<std::string>(), HasSubstr("\"shrink\""));
    EXPECT_TRUE(anim_->isPlaying("grow"));
    EXPECT_THAT(plays(), ElementsAre("panel grow"));
}

TEST_F(Clips, AnInactivePlayerPlaysNothingAndGoingInactiveStops) {
    panel_->setAuthoredActive(false);
    start();
    EXPECT_FALSE(anim_->play("grow"));
    EXPECT_TRUE(plays().empty());

    panel_->setActive(true);
    anim_->play("grow");
    run(1, kStep);
    panel_->setActive(false);
    EXPECT_FALSE(anim_->isPlaying());
    panel_->setActive(true);
    run(2, kStep);
    EXPECT_FLOAT_EQ(scaleX(), 0.5f);
}

// Tracks on descendants: a fill that clamps, a colour on a text, and an active flag that holds from
// key to key. The flag track switches its object off and on, which the trace shows.
TEST_F(Clips, DriveDescendantsFillColourAndActiveFlag) {
    SceneObject& bar = object("bar", panel_);
    Image& fill = bar.addComponent<Image>();
    Text& label = object("label", &bar).addComponent<Text>();
    SceneObject& flag = object("flag", panel_);
    anim_->clips.push_back(
        clip("show", {Track{"bar", Property::FillAmount, {Key{0, {0}}, Key{0.25f, {4}}}},
                      Track{"bar/label", Property::Color, {Key{0, {1, 0, 0, 1}}, Key{0.5f, {0, 0, 1, 0}}}},
                      Track{"flag", Property::Active, {Key{0, {0}}, Key{0.25f, {1}}, Key{0.5f, {0}}}}}));
    start();
    anim_->play("show");
    EXPECT_FALSE(flag.activeSelf());
    run(1, kStep);
    EXPECT_FLOAT_EQ(fill.fillAmount(), 1);  // halfway to 4, clamped
    EXPECT_FLOAT_EQ(label.color.r, 0.75f);
    EXPECT_FLOAT_EQ(label.color.b, 0.25f);
    EXPECT_FALSE(flag.activeSelf());
    run(1, kStep);
    EXPECT_TRUE(flag.activeSelf());
    run(1, kStep);
    EXPECT_TRUE(flag.activeSelf());
    run(1, kStep);
    EXPECT_FALSE(flag.activeSelf());
    std::vector<bool> changes;
    for (const auto& e : traced("active"))
        if (e["obj"] == "flag") changes.push_back(e["value"].get<bool>());
    EXPECT_EQ(changes, (std::vector<bool>{false, true, false}));
}

// A clip that closes its own panel: switching its object off stops the player in the middle of
// writing the pose.
TEST_F(Clips, AClipMaySwitchOffItsOwnObject) {
    anim_->clips.push_back(
        clip("close", {Track{"", Property::Scale, {Key{0, {1, 1, 1}}, Key{0.25f, {0, 0, 1}}}},
                       Track{"", Property::Active, {Key{0, {1}}, Key{0.25f, {0}}}}}));
    start();
    anim_->play("close");
    run(3, kStep);
    EXPECT_FALSE(panel_->activeSelf());
    EXPECT_FLOAT_EQ(scaleX(), 0);
    EXPECT_FALSE(anim_->isPlaying());
}

TEST_F(Clips, BadTracksAreLeftOutWithAnErrorAndTheRestPlays) {
    object("plain", panel_);
    anim_->clips.push_back(
        clip("mixed", {Track{"missing/child", Property::Scale, {Key{0, {1, 1, 1}}}},
                       Track{"", Property::Scale, {Key{0, {1, 1}}}},
                       Track{"", Property::Position, {Key{0.5f, {0, 0, 0}}, Key{0.25f, {1, 0, 0}}}},
                       Track{"plain", Property::FillAmount, {Key{0, {1}}}}, Track{"", Property::Scale, {}},
                       Track{"", Property::Scale, {Key{0, {3, 3, 3}}}}}));
    start();
    std::vector<std::string> errors;
    for (const auto& e : traced("error")) errors.push_back(e["value"]);
    ASSERT_EQ(errors.size(), 5u);
    EXPECT_THAT(errors[0], HasSubstr("clip \"mixed\", track 0: no object \"missing/child\""));
    EXPECT_THAT(errors[1], HasSubstr("track 1: key 0 has 2 values, scale takes 3"));
    EXPECT_THAT(errors[2], HasSubstr("track 2: key 1 goes back in time"));
    EXPECT_THAT(errors[3], HasSubstr("track 3: \"plain\" has no Image"));
    EXPECT_THAT(errors[4], HasSubstr("track 4: has no keys"));
    anim_->play("mixed");
    EXPECT_FLOAT_EQ(scaleX(), 3);
}

// Tracks find their objects when the player wakes, not by name every frame.
TEST_F(Clips, TracksKeepTheirObjectsWhenTheseAreRenamed) {
    SceneObject& bar = object("bar", panel_);
    anim_->clips.push_back(
        clip("slide", {Track{"bar", Property::Position, {Key{0, {0, 0, 0}}, Key{1, {8, 0, 0}}}}}));
    start();
    bar.setName("renamed");
    anim_->play("slide");
    run(2, kStep);
    EXPECT_FLOAT_EQ(bar.localPosition().x, 2);
}

}  // namespace
}  // namespace qb::test
