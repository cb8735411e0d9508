#pragma once
// The frame rate as the player sees it and the share of each frame the game's own work takes (the
// rest is waiting for the display), summed over about a second at a time.
#include <optional>
#include <string>

namespace qb {

class FrameStats {
public:
    // One frame: seconds from the last frame's start to this one's, and seconds of work in it.
    // Returns a line such as "60.0 fps, work 4.1 ms a frame (7.9 ms at most)" once a second.
    std::optional<std::string> add(double frameSeconds, double workSeconds);

private:
    double elapsed_ = 0, work_ = 0, worstWork_ = 0;
    int frames_ = 0;
};

}  // namespace qb
