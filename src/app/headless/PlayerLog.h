#pragma once
// The player-facing log of a headless run: one short line per event that matters to a player (scene
// starts, design events, texts the player reads, log lines, errors), picked from the trace as it is
// written, e.g. "[  12.35s] design Gameplay Level41Screen".
#include <ostream>
#include <string_view>

namespace qb {

class PlayerLog {
public:
    enum class Only { All, Problems };
    // With Problems only the errors are written.
    explicit PlayerLog(std::ostream& out, Only only = Only::All) : out_(out), only_(only) {}
    // A finished trace line (the trace's observer).
    void onTraceLine(std::string_view line);

private:
    std::ostream& out_;
    Only only_;
};

}  // namespace qb
