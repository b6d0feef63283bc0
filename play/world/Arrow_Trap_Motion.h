#pragma once
// The arrow shooter: its cycle clip fires an arrow at each of its three shot
// events and hands back to its zone at the cycle's end. Touching the player,
// its body hurts too.
#include "engine/runtime/Math.h"
#include "engine/scene/Behaviour.h"

namespace game {
using namespace engine;

class Area_Arrow_Trap;

class Arrow_Trap_Motion : public Behaviour {
 public:
  // Where a shot starts, from the shooter's position.
  static constexpr Vector3 kShotOffset{0, -0.5f, 0};

  float damage = 0;  // its own contact damage
  Ref<Area_Arrow_Trap> area_Arrow_Trap;
  Ref<GameObject> ar;  // the arrow's template

  void Fields(FieldSet& f) override;
  void Methods(MethodSet& m) override;
  void OnLoaded(LoadContext& ctx) override;
  void OnTriggerEnter2D(Collider2D& other) override;

  // The three shot events of the clip, one arrow each.
  void Shooting() { Shoot(); }
  void Shooting2() { Shoot(); }
  void Shooting3() { Shoot(); }
  // The clip's last event: the cycle is over.
  void GetActive();

 private:
  void Shoot();
};

}  // namespace game
