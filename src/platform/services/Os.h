#pragma once
// The operating system's services the game calls: opening a URL in the system's handler, the device's
// model and system description, URL escaping. Every opened URL is traced as a `url` line; only a
// front that shows a desktop launches it, so headless runs and tests never start a browser.
#include <string>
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

    // From the system, read once: the machine's product name and the distribution and kernel.
    const std::string& deviceModel();
    const std::string& osDescription();
    // A run that must trace the same on every machine names its device itself.
    void setDevice(std::string model, std::string os);

    // Form encoding (application/x-www-form-urlencoded over UTF-8): letters, digits and "*-._" stay,
    // a space becomes "+", every other byte a "%XX" escape.
    static std::string escapeUrl(std::string_view text);

private:
    void readDevice();

    Trace& trace_;
    Log& log_;
    bool launchUrls_ = false;
    bool deviceKnown_ = false;
    std::string model_, os_;
};

}  // namespace qb
