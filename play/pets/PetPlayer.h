#pragma once
// The hero's hub as a pet reaches it: through the scene-flow hub's player.
#include "engine/scene/Component.h"
#include "play/player/PlayerController.h"

namespace game {

// The hub of GameManager's player; none (and a logged error naming the pet
// and what it wanted) without one.
PlayerController* PetPlayer(const engine::Component& pet, const char* step);

}  // namespace game
