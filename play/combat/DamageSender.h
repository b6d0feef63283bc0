#pragma once
// The configurable hitbox of the hero's attacks and skills. Enabling it arms
// it and forgets whom it hit; a trigger contact with a collider of the right
// tag hits that collider's receiver once per activation, and with
// `multiTarget` sweeps a box for further receivers.
#include <vector>

#include "core/foundation/TypeResourcesTag.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/scene/Behaviour.h"
#include "play/combat/IDamageReceiver.h"

namespace game {
using namespace engine;

class DamageSender : public Behaviour {
 public:
  // Weak handles: a receiver destroyed since counts as none.
  std::vector<Ref<IDamageReceiver>> damageReceivers;  // hit during this activation
  bool getDamage = false;  // armed
  Ref<GameObject> gameObjectParent;  // what the clip event DisableGameObject hides
  TypeResourcesTag tagReceiveDamage = TypeResourcesTag::Enemy;
  Ref<BoxCollider2D> boxCollider2;  // the box of the multi-target sweep
  bool disable = false;  // hide the sender after each qualifying contact
  bool destroy = false;  // destroy it instead (wins over disable)
  bool continueSendDamage = false;  // stay armed after a hit
  bool multiTarget = false;
  float damage = 0;

  // A circle trigger bigger than this is never hit (an aggro or view zone).
  static constexpr float kLargestRadius = 1;
  // The sweep box is this much wider than the authored box.
  static constexpr float kSweepExtraWidth = 0.1f;

  void Fields(FieldSet& f) override;
  void Methods(MethodSet& m) override;
  void OnLoaded(LoadContext& ctx) override;
  void OnEnable() override;
  void OnTriggerEnter2D(Collider2D& other) override;
  // Clip event.
  void DisableGameObject();

 private:
  bool Hit(const IDamageReceiver* receiver) const;
  void Send(IDamageReceiver& receiver, float amount, bool direction, Vector3 position);
  void Sweep(const IDamageReceiver* direct, float amount);
  Vector2 SweepCentre() const;
};

}  // namespace game
