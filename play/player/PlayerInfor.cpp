/*
 * Applies gains and losses to the hero's resources, rounding down each time and holding health and
 * mana within their limits.
 */
#include "play/player/PlayerInfor.h"

#include <algorithm>
#include <cmath>

#include "engine/data/FieldSet.h"
#include "engine/data/TypeRegistry.h"

namespace game {

void PlayerInfor::Fields(FieldSet& f) {
  f("health", health);
  f("healthMax", healthMax);
  f("mana", mana);
  f("manaMax", manaMax);
  f("speed", speed);
  f("jumpHeight", jumpHeight);
  f("doubleJumpHeight", doubleJumpHeight);
  f("damageMulti", damageMulti);
}

void PlayerInfor::OnLoaded(LoadContext& ctx) {
  // Both bars divide by their maximum.
  if (!(healthMax > 0)) ctx.Error("healthMax", "must be above 0");
  // The negated test also reports NaN, which a plain "<= 0" would let through.
  if (!(manaMax > 0)) ctx.Error("manaMax", "must be above 0");
}

// With a maximum of 99.5, a large gain stops at 99 here but at 99.5 in AddMana.
void PlayerInfor::AddHP(float n) { health = std::floor(std::min(health + n, healthMax)); }

void PlayerInfor::SubHP(float n) { health = std::max(std::floor(health - n), 0.0f); }

void PlayerInfor::AddMana(float n) {
  mana = std::floor(mana + n);
  if (mana > manaMax) mana = manaMax;
}

void PlayerInfor::SubMana(float n) { mana = std::max(std::floor(mana - n), 0.0f); }

// 1 plus 0.256 becomes 125.6, then 125, then 1.25.
void PlayerInfor::AddDamageMulti(float n) { damageMulti = std::floor((damageMulti + n) * 100.0f) / 100.0f; }

}  // namespace game
