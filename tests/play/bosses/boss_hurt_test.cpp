// Every boss flinches when a hit lands: its "hurt" clip shows over the clip it
// plays for the hurt clip's length (a hit during it adds nothing), then the
// clip's own frame again; the fight underneath (state, clip time, action,
// place) runs exactly as without it, and the killing hit shows the death, not
// the flinch.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/render/SpriteRenderer.h"
#include "play/bosses/ABBoss.h"
#include "tests/play/bosses/BossFloorTest.h"

namespace game::test {
namespace {

using namespace engine;

struct Arena {
  const char* what;
  const char* scene;
  Vector2 hero;
  friend void PrintTo(const Arena& a, std::ostream* os) { *os << a.what; }
};

// What the fight is and what it shows, one frame.
struct Moment {
  std::string state;
  float clipTime = 0;
  int para = 0;
  Vector3 at;
  std::string sprite;
};

class BossHurt : public BossFloorTest<ABBoss>, public ::testing::WithParamInterface<Arena> {
 protected:
  static constexpr int kFrames = 60;     // a second after the first hit
  static constexpr int kSecondHit = 3;   // frames after the first: a hit during the flinch

  // The fight from its start, a hit a second in and another during its flinch (shown or not), then a second of
  // frames.
  std::vector<Moment> FightWithAHit(bool flinch) {
    StartFloor(GetParam().scene, GetParam().hero);
    BringIn();
    for (int i = 0; i < 10 * 60 && !B().allowMove; ++i) Step(1);
    EXPECT_TRUE(B().allowMove) << "the intro ends";
    Step(60);
    std::vector<Moment> out;
    for (int i = 0; i < kFrames; ++i) {
      if (i == 0 || i == kSecondHit) {
        Holder().GetDamage(1, false, {});
        if (!flinch) B().EndHurt();
      }
      Step(1);
      out.push_back({Anim().currentStateName(), Anim().normalizedTime(), B().para, B().transform()->position(),
                     Shown()});
    }
    return out;
  }
  static std::string Shown() {
    const Sprite* s = B().GetComponent<SpriteRenderer>()->sprite.get();
    return s ? s->assetName : "";
  }
  static const AnimationClip& HurtClip() {
    for (const AnimationClip& c : Anim().controller()->clips)
      if (c.name == ABBoss::kHurtClip) return c;
    ADD_FAILURE() << "no hurt clip";
    return Anim().controller()->clips.front();
  }
};

TEST_P(BossHurt, AHitShowsTheHurtFrameForItsTimeOverAnUnchangedFight) {
  const std::vector<Moment> plain = FightWithAHit(false);
  TearDown();  // the second fight from the same start: clock, seed, store and services afresh
  SetUp();
  const std::vector<Moment> hurt = FightWithAHit(true);
  const AnimationClip& clip = HurtClip();
  const std::string frame = clip.frames.at(0).sprite->assetName;
  const int shown = static_cast<int>(std::ceil(clip.length * 60 - 1e-3f));  // frames of 1/60 s
  ASSERT_GT(shown, kSecondHit + 1);
  ASSERT_LT(shown, kFrames);

  for (int i = 0; i < kFrames; ++i) {
    SCOPED_TRACE("frame " + std::to_string(i) + " after the hit");
    EXPECT_EQ(hurt[i].state, plain[i].state);
    EXPECT_FLOAT_EQ(hurt[i].clipTime, plain[i].clipTime);
    EXPECT_EQ(hurt[i].para, plain[i].para);
    EXPECT_FLOAT_EQ(hurt[i].at.x, plain[i].at.x);
    EXPECT_FLOAT_EQ(hurt[i].at.y, plain[i].at.y);
    EXPECT_NE(plain[i].sprite, frame) << "without the flinch, the clip's own frame";
    EXPECT_EQ(hurt[i].sprite, i < shown ? frame : plain[i].sprite);
  }
  EXPECT_FALSE(B().hurtShowing());

  // The killing hit during a flinch: the death clip's frame at once.
  Holder().GetDamage(1, false, {});
  Step(1);
  ASSERT_EQ(Shown(), frame);
  LogCapture log;  // a floor without a gate: the death says so
  Holder().GetDamage(1e6f, false, {});
  Step(1);
  EXPECT_FALSE(B().hurtShowing());
  EXPECT_NE(Shown(), frame);
}

INSTANTIATE_TEST_SUITE_P(Bosses, BossHurt,
                         ::testing::Values(Arena{"Boss_1", "Boss_1_Floor.scene.json", {292, -24.0f}},
                                           Arena{"Boss_2", "Boss_2_Floor.scene.json", {292, -24.0f}},
                                           Arena{"Boss_3", "Boss_3_Floor.scene.json", {292, -24.0f}},
                                           Arena{"Boss_Cave", "Boss_Cave_Floor.scene.json", {9.28f, 26.8f}}),
                         [](const auto& info) { return info.param.what; });

}  // namespace
}  // namespace game::test
