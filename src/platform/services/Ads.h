#pragma once
// Stand-in for the advertising mediation service: nothing is fetched, but every call behaves as the
// game expects of the real one and is traced as an `ad` line.
//
// Modes: Fill (present, banners and rewarded videos ready once initialised), NoFill (present, but
// nothing ever fills) and Absent (the presence test fails; calls are traced and do nothing).
// Events reach the game only on the game thread, from tick() at the start of a frame: the
// initialisation success the frame after initialize(), a video's completion once it has run
// kRewardedVideoSeconds of unscaled time (so also at time scale 0), and its closing the frame after
// closeVideo(). One banner strip shows at a time, as on a phone: showing replaces it, hiding hides it.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace qb {

class Time;
class Trace;

enum class AdsMode { Fill, NoFill, Absent };

class Ads {
public:
    static constexpr double kRewardedVideoSeconds = 5;
    // The slots configured on the service for this game; a request for any other never fills.
    static constexpr int kMenuBannerPlacement = 0;
    static constexpr int kPanelBannerPlacement = 1;
    static constexpr int kRewardedVideoPlacement = 6;

    // Handlers of one of the service's events. A handler may add or remove handlers, itself
    // included, while the event runs; a handler removed meanwhile is not called.
    class Event {
    public:
        // Returns the handle that removes it.
        int add(std::function<void()> handler);
        void remove(int handle);

    private:
        friend class Ads;
        void fire();
        std::vector<std::pair<int, std::function<void()>>> handlers_;
        int next_ = 1;
    };

    Ads(AdsMode mode, const Time& time, Trace& trace) : mode_(mode), time_(time), trace_(trace) {}
    Ads(const Ads&) = delete;
    Ads& operator=(const Ads&) = delete;

    // "fill", "no-fill" or "absent" (the command line's --ads).
    static std::optional<AdsMode> parseMode(std::string_view text);
    AdsMode mode() const { return mode_; }

    bool isPresent() const { return mode_ != AdsMode::Absent; }
    void initialize(bool consent);
    bool isInitialized() const { return initialized_; }
    void setTestDevice(std::string_view deviceId);
    void showBanner(int placement);
    void hideBanner(int placement);
    // The placement of the banner strip on screen, or -1 when none shows.
    int bannerPlacement() const { return banner_; }
    bool isRewardedVideoAvailable(int placement);
    void showRewardedVideo(int placement);
    // The player closes the video before its end: no completion, a closed event instead.
    void closeVideo();
    bool isShowingVideo() const { return showing_; }
    // Unscaled seconds until the video completes, for the front's countdown; 0 when none shows.
    double videoSecondsLeft() const;

    Event onInitialized;
    Event onVideoCompleted;
    Event onVideoClosed;

    // Once a frame, before the frame's input: delivers the events that are due.
    void tick();

private:
    bool filled() const { return mode_ == AdsMode::Fill && initialized_; }
    static bool isBannerSlot(int placement) {
        return placement == kMenuBannerPlacement || placement == kPanelBannerPlacement;
    }

    AdsMode mode_;
    const Time& time_;
    Trace& trace_;
    bool initialized_ = false;
    bool initPending_ = false;
    std::optional<int> closedPlacement_;  // a closed event to deliver
    bool showing_ = false;
    int videoPlacement_ = -1;
    double videoEnd_ = 0;  // unscaled seconds
    int banner_ = -1;
};

}  // namespace qb
