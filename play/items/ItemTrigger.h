#pragma once
// A thrown drop. It falls on its solid collider and becomes collectable
// 1.5 s (game time) after the throw, when its pickup trigger comes on; it
// freezes where it comes to rest and goes back to the pool after `timeOff`
// unless the hero touched it first. A touch turns it into a flight: it
// passes through everything, steers at the collector every `timeLoop` and
// credits its kind once closer than 0.35.
#include "core/foundation/Singleton.h"
#include "core/foundation/TyResourcesEffect.h"
#include "core/foundation/TypeResourcesItem.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/scene/Behaviour.h"

namespace game {
using namespace engine;

class ItemManager;

class ItemTrigger : public Behaviour {
 public:
  static constexpr float kPickupDelay = 1.5f;    // game seconds after the throw
  static constexpr float kRestStep = 0.1f;       // game seconds between rest checks
  static constexpr float kRestSquared = 1e-10f;  // below this, velocity and force count as none
  static constexpr float kCreditReach = 0.35f;   // world units, in x and y

  TypeResourcesItem typeResourcesItem = TypeResourcesItem::Gold;
  TyResourcesEffect tyResourcesEffect = TyResourcesEffect::No_Effect;
  int count = 1;
  Ref<Collider2D> collider2d;          // solid: the drop falls and lands on it
  Ref<Collider2D> collider2d_trigger;  // the pickup trigger
  Ref<Rigidbody2D> rigidbody2d;
  Ref<GameObject> player;  // the collector while a collection is under way
  float timeLoop = 0.02f;  // game seconds between steering updates
  float timeOff = 10;      // game seconds an uncollected drop lasts
  float speed = 9;         // flight speed, units per second

  void Fields(FieldSet& f) override;
  void OnLoaded(LoadContext& ctx) override;
  void OnEnable() override;  // each throw of a pooled drop
  void OnDisable() override;
  void OnTriggerEnter2D(Collider2D& other) override;

  bool collecting() const { return collecting_; }

 private:
  Routine PickupDelay();
  Routine Lifetime();
  Routine Flight();
  void Credit(Vector3 at);
  void SetColliders(bool solid, bool trigger);
  void ReturnToPool();

  RoutineHandle lifetime_;
  bool collecting_ = false;
  ServiceLookup<ItemManager> pool_{"item pool"};
};

}  // namespace game
