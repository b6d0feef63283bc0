#pragma once
// An arrow: flies along its horizontal scale (1 left, -1 right), hurts and
// vanishes on the player, vanishes on untagged level geometry, passes
// everything else, and is gone after a few seconds whatever it met.
#include "engine/physics/Rigidbody2D.h"
#include "engine/scene/Behaviour.h"

namespace game {
using namespace engine;

class Arrow_Trap : public Behaviour {
 public:
  static constexpr float kLifeSeconds = 4;
  static constexpr float kSteerSeconds = 0.02f;  // game seconds between velocity updates

  Ref<Rigidbody2D> rb;  // taken from its own object when it starts
  float damage = 0;
  float speed = 0;

  void Fields(FieldSet& f) override;
  void OnLoaded(LoadContext& ctx) override;
  void Start() override;
  void OnTriggerEnter2D(Collider2D& other) override;

 private:
  Routine Fly();
  Routine Expire();
  void Vanish();
  bool spent_ = false;  // destroyed at the end of this frame; later touches count for nothing
};

}  // namespace game
