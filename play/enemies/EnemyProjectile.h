#pragma once
// An enemy's shot: it flies horizontally at `speed`, to the left when its
// direction points left and to the right otherwise (also unaimed), and ends
// at the first "Player" or "Untagged" object it touches or after
// `destroyDelay` seconds; it passes through everything else.
#include "engine/physics/Rigidbody2D.h"
#include "engine/scene/Behaviour.h"

namespace game {
using namespace engine;

class EnemyProjectile : public Behaviour {
 public:
  static constexpr float kShortestDirection = 0.00001f;  // shorter counts as no direction

  Ref<Rigidbody2D> rigidbody2d;
  float damage = 0;
  float speed = 0;
  float destroyDelay = 5;  // game seconds
  Vector2 direction;       // normalised firing direction

  void Fields(FieldSet& f) override;
  void OnLoaded(LoadContext& ctx) override;
  // Called by the shooter right after it creates the shot.
  void SetDirection(Vector2 dir);
  void Start() override;
  void OnTriggerEnter2D(Collider2D& other) override;

 private:
  Routine DestroyAfterDelay();
};

}  // namespace game
