// What the window does by the player's settings, decided once for both fronts.
#include <gtest/gtest.h>

#include "TempDir.h"
#include "platform/engine/Log.h"
#include "platform/engine/PlayerSettings.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/WindowPolicy.h"

namespace qb {
namespace {

using Id = PlayerSettings::Id;

// Members are built in the order declared, and each takes references or paths from those above it:
// prefs_ needs dir_ and log_, settings_ needs prefs_, and policy_ needs settings_. Destruction
// runs in reverse, so the folder is removed last. Keep this order when adding members.
class WindowPolicyTest : public testing::Test {
protected:
    WindowPolicyTest() { log_.setQuiet(true); }

    test::TempDir dir_;
    Log log_;
    Prefs prefs_{dir_.path(), log_, nullptr};
    PlayerSettings settings_{prefs_, log_};
    WindowPolicy policy_{settings_};
};

TEST_F(WindowPolicyTest, TheDisplayFollowsTheSettings) {
    // Nothing has been set yet, so these three checks pin the defaults: windowed, vsync on, 60
    // frames a second.
    EXPECT_FALSE(policy_.fullscreen());
    EXPECT_EQ(policy_.swapInterval(), 1);
    EXPECT_DOUBLE_EQ(policy_.frameTime(), 1.0 / 60);
    settings_.set(Id::Fullscreen, 1);
    settings_.set(Id::Vsync, 0);
    EXPECT_TRUE(policy_.fullscreen());
    EXPECT_EQ(policy_.swapInterval(), 0);
    struct Case {
        int cap;
        double frameTime;
    };
    // A cap of 0 means no cap and has to give a frame time of 0, not the result of dividing by it.
    for (const Case c : {Case{30, 1.0 / 30}, Case{60, 1.0 / 60}, Case{120, 1.0 / 120}, Case{0, 0.0}}) {
        settings_.set(Id::FrameCap, c.cap);
        EXPECT_DOUBLE_EQ(policy_.frameTime(), c.frameTime) << "cap " << c.cap;
    }
}

TEST_F(WindowPolicyTest, LosingTheFocusPausesAndMutesAsChosenAndComingBackUnmutes) {
    // Volume 50 gives a gain of 0.5, which tells the restored level apart from both silence and
    // full volume.
    settings_.set(Id::MasterVolume, 50);
    struct Case {
        bool pause, mute;
    };
    for (const Case c : {Case{true, false}, Case{false, true}, Case{false, false}, Case{true, true}}) {
        SCOPED_TRACE(testing::Message() << "pause " << c.pause << ", mute " << c.mute);
        settings_.set(Id::PauseOnFocusLoss, c.pause);
        settings_.set(Id::MuteOnFocusLoss, c.mute);
        EXPECT_EQ(policy_.pausesOnFocusLoss(), c.pause);
        EXPECT_EQ(policy_.mutesOnFocusLoss(), c.mute);
        EXPECT_EQ(policy_.setFocused(false), c.pause);
        EXPECT_FALSE(policy_.focused());
        EXPECT_FLOAT_EQ(settings_.masterGain(), c.mute ? 0.0f : 0.5f);
        EXPECT_EQ(policy_.setFocused(false), c.pause) << "minimised after the focus went: asked again";
        EXPECT_FALSE(policy_.setFocused(true)) << "coming back never pauses";
        EXPECT_TRUE(policy_.focused());
        EXPECT_FLOAT_EQ(settings_.masterGain(), 0.5f);
    }
}

}  // namespace
}  // namespace qb
