#pragma once

namespace game {

// Registers every component type of the meta game (lobby, panels); the
// application calls it once at start-up, after level play's types.
void RegisterMetaTypes();

}  // namespace game
