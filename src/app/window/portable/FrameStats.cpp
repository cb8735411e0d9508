/*
 * Sums frame and work times across calls until a second has gathered, then returns the averages
 * and starts again from zero.
 */
#include "app/window/portable/FrameStats.h"

#include <algorithm>
#include <cstdio>

namespace qb {

std::optional<std::string> FrameStats::add(double frameSeconds, double workSeconds) {
    elapsed_ += frameSeconds;
    work_ += workSeconds;
    worstWork_ = std::max(worstWork_, workSeconds);
    ++frames_;
    if (elapsed_ < 1.0) return std::nullopt;
    char line[96];
    // 60 frames in 1.0 s with 0.246 s of work give 60.0 fps and 4.1 ms.
    std::snprintf(line, sizeof line, "%.1f fps, work %.1f ms a frame (%.1f ms at most)", frames_ / elapsed_,
                  work_ / frames_ * 1000, worstWork_ * 1000);
    *this = FrameStats{};
    return std::string(line);
}

}  // namespace qb
