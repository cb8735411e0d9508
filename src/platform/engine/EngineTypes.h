#pragma once

namespace qb {

// Registers the engine's own component types (widgets, audio, physics, ...).
void registerEngineTypes();

}  // namespace qb
