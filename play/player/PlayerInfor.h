#pragma once
// The hero's statistics. Health, mana and the damage multiplier change in
// play, always through the operations below with their fixed rounding; the
// maxima, the run speed and the jump heights are authored and stay.
// Everything is 32-bit float arithmetic, literals included.
#include "engine/scene/Component.h"

namespace game {
using namespace engine;

class PlayerInfor : public Component {
 public:
  // No values of its own: the scene object authors every one.
  float health = 0;
  float healthMax = 0;
  float mana = 0;
  float manaMax = 0;
  float speed = 0;             // run speed, units per second
  float jumpHeight = 0;        // take-off speed of the ground jump
  float doubleJumpHeight = 0;  // take-off speed of the double jump
  float damageMulti = 0;       // kept to hundredths

  void Fields(FieldSet& f) override;
  void OnLoaded(LoadContext& ctx) override;

  float Health() const { return health; }
  float HealthMax() const { return healthMax; }
  float Mana() const { return mana; }
  float ManaMax() const { return manaMax; }
  float Speed() const { return speed; }
  float JumpHeight() const { return jumpHeight; }
  float DoubleJumpHeight() const { return doubleJumpHeight; }
  float DamageMulti() const { return damageMulti; }

  // Capped, then floored.
  void AddHP(float n);
  void SubHP(float n);
  // Floored, then capped: a fractional maximum is reached exactly.
  void AddMana(float n);
  void SubMana(float n);
  // Truncated downward to hundredths.
  void AddDamageMulti(float n);

  void SetHP(float n) { health = n; }
  void SetHPMax(float n) { healthMax = n; }
  void SetMana(float n) { mana = n; }
  void SetManaMax(float n) { manaMax = n; }
  void SetSpeed(float n) { speed = n; }
  void SetJumpHeight(float n) { jumpHeight = n; }
  void SetDoubleJumpHeight(float n) { doubleJumpHeight = n; }
  void SetDamageMulti(float n) { damageMulti = n; }
};

}  // namespace game
