#pragma once
// Times a run of frames' work for --bench-frames: the frames are kept whole (reserved up front, so
// timing them allocates nothing) and summed up as a median and a 99th percentile, the steady cost and
// the hitches a player would feel.
#include <cstddef>
#include <string>
#include <vector>

namespace qb {

class FrameBench {
public:
    explicit FrameBench(int frames);

    // One frame's work in seconds; ignored once the run is full.
    void add(double workSeconds);
    bool full() const { return times_.size() >= wanted_; }

    // Nearest-rank percentile (0 to 100) of the frames so far, in milliseconds; 0 with none.
    double percentileMs(double p) const;
    // "300 frames: median 7.42 ms, 99th percentile 11.03 ms (game + render + swap)".
    std::string summary() const;

private:
    std::size_t wanted_;
    std::vector<double> times_;
};

}  // namespace qb
