#pragma once
// The operating system's services the game calls: opening a URL in the system's handler.
// Every opened URL is traced as a `url` line; only a front that shows a desktop launches it, so
// headless runs and tests never start a browser.
#include <string_view>

namespace qb {

class Log;
class Trace;

class Os {
public:
    Os(Trace& trace, Log& log) : trace_(trace), log_(log) {}
    Os(const Os&) = delete;
    Os& operator=(const Os&) = delete;

    // Set by the window front.
    void setLaunchUrls(bool on) { launchUrls_ = on; }
    bool launchUrls() const { return launchUrls_; }

    // Hands the URL to xdg-open as one argument (never through a shell), without waiting for it.
    void openUrl(std::string_view url);

private:
    Trace& trace_;
    Log& log_;
    bool launchUrls_ = false;
};

}  // namespace qb
