/*
 * Keeps the first frames up to the wanted count and reads percentiles off a sorted copy, leaving
 * the run in its order.
 */
#include "app/window/portable/FrameBench.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace qb {

// A count of zero or less makes the run full at once.
FrameBench::FrameBench(int frames) : wanted_(frames > 0 ? static_cast<std::size_t>(frames) : 0) {
    times_.reserve(wanted_);
}

void FrameBench::add(double workSeconds) {
    if (!full()) times_.push_back(workSeconds);
}

double FrameBench::percentileMs(double p) const {
    if (times_.empty()) return 0;
    std::vector<double> sorted = times_;
    std::sort(sorted.begin(), sorted.end());
    // With 5 frames, 50 gives 2.5, rounded up to rank 3, index 2; 0 gives rank 0 and takes the
    // smallest.
    const double rank = std::ceil(std::clamp(p, 0.0, 100.0) / 100 * static_cast<double>(sorted.size()));
    const std::size_t i = rank < 1 ? 0 : static_cast<std::size_t>(rank) - 1;
    return sorted[i] * 1000;
}

std::string FrameBench::summary() const {
    char line[160];
    std::snprintf(line, sizeof line,
                  "%zu frames: median %.2f ms, 99th percentile %.2f ms (game + render + swap)", times_.size(),
                  percentileMs(50), percentileMs(99));
    return line;
}

}  // namespace qb
