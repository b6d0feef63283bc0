/*
 * Gives NPC scripts stateless shortcuts to the shared managers, looked up afresh at each call, so
 * that a call made while one is missing does nothing, or returns false or null, instead of
 * failing.
 */
#include "play/npc/Talk.h"

#include "core/foundation/TypeResourcesTag.h"
#include "core/save/DataManager.h"
#include "core/services/AudioManager.h"
#include "core/services/GameManager.h"
#include "play/player/PlayerController.h"

namespace game::talk {

bool IsPlayer(const engine::Collider2D& other) {
  return other.gameObject()->CompareTag(ToString(TypeResourcesTag::Player));
}

void PlayClick() {
  if (AudioManager* sound = AudioManager::Instance()) sound->SpawnAudioOneShot(TypeResourcesAudio::Click);
}

void SetPlayerControl(bool active) {
  const GameManager* flow = GameManager::Instance();
  // The hub, its player and the player's controller may each be missing; the control is then left
  // as it is.
  GameObject* player = flow ? flow->player.get() : nullptr;
  if (auto* control = player ? player->GetComponent<PlayerController>() : nullptr) control->ActivePlayer(active, false);
}

bool GuidePending() {
  const DataManager* store = DataManager::Instance();
  return store && store->uIResourcesData.start;
}

INPCUI* Book(const engine::Component& caller) {
  const GameManager* flow = GameManager::Instance();
  INPCUI* book = flow ? flow->nPCInfor.nPCUI.get() : nullptr;
  if (!book)
    Log::Error("{} on '{}': the hub names no dialogue book (nPCInfor.nPCUI), so nothing is said", caller.TypeName(),
               caller.name());
  return book;
}

bool IsSpeaker(const engine::Component& caller) {
  const GameManager* flow = GameManager::Instance();
  // Compared by instance ID, so two NPCs made from one template still count as different speakers.
  return flow && flow->GetIDNPCUIInfor() == caller.gameObject()->GetInstanceID();
}

}  // namespace game::talk
