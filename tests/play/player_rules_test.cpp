// The hero's statistics keep their fixed rounding in 32-bit floats, and the
// slope rule keeps the run speed along a slope.
#include <gtest/gtest.h>

#include "play/player/PlayerInfor.h"
#include "play/player/PlayerMovement.h"

namespace game::test {
namespace {

using engine::Vector2;

// The operation is a plain function pointer, so the table's lambdas may capture nothing and reach
// the hero's numbers through their argument alone.
struct StatCase {
  const char* what;
  float health, healthMax, mana, manaMax, damage;
  void (*op)(PlayerInfor&);
  float wantHealth, wantMana, wantDamage;
};

// The order of cap and floor shows when a maximum is fractional. Health 100 + 10 is capped to
// 100.5 and then floored to 100, while mana 50 + 10 is floored to 60 and then capped to 50.5. A
// hit of 10.5 on 10 leaves -0.5, which would floor to -1 without the stop at 0.
const StatCase kStats[] = {
    {"health is capped, then floored", 99.5f, 100, 0, 50, 1, [](PlayerInfor& p) { p.AddHP(0.3f); }, 99, 0, 1},
    {"a large heal stops at the maximum", 99.5f, 100, 0, 50, 1, [](PlayerInfor& p) { p.AddHP(5); }, 100, 0, 1},
    {"a fractional health maximum is never reached", 100, 100.5f, 0, 50, 1, [](PlayerInfor& p) { p.AddHP(10); }, 100, 0, 1},
    {"mana is floored, then capped", 0, 100, 50, 50.5f, 1, [](PlayerInfor& p) { p.AddMana(10); }, 0, 50.5f, 1},
    {"a hit floors and stops at 0", 10, 100, 0, 50, 1, [](PlayerInfor& p) { p.SubHP(10.5f); }, 0, 0, 1},
    {"a hit floors the rest", 10, 100, 0, 50, 1, [](PlayerInfor& p) { p.SubHP(2.5f); }, 7, 0, 1},
    {"a cast floors and stops at 0", 0, 100, 3, 50, 1, [](PlayerInfor& p) { p.SubMana(3.5f); }, 0, 0, 1},
    {"a negative heal lowers by the same rule", 10, 100, 0, 50, 1, [](PlayerInfor& p) { p.AddHP(-2.5f); }, 7, 0, 1},
    {"damage keeps hundredths, truncated", 0, 100, 0, 50, 1, [](PlayerInfor& p) { p.AddDamageMulti(0.155f); }, 0, 0, 1.15f},
    // In doubles (1.15 x 100.0) this would truncate to 1.14.
    {"damage adds in floats", 0, 100, 0, 50, 1, [](PlayerInfor& p) { p.AddDamageMulti(0.15f); }, 0, 0, 1.15f},
};

TEST(PlayerInforTest, EveryOperationRoundsByItsRule) {
  for (const StatCase& c : kStats) {
    // A fresh object per row keeps one row's result from leaking into the next.
    PlayerInfor p;
    p.health = c.health;
    p.healthMax = c.healthMax;
    p.mana = c.mana;
    p.manaMax = c.manaMax;
    p.damageMulti = c.damage;
    c.op(p);
    // All three numbers are compared after any operation, so one that also changes a neighbouring
    // stat fails here.
    EXPECT_FLOAT_EQ(p.health, c.wantHealth) << c.what;
    EXPECT_FLOAT_EQ(p.mana, c.wantMana) << c.what;
    EXPECT_FLOAT_EQ(p.damageMulti, c.wantDamage) << c.what;
  }
}

struct SlopeCase {
  const char* what;
  Vector2 v;
  float moveX;
  bool grounded;
  int air, skill;
  Vector2 want;
};

// Uphill the whole vector is scaled: {4, 3} has length 5, so a factor of 4/5 gives {3.2, 2.4}.
// Downhill y stays -4 and x becomes 4 x 4/5.657 = 2.828. The remaining rows change one condition
// and expect the input back.
const SlopeCase kSlopes[] = {
    {"down a slope: the fall speed becomes the run speed", {4, -4}, 1, true, 0, 0, {2.828f, -4}},
    {"down a slope to the left", {-4, -4}, -1, true, 0, 0, {-2.828f, -4}},
    {"up a slope: the speed along it is the run speed", {4, 3}, 1, true, 0, 0, {3.2f, 2.4f}},
    {"rising in a jump is left alone", {4, 3}, 1, true, 1, 0, {4, 3}},
    {"in the air nothing changes", {4, -4}, 1, false, 0, 0, {4, -4}},
    {"without input nothing changes", {0, -4}, 0, true, 0, 0, {0, -4}},
    {"a shallow fall is left alone", {4, -1.9f}, 1, true, 0, 0, {4, -1.9f}},
};

TEST(PlayerMovementTest, SlopeRuleKeepsTheRunSpeed) {
  for (const SlopeCase& c : kSlopes) {
    Vector2 got = PlayerMovement::NormalizeVelocity(c.v, c.moveX, c.grounded, c.air, c.skill);
    // The tolerance covers wanted values written to three decimals, such as 2.828 for 2.8284.
    EXPECT_NEAR(got.x, c.want.x, 1e-3f) << c.what;
    EXPECT_NEAR(got.y, c.want.y, 1e-3f) << c.what;
  }
}

}  // namespace
}  // namespace game::test
