#pragma once

namespace qb {

// Registers the game's component types.
void registerGameTypes();

}  // namespace qb
