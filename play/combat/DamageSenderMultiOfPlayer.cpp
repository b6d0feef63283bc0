/*
 * Supplies the hero's damageMulti, looked up again at each call so that a changed value counts
 * from the next hit.
 */
#include "play/combat/DamageSenderMultiOfPlayer.h"

#include "core/services/GameManager.h"
#include "engine/runtime/Log.h"
#include "play/player/PlayerInfor.h"

namespace game {

float DamageSenderMultiOfPlayer::MultiDamage() {
  GameManager* flow = GameManager::Instance();
  GameObject* player = flow ? flow->player.get() : nullptr;
  // A missing manager, player or PlayerInfor leaves this null, so one test covers all three.
  PlayerInfor* infor = player ? player->GetComponent<PlayerInfor>() : nullptr;
  if (infor) return infor->damageMulti;
  Log::Error("DamageSenderMultiOfPlayer on {}: no player statistics in the scene, so the hit deals its plain damage",
             gameObject()->name);
  return 1;
}

}  // namespace game
