#pragma once
// A general health: hurt it flashes red and lets the player and the enemies
// pass through each other for a while; at 0 it dies once, disabling its
// listed behaviours. A flash cut short (the object hidden or destroyed, the
// scene left) restores the collisions, the colour and the vulnerability at
// once: the collision matrix is shared by the whole run.
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Behaviour.h"

namespace game {
using namespace engine;

class Health : public Behaviour {
 public:
  // The physics layers "Player" and "Enemy" of data/physics.json.
  static constexpr int kPlayerLayer = 10, kEnemyLayer = 11;
  static constexpr Color kFlashColor{1, 0, 0, 0.5f};

  float startingHealth = 0;  // maximum and initial health
  bool dead = false;
  bool invulnerable = false;
  float iFramesDuration = 0;  // seconds of one whole flash
  int numberOfFlashes = 0;
  std::vector<Ref<Behaviour>> components;  // disabled at death
  Ref<Animator> anim;                      // taken from its own object on creation
  Ref<SpriteRenderer> spriteRend;          // taken from its own object on creation

  float currentHealth() const { return currentHealth_; }

  void Fields(FieldSet& f) override;
  void Methods(MethodSet& m) override;
  void OnLoaded(LoadContext& ctx) override;
  void Awake() override;
  void OnDisable() override;

  void TakeDamage(float damage);
  void AddHealth(float value);

 private:
  Routine Invunerability();
  void EndFlash();
  float currentHealth_ = 0;
  bool flashing_ = false;
  RoutineHandle flash_;
};

}  // namespace game
