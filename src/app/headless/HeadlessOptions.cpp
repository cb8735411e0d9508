#include "app/headless/HeadlessOptions.h"

#include <cmath>
#include <sstream>

#include "platform/engine/Engine.h"
#include "platform/engine/Time.h"
#include "platform/services/Ads.h"

namespace qb {

namespace {
// Shorter frames only multiply the frames a run of --seconds takes (1e-30 would never end).
constexpr float kMinFrameTime = 0.001f;

std::string number(double v) {
    std::ostringstream s;
    s << v;
    return s.str();
}
}  // namespace

std::optional<std::string> checkOptions(const HeadlessOptions& o) {
    if (!(o.dt > 0) || !std::isfinite(o.dt))
        return "--dt must be a positive number of seconds (got " + number(o.dt) + ")";
    // Longer frames would be cut to the engine's longest frame, unlike what was asked for.
    if (o.dt < kMinFrameTime || o.dt > Time::kMaxFrameTime)
        return "--dt must be between " + number(kMinFrameTime) + " and " + number(Time::kMaxFrameTime) +
               " seconds (got " + number(o.dt) + ")";
    if (o.seconds && (!(*o.seconds >= 0) || !std::isfinite(*o.seconds)))
        return "--seconds must be zero or a positive number of seconds (got " + number(*o.seconds) + ")";
    if (!Ads::parseMode(o.ads)) return "--ads must be fill, no-fill or absent (got \"" + o.ads + "\")";
    if (o.scene.empty()) return "--scene needs a scene name";
    if (o.dataDir.empty()) return "--data-dir needs a folder";
    if (o.assetsDir.empty()) return "--assets needs a folder";
    return std::nullopt;
}

EngineOptions engineOptions(const HeadlessOptions& o) {
    EngineOptions eo;
    eo.assetsDir = o.assetsDir;
    eo.dataDir = o.dataDir;
    eo.seed = o.seed;
    eo.tracePath = o.tracePath;
    eo.adsMode = *Ads::parseMode(o.ads);
    eo.adsInitialised = o.scene != HeadlessOptions().scene;
    return eo;
}

}  // namespace qb
