#include "app/headless/HeadlessOptions.h"

#include <cmath>
#include <sstream>

#include "platform/engine/Engine.h"
#include "platform/services/Ads.h"

namespace qb {

namespace {
std::string number(double v) {
    std::ostringstream s;
    s << v;
    return s.str();
}
}  // namespace

std::optional<std::string> checkOptions(const HeadlessOptions& o) {
    if (!(o.dt > 0) || !std::isfinite(o.dt))
        return "--dt must be a positive number of seconds (got " + number(o.dt) + ")";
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
    return eo;
}

}  // namespace qb
