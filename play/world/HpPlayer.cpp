/*
 * Gives the first IDamageReceiver found on a touching "Player" object a fixed hit, and ignores a
 * touch that finds none.
 */
#include "play/world/HpPlayer.h"

#include "engine/physics/Collider2D.h"
#include "play/combat/IDamageReceiver.h"
#include "play/world/TrapHit.h"

namespace game {

void HpPlayer::OnTriggerEnter2D(engine::Collider2D& other) {
  if (!IsPlayer(other)) return;
  if (auto* receiver = other.gameObject()->GetComponent<IDamageReceiver>()) receiver->GetDamage(kDamage, false, {});
}

}  // namespace game
