/*
 * Drives the engine's advertising service through its modes and checks its state, its events and
 * its trace. A test calls start() to build an engine, subscribes with count() or handlers of its
 * own, calls ads(), and then steps frames, because events are delivered by a later frame and not
 * inside the call. Time is counted in frames of 1/60 s, so 300 of them make a five-second video.
 * Tests that care about the order of calls compare adLines() with the expected list.
 */
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "../engine/TempDir.h"
#include "platform/engine/Engine.h"
#include "platform/services/Ads.h"
#include "support/TraceLines.h"

namespace qb {
namespace {

// A headless engine with the advertising stand-in in one mode; frames of 1/60 s.
class AdsTest : public ::testing::Test {
protected:
    // May be called again within a test: a new engine replaces the old one, so handlers have to be
    // added again. The counters belong to the fixture and keep their values until a test resets
    // them.
    void start(AdsMode mode) {
        EngineOptions o;
        o.assetsDir = dir_.path() / "assets";
        o.dataDir = dir_.path() / "data";
        // adLines() reads the trace from memory, so this has to be on.
        o.traceToMemory = true;
        o.quietLog = true;
        o.adsMode = mode;
        engine_ = std::make_unique<Engine>(o);
    }
    Ads& ads() { return engine_->ads(); }
    void run(int frames) {
        for (int i = 0; i < frames; ++i) engine_->frame(1.0f / 60.0f);
    }
    // Unscaled time goes on at time scale 0, which lets the video's length be measured while the
    // game is frozen.
    double now() const { return engine_->time().unscaledTime(); }
    // The `ad` lines as "call placement" (placement left out when the line has none).
    std::vector<std::string> adLines() const {
        std::vector<std::string> out;
        for (const nlohmann::json& line : test::traceLines(engine_->trace(), "ad"))
            out.push_back(
                line["call"].get<std::string>() +
                (line.contains("placement") ? " " + std::to_string(line["placement"].get<int>()) : ""));
        return out;
    }
    // Counts the deliveries of each event.
    void count() {
        // Subscribes on the current engine's ads, so it must come after start(). Calling it twice
        // on one engine would count every event twice.
        ads().onInitialized.add([this] { ++initialized_; });
        ads().onVideoCompleted.add([this] { ++completed_; });
        ads().onVideoClosed.add([this] { ++closed_; });
    }

