#pragma once
// The headless front: a fixed-step loop over the engine, a script player and a player-facing log.
#include <ostream>

#include "app/headless/HeadlessOptions.h"

namespace qb {

// Runs the game without a window until --seconds of unscaled time have passed, a script's quit or the
// game quits. Player lines go to `out`, problems to `err` in one line each. Returns the exit code:
// 0 a normal stop, 2 bad options or script, 3 a bad scene file, 4 an autoplay run whose level was
// not completed, 1 anything else (game code threw).
int runHeadless(const HeadlessOptions& options, std::ostream& out, std::ostream& err);

}  // namespace qb
