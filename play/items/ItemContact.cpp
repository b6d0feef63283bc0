/*
 * Credits a placed pickup on the first Player contact, records it as taken, and destroys it again
 * at Start when the record already lists it.
 */
#include "play/items/ItemContact.h"

#include "core/foundation/TypeResourcesTag.h"
#include "engine/data/FieldSet.h"
#include "engine/physics/Collider2D.h"
#include "engine/scene/GameObject.h"
#include "play/items/IDuty.h"
#include "play/items/ItemManager.h"

namespace game {

void ItemContact::Fields(FieldSet& f) {
  ABIDDefault::Fields(f);
  f("stop", stop);
  f("typeResourcesItem", typeResourcesItem);
  f("tyResourcesEffect", tyResourcesEffect);
  f("count", count);
}

void ItemContact::Start() {
  if (IsRecorded()) Destroy(gameObject());
}

void ItemContact::OnTriggerEnter2D(Collider2D& other) {
  if (stop || !other.CompareTag(ToString(TypeResourcesTag::Player))) return;
  // Set before the credit, so a further contact can't credit the pickup twice.
  stop = true;
  if (ItemManager* pool = pool_.Get(*this, "the pickup's credit"))
    pool->GetItem(typeResourcesItem, tyResourcesEffect, count, other.transform()->position());
  // Recorded even when no item pool was found, since the pickup is destroyed either way.
  SaveRemoval(-1);
  if (auto* hook = GetComponent<IDuty>()) hook->Execute();
  Destroy(gameObject());
}

}  // namespace game
