#pragma once

namespace game {

// Registers every component type of level play; the application calls it
// once at start-up, after the engine's and core's types.
void RegisterPlayTypes();

}  // namespace game
