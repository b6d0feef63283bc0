/*
 * Passes its damage, unscaled by a multiplier, to the receiver on a touched object with the wanted
 * tag.
 */
#include "play/combat/DamageSenderDefault.h"

#include "engine/data/FieldSet.h"
#include "engine/data/TypeRegistry.h"
#include "engine/physics/Collider2D.h"
#include "play/combat/IDamageReceiver.h"
#include "play/combat/IDirection.h"

namespace game {

void DamageSenderDefault::Fields(FieldSet& f) {
  f("tagReceiveDamage", tagReceiveDamage);
  f("damage", damage);
}

void DamageSenderDefault::OnTriggerEnter2D(Collider2D& other) {
  if (!other.gameObject()->CompareTag(ToString(tagReceiveDamage))) return;
  // A tagged object without a receiver is passed over. The flag depends only on whether this
  // object carries an IDirection.
  if (auto* receiver = other.gameObject()->GetComponent<IDamageReceiver>())
    receiver->GetDamage(damage, GetComponent<IDirection>() != nullptr, transform()->position());
}

}  // namespace game
