#pragma once
// The player-facing log of a headless run: one short line per event that matters to a player (scene
// starts, design events, texts the player reads, log lines, errors), picked from the trace as it is
// written, e.g. "[  12.35s] design Gameplay Level41Screen".
#include <ostream>
#include <string_view>

namespace qb {

class PlayerLog {
public:
    explicit PlayerLog(std::ostream& out) : out_(out) {}
    // A finished trace line (the trace's observer).
    void onTraceLine(std::string_view line);

private:
    std::ostream& out_;
};

}  // namespace qb
