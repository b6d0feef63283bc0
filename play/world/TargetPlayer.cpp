/*
 * Keeps a flag that follows a count of tagged colliders.
 */
#include "play/world/TargetPlayer.h"

#include "core/foundation/TypeResourcesTag.h"
#include "engine/data/FieldSet.h"
#include "engine/physics/Collider2D.h"

namespace game {

void TargetPlayer::Fields(FieldSet& f) { f("targetPlayer", targetPlayer); }

void TargetPlayer::OnTriggerEnter2D(Collider2D& other) {
  if (!other.CompareTag(ToString(TypeResourcesTag::Player))) return;
  ++inside_;
  targetPlayer = true;
}

void TargetPlayer::OnTriggerExit2D(Collider2D& other) {
  // A leave without a counted enter is dropped, so the count never goes negative. With two inside,
  // one leave gives 1 and the flag stays set.
  if (!other.CompareTag(ToString(TypeResourcesTag::Player)) || inside_ == 0) return;
  --inside_;
  targetPlayer = inside_ > 0;
}

void TargetPlayer::OnDisable() {
  inside_ = 0;
  targetPlayer = false;
}

}  // namespace game
