#include "play/enemies/EnemyDamageSender.h"

#include "core/foundation/TypeResourcesTag.h"
#include "engine/data/FieldSet.h"
#include "engine/physics/Collider2D.h"
#include "engine/scene/GameObject.h"
#include "play/combat/IDamageReceiver.h"

namespace game {

void EnemyDamageSender::Fields(FieldSet& f) { f("damage", damage); }

void EnemyDamageSender::OnTriggerEnter2D(Collider2D& other) {
  // The hero's colliders enter together: the first one's strike hid the hitbox.
  if (!gameObject()->activeInHierarchy()) return;
  if (!other.CompareTag(ToString(TypeResourcesTag::Player))) return;
  auto* receiver = other.gameObject()->GetComponent<IDamageReceiver>();
  if (!receiver) return;
  receiver->GetDamage(damage, false, {0, 0, 0});
  gameObject()->SetActive(false);
}

}  // namespace game
