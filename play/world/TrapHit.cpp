/*
 * Tests the tag before it looks for a receiver, so an untagged object is left alone even if it
 * carries one. The trap itself is only read, for its direction mark and position.
 */
#include "play/world/TrapHit.h"

#include "core/foundation/TypeResourcesTag.h"
#include "engine/physics/Collider2D.h"
#include "play/combat/IDirection.h"
#include "play/player/DamageReceiverOfPlayer.h"

namespace game {

bool IsPlayer(const engine::Collider2D& other) { return other.CompareTag(ToString(TypeResourcesTag::Player)); }

bool HurtPlayer(const engine::Component& trap, engine::Collider2D& other, float damage) {
  if (!IsPlayer(other)) return false;
  if (auto* receiver = other.gameObject()->GetComponent<DamageReceiverOfPlayer>())
    receiver->GetDamage(damage, trap.GetComponent<IDirection>() != nullptr, trap.transform()->position());
  return true;
}

}  // namespace game