    test::TempDir dir_;
    std::unique_ptr<Engine> engine_;
    int initialized_ = 0, completed_ = 0, closed_ = 0;
};

TEST_F(AdsTest, TheThreeModes) {
    // What one mode must give after initialize() and one frame. A banner of -1 means that no strip
    // shows.
    struct Case {
        AdsMode mode;
        bool present;
        int initEvents;
        bool videoAvailable;
        int banner;
    };
    const Case cases[] = {
        {AdsMode::Fill, true, 1, true, 0},
        {AdsMode::NoFill, true, 1, false, -1},
        {AdsMode::Absent, false, 0, false, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        start(c.mode);
        // Counts from the previous mode would otherwise carry over, as the fixture outlives each
        // engine.
        initialized_ = completed_ = closed_ = 0;
        count();
        EXPECT_EQ(ads().isPresent(), c.present);
        ads().initialize(true);
        run(1);
        EXPECT_EQ(initialized_, c.initEvents);
        EXPECT_EQ(ads().isInitialized(), c.initEvents > 0);
        EXPECT_EQ(ads().isRewardedVideoAvailable(6), c.videoAvailable);
        ads().showBanner(0);
        EXPECT_EQ(ads().bannerPlacement(), c.banner);
        ads().showRewardedVideo(6);
        EXPECT_EQ(ads().isShowingVideo(), c.videoAvailable);
        // 360 frames are six seconds, enough for a five-second video to finish by itself. The
        // modes without a video must stay silent for as long.
        run(360);
        EXPECT_EQ(completed_, c.videoAvailable ? 1 : 0);
        EXPECT_EQ(closed_, 0);
    }
}

TEST_F(AdsTest, InitialisationSucceedsOnceAtTheStartOfTheNextFrame) {
    start(AdsMode::Fill);
    count();
    ads().initialize(false);
    EXPECT_EQ(initialized_, 0);  // never inside the call
    EXPECT_FALSE(ads().isRewardedVideoAvailable(6));
    int frameSeen = -1;
    // The input callback notes the first frame in which the event has already arrived. Seeing 1
    // there means that delivery came before input in the very first frame.
    engine_->onInput = [&] {
        if (initialized_ && frameSeen < 0) frameSeen = static_cast<int>(engine_->time().frameCount());
    };
    run(1);
    EXPECT_EQ(initialized_, 1);
    EXPECT_EQ(frameSeen, 1);  // before the frame's input
    ads().initialize(true);
    run(2);
    EXPECT_EQ(initialized_, 1);
    // Asking for a video before initialisation leaves a line of its own. The second initialize()
    // is traced too, but no second "initialized" follows it.
    const std::vector<std::string> want = {"initialize", "video_available 6", "initialized", "initialize"};
    EXPECT_EQ(adLines(), want);
}

// The video runs five seconds of real time, frozen game or not, then completes once.
TEST_F(AdsTest, RewardedVideoCompletesAfterFiveUnscaledSeconds) {
    for (float scale : {1.0f, 0.0f}) {
        SCOPED_TRACE(scale);
        start(AdsMode::Fill);
        completed_ = 0;
        count();
        ads().initialize(true);
        // The clock is already past zero when the video is shown, so its length is checked as a
        // difference from shownAt.
        run(10);
        engine_->time().setTimeScale(scale);
        ASSERT_TRUE(ads().isRewardedVideoAvailable(6));
        const double shownAt = now();
        ads().showRewardedVideo(6);
        EXPECT_TRUE(ads().isShowingVideo());
        EXPECT_FALSE(ads().isRewardedVideoAvailable(6));  // one at a time
        EXPECT_DOUBLE_EQ(ads().videoSecondsLeft(), 5.0);
        // 150 frames are 2.5 s, half of the video. The next 149 bring it to 299 frames, about 4.98
        // s, where it must still be showing, and frame 300 completes it.
        run(150);
        EXPECT_NEAR(ads().videoSecondsLeft(), 2.5, 1e-5);
        run(149);
        EXPECT_EQ(completed_, 0);
        EXPECT_TRUE(ads().isShowingVideo());
        run(1);
        EXPECT_EQ(completed_, 1);
        EXPECT_NEAR(now() - shownAt, 5.0, 1e-5);
        EXPECT_FALSE(ads().isShowingVideo());
        EXPECT_EQ(ads().videoSecondsLeft(), 0.0);
        EXPECT_TRUE(ads().isRewardedVideoAvailable(6));  // the next one is ready
        // Ten more seconds show that the completion is not delivered again.
        run(600);
        EXPECT_EQ(completed_, 1);
        EXPECT_EQ(closed_, 0);
    }
}

TEST_F(AdsTest, ClosingEarlyGivesAClosedEventAndNoCompletion) {
    start(AdsMode::Fill);
    count();
    ads().initialize(true);
    run(1);
    ads().showRewardedVideo(6);
    // Two seconds in, three are left. The 600 frames further down run far past that point, so a
    // completion that was still pending would show.
    run(120);
    ads().closeVideo();
    EXPECT_FALSE(ads().isShowingVideo());
    EXPECT_EQ(closed_, 0);  // delivered with the next frame
    run(1);
    EXPECT_EQ(closed_, 1);
    ads().closeVideo();  // nothing showing: traced, no event
    run(600);
    EXPECT_EQ(closed_, 1);
    EXPECT_EQ(completed_, 0);
    // The last close_video has no placement because no video was showing, and no video_closed
    // follows it.
    const std::vector<std::string> want = {"initialize",    "initialized",    "show_video 6",
                                           "close_video 6", "video_closed 6", "close_video"};
    EXPECT_EQ(adLines(), want);
}

// The game's revive handler unsubscribes itself from inside the completed event.
TEST_F(AdsTest, HandlersMayRemoveThemselvesAndOthersWhileTheEventRuns) {
    start(AdsMode::Fill);
    ads().initialize(true);
    run(1);
    std::vector<std::string> calls;
    int revive = 0, other = 0, late = 0;
    // The handle is captured by reference because add() returns it only after the lambda has been
    // made. The handler goes on using its captures after removing itself, so the event must keep a
    // running handler alive until it returns.
    revive = ads().onVideoCompleted.add([&] {
        calls.push_back("revive");
        ads().onVideoCompleted.remove(revive);
        ads().onVideoCompleted.remove(other);
        // Added during a delivery, this handler must wait for the next one. If it ran at once,
        // "late" would appear twice after two videos.
        late = ads().onVideoCompleted.add([&] { calls.push_back("late"); });
    });
    other = ads().onVideoCompleted.add([&] { calls.push_back("other"); });
    for (int video = 0; video < 2; ++video) {
        ads().showRewardedVideo(6);
        // 300 frames complete the video, and one more gives a margin.
        run(301);
    }
    EXPECT_EQ(calls, (std::vector<std::string>{"revive", "late"}));
    // This is the last handler left, and it refers to the local `calls`, so it is taken off before
    // that goes out of scope.
    ads().onVideoCompleted.remove(late);
    ads().onVideoCompleted.remove(12345);  // unknown handles are ignored
}

TEST_F(AdsTest, BannerCallsAreTracedAndOneStripShows) {
    start(AdsMode::Fill);
    ads().showBanner(0);  // before initialisation nothing fills
    EXPECT_EQ(ads().bannerPlacement(), -1);
    ads().setTestDevice("device-123");
    ads().initialize(true);
    run(1);
    ads().showBanner(0);
    EXPECT_EQ(ads().bannerPlacement(), 0);
    ads().hideBanner(0);
    EXPECT_EQ(ads().bannerPlacement(), -1);
    ads().hideBanner(0);
    ads().showBanner(1);
    ads().showBanner(0);  // replaces the strip
    EXPECT_EQ(ads().bannerPlacement(), 0);
    ads().hideBanner(1);  // hides whatever shows
    EXPECT_EQ(ads().bannerPlacement(), -1);
    // Each call is traced whether or not it changed anything: the banner asked for before
    // initialisation and the second hide_banner 0 both have their lines.
    const std::vector<std::string> want = {
        "show_banner 0", "set_test_device", "initialize",    "initialized",   "show_banner 0",
        "hide_banner 0", "hide_banner 0",   "show_banner 1", "show_banner 0", "hide_banner 1"};
    EXPECT_EQ(adLines(), want);
}

// Only the slots configured for the game fill: banners 0 and 1, rewarded videos 6.
TEST_F(AdsTest, OnlyTheConfiguredPlacementsFill) {
    start(AdsMode::Fill);
    ads().initialize(true);
    run(1);
    // Covers both sides of each configured slot, and -1, which bannerPlacement() also returns when
    // nothing shows.
    for (int placement : {-1, 0, 1, 2, 5, 6, 7}) {
        SCOPED_TRACE(placement);
        const bool banner = placement == 0 || placement == 1;
        ads().showBanner(placement);
        EXPECT_EQ(ads().bannerPlacement(), banner ? placement : -1);
        ads().hideBanner(placement);
        EXPECT_EQ(ads().isRewardedVideoAvailable(placement), placement == 6);
        ads().showRewardedVideo(placement);
        EXPECT_EQ(ads().isShowingVideo(), placement == 6);
        // Together with hideBanner() this clears the state for the next placement. A video left
        // over from 6 would make isShowingVideo() true for 7.
        ads().closeVideo();
        run(1);
    }
}

TEST(AdsModeTest, ParsesTheCommandLineNames) {
    EXPECT_EQ(Ads::parseMode("fill"), AdsMode::Fill);
    EXPECT_EQ(Ads::parseMode("no-fill"), AdsMode::NoFill);
    EXPECT_EQ(Ads::parseMode("absent"), AdsMode::Absent);
    // Names must match exactly: capitals, a missing hyphen or a trailing space give no mode at
    // all, not a default one.
    for (const char* bad : {"", "Fill", "nofill", "none", "fill "})
        EXPECT_EQ(Ads::parseMode(bad), std::nullopt) << bad;
}

}  // namespace
}  // namespace qb
