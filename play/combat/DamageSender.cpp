#include "play/combat/DamageSender.h"

#include <algorithm>
#include <cmath>

#include "engine/data/FieldSet.h"
#include "engine/data/MethodSet.h"
#include "engine/data/TypeRegistry.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "play/combat/IDamageSenderMulti.h"
#include "play/combat/IDirection.h"
#include "play/pets/PetManager.h"

namespace game {

void DamageSender::Fields(FieldSet& f) {
  f("getDamage", getDamage);
  f("gameObjectParent", gameObjectParent);
  f("tagReceiveDamage", tagReceiveDamage);
  f("boxCollider2", boxCollider2);
  f("disable", disable);
  f("destroy", destroy);
  f("continueSendDamage", continueSendDamage);
  f("multiTarget", multiTarget);
  f("damage", damage);
}

void DamageSender::Methods(MethodSet& m) { m("DisableGameObject", &DamageSender::DisableGameObject); }

void DamageSender::OnLoaded(LoadContext& ctx) {
  if (multiTarget && !boxCollider2) ctx.Error("boxCollider2", "names no BoxCollider2D, which a multiTarget sender sweeps");
}

void DamageSender::OnEnable() {
  // Pooled hitboxes are re-armed each time they are spawned.
  getDamage = true;
  damageReceivers.clear();
}

void DamageSender::DisableGameObject() {
  if (GameObject* parent = gameObjectParent.get()) parent->SetActive(false);
}

bool DamageSender::Hit(const IDamageReceiver* receiver) const {
  return std::any_of(damageReceivers.begin(), damageReceivers.end(),
                     [receiver](const Ref<IDamageReceiver>& r) { return r.get() == receiver; });
}

void DamageSender::Send(IDamageReceiver& receiver, float amount, bool direction, Vector3 position) {
  Ref<IDamageReceiver> held(&receiver);
  receiver.GetDamage(amount, direction, position);
  if (!continueSendDamage) getDamage = false;
  damageReceivers.push_back(held);
}

void DamageSender::OnTriggerEnter2D(Collider2D& other) {
  if (!getDamage || !other.gameObject()->CompareTag(ToString(tagReceiveDamage))) return;
  if (auto* circle = dynamic_cast<CircleCollider2D*>(&other); circle && circle->radius() > kLargestRadius) return;
  Ref<IDamageReceiver> direct(other.gameObject()->GetComponent<IDamageReceiver>());
  IDamageSenderMulti* multi = GetComponent<IDamageSenderMulti>();
  const float amount = (multi ? multi->MultiDamage() : 1) * damage;
  // Every touch of an enemy, hit already or not, tells the attacking pet its target.
  if (direct && other.gameObject()->CompareTag(ToString(TypeResourcesTag::Enemy)))
    if (PetManager* pets = PetManager::Instance()) pets->SetTarget(other.gameObject());
  if (direct && !Hit(direct.get()))
    Send(*direct, amount, GetComponent<IDirection>() != nullptr, transform()->position());
  // Not stopped by the disarming above, and run whether or not the direct one was hit.
  if (multiTarget) Sweep(direct.get(), amount);
  if (destroy) Destroy(gameObject());
  else if (disable) gameObject()->SetActive(false);
}

Vector2 DamageSender::SweepCentre() const {
  Vector3 p = transform()->position();
  Vector2 offset = boxCollider2->offset();
  // The box lies ahead of a hitbox spawned facing left as well.
  if (transform()->lossyScale().x < 0) offset.x = -offset.x;
  return {p.x + offset.x, p.y + offset.y};
}

void DamageSender::Sweep(const IDamageReceiver* direct, float amount) {
  if (!boxCollider2) return;
  Vector2 size = boxCollider2->size() + Vector2{kSweepExtraWidth, 0};
  // Handles first: a receiver destroyed by an earlier hit of the sweep counts as none.
  std::vector<Ref<IDamageReceiver>> found;
  std::vector<GameObject*> owners;
  for (Collider2D* x : Physics2D::OverlapBoxAll(SweepCentre(), size, 0, Physics2D::DefaultRaycastLayers)) {
    found.emplace_back(x->gameObject()->GetComponent<IDamageReceiver>());
    owners.push_back(x->gameObject());
  }
  const std::string_view tag = ToString(tagReceiveDamage);
  for (size_t i = 0; i < found.size(); ++i) {
    IDamageReceiver* r = found[i].get();
    if (!r || r == direct || Hit(r)) continue;
    // The tag is read only from a receiver still alive, which keeps its object alive.
    if (!owners[i]->CompareTag(tag)) continue;
    Send(*r, amount, false, {0, 0, 0});
  }
}

}  // namespace game
