/*
 * Plays the part of an ad service in memory, writing requests and outcomes to the trace. Calls
 * only record a request or change state; the handlers of onInitialized, onVideoClosed and
 * onVideoCompleted run later, from tick. A rewarded video is just an end time on the unscaled
 * clock, and it ends either by closeVideo or by tick finding that time reached. Without regular
 * ticks no handler runs and no video completes.
 */
#include "platform/services/Ads.h"

#include <algorithm>
#include <utility>

#include "platform/engine/Time.h"
#include "platform/engine/Trace.h"

namespace qb {

namespace {
// Unscaled time is a sum of frame times; this much short of the end is rounding, not time left.
constexpr double kSlack = 1e-6;
}  // namespace

// Handles count up and are not reused, so a stale one removes nothing.
int Ads::Event::add(std::function<void()> handler) {
    handlers_.emplace_back(next_, std::move(handler));
    return next_++;
}

void Ads::Event::remove(int handle) {
    std::erase_if(handlers_, [handle](const auto& h) { return h.first == handle; });
}

void Ads::Event::fire() {
    // Works from a snapshot of handles: a handler added during the round waits for the next fire,
    // and one removed before its turn is skipped.
    std::vector<int> due;
    due.reserve(handlers_.size());
    for (const auto& h : handlers_) due.push_back(h.first);
    for (int id : due) {
        auto it =
            std::find_if(handlers_.begin(), handlers_.end(), [id](const auto& h) { return h.first == id; });
        if (it == handlers_.end()) continue;
        // A copy: the handler may add or remove handlers, moving the one stored.
        std::function<void()> call = it->second;
        call();
    }
}

std::optional<AdsMode> Ads::parseMode(std::string_view text) {
    if (text == "fill") return AdsMode::Fill;
    if (text == "no-fill") return AdsMode::NoFill;
    if (text == "absent") return AdsMode::Absent;
    return std::nullopt;
}

void Ads::initialize(bool consent) {
    trace_.event("ad").str("call", "initialize").boolean("consent", consent);
    // Repeated calls before tick collapse into one pending start, and calls after it change
    // nothing.
    if (isPresent() && !initialized_) initPending_ = true;
}

void Ads::setTestDevice(std::string_view deviceId) {
    trace_.event("ad").str("call", "set_test_device").str("device", deviceId);
}

void Ads::showBanner(int placement) {
    const bool shown = filled() && isBannerSlot(placement);
    if (shown) banner_ = placement;
    trace_.event("ad").str("call", "show_banner").integer("placement", placement).boolean("shown", shown);
}

void Ads::hideBanner(int placement) {
    banner_ = -1;
    trace_.event("ad").str("call", "hide_banner").integer("placement", placement);
}

bool Ads::isRewardedVideoAvailable(int placement) {
    const bool available = filled() && placement == kRewardedVideoPlacement && !showing_;
    trace_.event("ad")
        .str("call", "video_available")
        .integer("placement", placement)
        .boolean("available", available);
    return available;
}

void Ads::showRewardedVideo(int placement) {
    const bool shown = filled() && placement == kRewardedVideoPlacement && !showing_;
    trace_.event("ad").str("call", "show_video").integer("placement", placement).boolean("shown", shown);
    if (!shown) return;
    showing_ = true;
    videoPlacement_ = placement;
    videoEnd_ = time_.unscaledTime() + kRewardedVideoSeconds;
}

void Ads::closeVideo() {
    if (!showing_) {
        trace_.event("ad").str("call", "close_video");
        return;
    }
    trace_.event("ad").str("call", "close_video").integer("placement", videoPlacement_);
    // With showing_ cleared, tick reports this video as closed and not as completed.
    showing_ = false;
    closedPlacement_ = videoPlacement_;
}

double Ads::videoSecondsLeft() const {
    return showing_ ? std::max(0.0, videoEnd_ - time_.unscaledTime()) : 0.0;
}

void Ads::tick() {
    if (initPending_) {
        initPending_ = false;
        initialized_ = true;
        trace_.event("ad").str("call", "initialized");
        onInitialized.fire();
    }
    if (closedPlacement_) {
        // Emptied before the handlers run, so a handler that shows and closes another video queues
        // a fresh close for the next tick.
        const int placement = *std::exchange(closedPlacement_, std::nullopt);
        trace_.event("ad").str("call", "video_closed").integer("placement", placement);
        onVideoClosed.fire();
    }
    if (showing_ && time_.unscaledTime() + kSlack >= videoEnd_) {
        // Cleared before the handlers run, because showRewardedVideo refuses while showing_ is set
        // and a completion handler may want the next video.
        showing_ = false;
        trace_.event("ad").str("call", "video_completed").integer("placement", videoPlacement_);
        onVideoCompleted.fire();
    }
}

}  // namespace qb
