/*
 * Heals the hero once per activation by passing hpRecoverP to GetItem as an HP item, then switches
 * its own object off again.
 */
#include "play/player/Player_Skill_Recover.h"

#include "core/services/GameManager.h"
#include "engine/data/FieldSet.h"
#include "engine/data/TypeRegistry.h"
#include "play/player/PlayerController.h"

namespace game {

void Player_Skill_Recover::Fields(FieldSet& f) { f("hpRecoverP", hpRecoverP); }

void Player_Skill_Recover::OnLoaded(LoadContext& ctx) {
  if (hpRecoverP < 0) ctx.Error("hpRecoverP", "must not be negative; a recovery never hurts");
}

void Player_Skill_Recover::OnEnable() {
  GameManager* flow = flow_.Get(*this, "healing the hero");
  GameObject* player = flow ? flow->player.get() : nullptr;
  if (PlayerController* hub = player ? player->GetComponent<PlayerController>() : nullptr)
    hub->GetItem(TypeResourcesItem::HP, 0, hpRecoverP);
  // Runs whether or not a hero was found: left active, the object would get no fresh OnEnable at
  // its next use.
  gameObject()->SetActive(false);
}

}  // namespace game
