// The revive video in the real Gameplay scene: which component revives whom, and how often.
#include <gtest/gtest.h>

#include "../GameplayRun.h"
#include "game/frontend/RewardedVideoManger.h"
#include "game/player/PlayerHealth.h"
#include "platform/services/Ads.h"

namespace qb {
namespace {

using test::GameplayRun;

constexpr int kFramesPerSecond = 60;

PlayerHealth& health(GameplayRun& run) {
    return *run.levelManager().playerHealth;
}

size_t revives(const GameplayRun& run) {
    return run.traced({{"ev", "ad"}, {"call", "video_completed"}}).size();
}

// A declined offer, then a restart: the video watched in the new attempt revives its player once,
// and the component of the scene that is gone hears nothing.
TEST(RewardedVideoManger, AfterARestartOnlyTheCurrentSceneRevivesAndOnlyOnce) {
    GameplayRun run(0, [](Engine& e) { e.ads().initialize(true); });
    run.run(2);
    health(run).TakeDamage(1000);
    ASSERT_EQ(run.traced({{"ev", "ui_state"}, {"value", "reward"}}).size(), 1u);
    run.levelManager().OnNothanks();
    run.run(kFramesPerSecond);

    run.engine().scenes().loadNow("Gameplay");
    run.run(2);
    RewardedVideoManger* current = RewardedVideoManger::instance;
    ASSERT_NE(current, nullptr);
    EXPECT_FALSE(current->RVshown);
    PlayerHealth& h = health(run);
    h.TakeDamage(1000);
    ASSERT_TRUE(h.isdead);
    current->Show();
    EXPECT_TRUE(current->RVshown);
    EXPECT_FALSE(current->IsLoaded()) << "one offer per scene";
    run.run(5 * kFramesPerSecond + 1);
    EXPECT_EQ(revives(run), 1u);
    EXPECT_FALSE(h.isdead);
    EXPECT_EQ(h.healthAmount, 100);
    EXPECT_EQ(run.engine().time().timeScale(), 1);

    // Unsubscribed after the revive: another video completing changes nothing.
    h.TakeDamage(1000);
    run.engine().ads().showRewardedVideo(Ads::kRewardedVideoPlacement);
    run.run(5 * kFramesPerSecond + 1);
    EXPECT_EQ(revives(run), 2u);
    EXPECT_TRUE(h.isdead);
}

}  // namespace
}  // namespace qb
