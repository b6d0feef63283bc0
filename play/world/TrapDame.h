#pragma once
// The saw: patrols its local x between two bounds and hurts the player at
// each touch. Every step sets the velocity first and then turns at a bound,
// so a turn takes effect at the next step. Its timer runs only while it is
// enabled.
#include "engine/physics/Rigidbody2D.h"
#include "engine/scene/Behaviour.h"

namespace game {
using namespace engine;

class TrapDame : public Behaviour {
 public:
  static constexpr float kStepSeconds = 0.05f;  // game seconds between steps

  Ref<Rigidbody2D> rb;  // taken from its own object when not authored
  float damage = 0;
  float Speed = 0;
  float MinX = 0, MaxX = 0;  // bounds of its local x
  bool MoveSuriken = false;  // moving left

  void Fields(FieldSet& f) override;
  void OnLoaded(LoadContext& ctx) override;
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnTriggerEnter2D(Collider2D& other) override;

 private:
  Routine Patrol();
  void Step();
  RoutineHandle patrol_;
};

}  // namespace game
