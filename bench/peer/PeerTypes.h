#pragma once

namespace qb {

// Adds the benchmark level's component types to the registry, beside registerAllTypes()'s (which the
// level's engine components need too). Safe to call more than once.
void registerPeerTypes();

}  // namespace qb
