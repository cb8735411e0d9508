#pragma once

namespace qb {

// Registers the kits' component types (follow camera, character controllers, enemies, ...).
void registerKitTypes();

}  // namespace qb
