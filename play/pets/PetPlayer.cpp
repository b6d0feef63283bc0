/*
 * Walks from GameManager to its player to that player's controller, and treats a gap at any of the
 * three as the same logged error, leaving the caller to skip its step.
 */
#include "play/pets/PetPlayer.h"

#include "core/services/GameManager.h"
#include "engine/runtime/Log.h"
#include "engine/scene/GameObject.h"

namespace game {

PlayerController* PetPlayer(const engine::Component& pet, const char* step) {
  GameManager* flow = GameManager::Instance();
  GameObject* player = flow ? flow->player.get() : nullptr;
  PlayerController* hub = player ? player->GetComponent<PlayerController>() : nullptr;
  if (!hub) Log::Error("{} on '{}': no player hub in the scene; {} skipped", pet.TypeName(), pet.name(), step);
  return hub;
}

}  // namespace game
