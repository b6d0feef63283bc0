/*
 * Sets a velocity once on enabling and leaves the movement to the physics body, while a routine
 * counts down to hiding the object. OnEnable and OnDisable both stop that routine, so an old
 * countdown cannot hide a newly shown object.
 */
#include "play/world/GameObjectMove.h"

#include "engine/data/FieldSet.h"
#include "engine/data/TypeRegistry.h"

namespace game {

void GameObjectMove::Fields(FieldSet& f) {
  f("speed", speed);
  f("timeDisable", timeDisable);
}

void GameObjectMove::OnLoaded(LoadContext& ctx) {
  if (!GetComponent<Rigidbody2D>()) ctx.Error("speed", "the mover's object has no Rigidbody2D to move");
  if (timeDisable < 0) ctx.Error("timeDisable", "must not be negative");
}

void GameObjectMove::OnEnable() {
  // A horizontal scale of -1 with speed 5 gives -5, so a mirrored object moves left.
  if (Rigidbody2D* body = GetComponent<Rigidbody2D>()) body->SetVelocity({transform()->localScale().x * speed, 0});
  StopRoutine(hide_);
  hide_ = StartRoutine(HideLater());
}

void GameObjectMove::OnDisable() { StopRoutine(hide_); }

Routine GameObjectMove::HideLater() {
  co_await WaitSeconds(timeDisable);
  gameObject()->SetActive(false);
}

}  // namespace game
