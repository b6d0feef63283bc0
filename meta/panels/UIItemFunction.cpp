/*
 * Finds the player through the GameManager and passes the effect's kind and rate to its
 * controller.
 */
#include "meta/panels/UIItemFunction.h"

#include "core/services/GameManager.h"
#include "engine/runtime/Log.h"
#include "play/player/PlayerController.h"

namespace game {

void UIItemFunction::Apply(TypeResourcesItem kind, float rate) {
  GameManager* hub = GameManager::Instance();
  GameObject* player = hub ? hub->player.get() : nullptr;
  if (PlayerController* controller = player ? player->GetComponent<PlayerController>() : nullptr)
    controller->GetItem(kind, 0, rate);
  else
    Log::Error("{} on '{}': no player to take the item's effect", TypeName(), gameObject()->name);
  // Runs on both branches: the object goes even when no player was found and only an error was
  // logged.
  Destroy(gameObject());
}

}  // namespace game
