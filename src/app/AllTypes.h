#pragma once

namespace qb {

// Fills the registry with every component type: engine, kits, game. Safe to call more than once.
void registerAllTypes();

}  // namespace qb
