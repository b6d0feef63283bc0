// What the pets do on _Sample, step by step on the fixed clock: following
// with its ramping gain, the healing loop stopped by unequipping, the
// companion's decisions and its rise, its bolt, and the shield's charge,
// absorbing and display.
#include <gtest/gtest.h>

#include <cmath>

#include "core/services/AudioManager.h"
#include "core/services/EffectManager.h"
#include "play/combat/SkillManager.h"
#include "play/pets/Pet_5.h"
#include "play/pets/Pet_6.h"
#include "play/pets/Pet_7.h"
#include "play/pets/SkillMovePet.h"
#include "play/player/DamageReceiverOfPlayer.h"
#include "play/player/PlayerInfor.h"
#include "tests/play/pets/PetTest.h"

namespace game::test {
namespace {

using namespace engine;
using Item = TypeResourcesItemData;

class PetPowersTest : public PetTest {};

// ---- following ----

TEST_F(PetPowersTest, TheGainRampsInSinglePrecisionAndTheRestTakesThePlayersScale) {
  StartWith(Item::Pet_1);
  PetMove& move = Move("Pet_1");
  GameObject& pet = Pet("Pet_1");
  const Vector3 spot = move.FollowSpot();
  pet.transform()->SetPosition(spot + Vector3{3, 1, 0});  // to the right of its spot
  float gain = 0;
  for (int k = 0; k < 40; ++k) {
    const Vector2 before = move.rigidbody2->position();  // the physics pose the step reads
    StepFixed();
    if (gain < move.speed) gain += Time::fixedDeltaTime * move.speedDamping;
    else gain = move.speed;
    const float dx = spot.x - before.x, dy = spot.y - before.y;
    if (std::sqrt(dx * dx + dy * dy) < PetMove::kRestDistance) break;
    ASSERT_EQ(move.speedCurrent, gain) << "step " << k;
    EXPECT_NEAR(move.rigidbody2->velocity().x, dx * gain, 1e-4f) << "step " << k;
    EXPECT_NEAR(move.rigidbody2->velocity().y, dy * gain, 1e-4f) << "step " << k;
    EXPECT_EQ(pet.transform()->localScale().x, -1) << "faces its spot, to the left";
  }
  // Close to the spot it rests, facing as the hero does.
  Hub().transform()->SetLocalScale({-1, 1, 1});
  for (int i = 0; i < 600 && move.speedCurrent != 0; ++i) StepFixed();
  EXPECT_EQ(move.speedCurrent, 0);
  EXPECT_EQ(move.rigidbody2->velocity(), (Vector2{0, 0}));
  EXPECT_EQ(pet.transform()->localScale().x, -1);
  Hub().transform()->SetLocalScale({1, 1, 1});
  StepFixed();
  EXPECT_EQ(pet.transform()->localScale().x, 1);
}

TEST_F(PetPowersTest, ASnapKeepsTheGainWhileEnablingAndResetMoveStartItAgain) {
  StartWith(Item::Pet_1);
  PetMove& move = Move("Pet_1");
  GameObject& pet = Pet("Pet_1");
  const Vector3 far = move.FollowSpot() + Vector3{5, 0, 0};
  pet.transform()->SetPosition(far);
  StepFixed(10);
  const float gain = move.speedCurrent;
  ASSERT_GT(gain, 0);
  move.ResetPosition();
  EXPECT_EQ(pet.transform()->position(), move.FollowSpot());
  EXPECT_EQ(move.speedCurrent, gain) << "the snap keeps the gain";
  move.speedCurrent = 1;
  move.allowMove = false;
  move.ResetMove();
  EXPECT_EQ(move.speedCurrent, 0);
  EXPECT_TRUE(move.allowMove);
  move.speedCurrent = 1;
  pet.transform()->SetPosition(far);
  pet.SetActive(false);
  pet.SetActive(true);
  EXPECT_EQ(move.speedCurrent, 0) << "enabling resets it";
  EXPECT_EQ(pet.transform()->position(), move.FollowSpot()) << "and snaps";
}

// ---- the healing loop ----

// Each pass: the wait, the skill clip, and a second wait before the credit.
// Unequipped between the clip and the credit, neither comes.
TEST_F(PetPowersTest, TheManaPetCreditsAfterItsClipAndUnequippingStopsBothWaits) {
  StartWith(Item::Pet_5, 100, 30);
  PlayerInfor& infor = *Hub().playerInfor;
  const float rate = 0.05f;  // the template's rateMana
  // The scene start equipped it; wait for the first clip.
  Animator& animator = *Pet("Pet_5").GetComponent<Animator>();
  for (int i = 0; i < 900 && animator.currentStateName() != "Skill"; ++i) Step(1);
  ASSERT_EQ(animator.currentStateName(), "Skill");
  EXPECT_FLOAT_EQ(infor.mana, 30) << "the credit waits its own time";
  StepSeconds(0.5f);
  EXPECT_FLOAT_EQ(infor.mana, 30 + rate * infor.manaMax);
  EXPECT_FLOAT_EQ(StoredRecord<UIResourcesData>(TypeResourcesKey::Key_Resources).mana, infor.mana) << "saved";
  // The next clip, then unequip at once.
  for (int i = 0; i < 900 && animator.currentStateName() != "Skill"; ++i) Step(1);
  Pets().UpdatePet(Item::No_Item);
  const float held = infor.mana;
  Pet("Pet_5").SetActive(true);  // shown again without its power: no loop restarts
  StepSeconds(12);
  EXPECT_FLOAT_EQ(infor.mana, held);
}

// ---- the companion ----

class CompanionTest : public PetTest {
 protected:
  void SetUp() override {
    PetTest::SetUp();
    StartWith(Item::Pet_6);
    target = GameObject::Create("Dummy");
  }

 public:  // for the cases' set-ups
  Pet_6& Companion() { return Power<Pet_6>("Pet_6"); }
  PetMove& Follow() { return Move("Pet_6"); }
  Vector3 At() { return Pet("Pet_6").transform()->position(); }
  // Places the dummy relative to the pet and makes it the target.
  void Aim(Vector3 offset) {
    target->transform()->SetPosition(At() + offset);
    Pets().SetTarget(target);
  }
  static int Bolts() {
    int n = 0;
    for (Transform* t : SkillManager::Instance()->transform()->children()) n += t->gameObject()->name == "Pet_6_Bolt";
    return n;
  }
  void Pass() { StepSeconds(Companion().timeDelay + 0.05f); }
  GameObject* target = nullptr;
};

struct Refusal {
  const char* what;
  std::function<void(CompanionTest&)> arrange;
};

TEST_F(CompanionTest, ItAttacksOnlyATargetInReachWhileTheHeroLives) {
  const Refusal cases[] = {
      {"no hit yet: no target", [](CompanionTest&) {}},
      {"the hero is dead",
       [](CompanionTest& t) {
         t.Aim({2, -0.5f, 0});
         Hub().damageReceiverOfPlayer->death = true;
       }},
      {"the pet is farther than distancePlayer from its spot",
       [](CompanionTest& t) {
         // Its spot moved off, the pet held where it is (no gain to fly there).
         t.Follow().position = t.Follow().position + Vector3{t.Companion().distancePlayer + 3, 0, 0};
         t.Follow().speed = 0;
         t.Aim({2, -0.5f, 0});
       }},
      {"the target is too far", [](CompanionTest& t) { t.Aim({t.Companion().distanceTarget + 1, 0, 0}); }},
      {"the target was hidden (killed)",
       [](CompanionTest& t) {
         t.Aim({2, -0.5f, 0});
         t.target->SetActive(false);
       }},
  };
  for (const Refusal& c : cases) {
    SCOPED_TRACE(c.what);
    const int bolts = Bolts();
    c.arrange(*this);
    Pass();
    Pass();
    EXPECT_EQ(Bolts(), bolts) << "no shot";
    EXPECT_TRUE(Follow().allowMove) << "following on";
    if (!target->activeSelf()) {
      EXPECT_FALSE(Companion()._target) << "dropped at the pass";
    }
    Hub().damageReceiverOfPlayer->death = false;
    Follow().position = Vector3{-0.8f, 0.9f, 0};
    Follow().speed = 4;
    target->SetActive(true);
    Companion()._target = nullptr;
    StepSeconds(2);
  }
}

TEST_F(CompanionTest, ATargetToTheLeftIsShotAlongItsAimFromTheMirroredPet) {
  Aim({-3, -0.6f, 0});
  const Vector3 from = At();
  const int bolts = Bolts();
  Pass();
  const Vector2 d{target->transform()->position().x - from.x, target->transform()->position().y - from.y};
  EXPECT_NEAR(Companion().rotationSkill, std::atan2(d.y, d.x) * Mathf::Rad2Deg, 0.5f);
  EXPECT_EQ(Pet("Pet_6").transform()->localScale(), (Vector3{1, -1, 1})) << "mirrored, so turned it stays upright";
  EXPECT_FALSE(Follow().allowMove);
  EXPECT_GT(Bolts(), bolts) << "the clip fired";
}

TEST_F(CompanionTest, WithoutTurningThePetItsBoltStillFliesAlongTheAimAndEndsWithItsImpact) {
  Companion().allowRotation = false;
  Aim({-3, 0, 0});
  Pass();
  EXPECT_EQ(Pet("Pet_6").transform()->localRotation(), Quaternion::identity()) << "the pet does not turn";
  GameObject* bolt = nullptr;
  for (Transform* t : SkillManager::Instance()->transform()->children())
    if (t->gameObject()->name == "Pet_6_Bolt") bolt = t->gameObject();
  ASSERT_NE(bolt, nullptr);
  EXPECT_NEAR(std::fabs(bolt->transform()->eulerAngles().z - 180), 0, 1) << "about 180 degrees";
  EXPECT_LT(bolt->GetComponent<Rigidbody2D>()->velocity().x, 0) << "it flies left";
  Ref<GameObject> held(bolt);
  const int sounds = StartsOf("Audio_Pet_Skill_Impact");
  for (int i = 0; i < 120 && held; ++i) Step(1);
  EXPECT_FALSE(held) << "gone after timeDisable";
  EXPECT_GE(StartsOf("Audio_Pet_Skill_Impact"), sounds + 1) << "its impact sound";
}

// The rise: below its target the pet climbs straight up; the routine ends
// once level, its handle held until the next pass shoots and clears it.
TEST_F(CompanionTest, BelowItsTargetItRisesAndTheHeldRoutineIsClearedByTheNextPass) {
  Aim({1.5f, 1.2f, 0});
  const float startX = At().x;
  Pass();
  EXPECT_TRUE(Companion().RiseHeld());
  EXPECT_NEAR(At().x, startX, 1e-3f) << "straight up";
  for (int i = 0; i < 300 && At().y < target->transform()->position().y; ++i) StepFixed();
  EXPECT_GE(At().y, target->transform()->position().y);
  StepFixed(2);
  EXPECT_TRUE(Companion().RiseHeld()) << "ended, still held";
  EXPECT_EQ(Follow().rigidbody2->velocity(), (Vector2{0, 0}));
  const int bolts = Bolts();
  Pass();
  EXPECT_FALSE(Companion().RiseHeld());
  EXPECT_GT(Bolts(), bolts);
}

// Mend: the impact's sound waits on the sound service and its effect on the
// effect service, each on its own.
TEST_F(CompanionTest, WithoutTheSoundServiceTheImpactEffectStillPlays) {
  Destroy(AudioManager::Instance()->gameObject());
  Step(1);
  ASSERT_EQ(AudioManager::Instance(), nullptr);
  Aim({3, 0, 0});
  Pass();
  ParticleSystem* effect = nullptr;
  for (auto& p : EffectManager::Instance()->particleManagers)
    if (p.tyResourcesEffect == TyResourcesEffect::SkillPet) effect = p.particleSystem.get();
  ASSERT_NE(effect, nullptr);
  ASSERT_GT(Bolts(), 0);
  effect->Stop();
  for (int i = 0; i < 120 && Bolts() > 0; ++i) Step(1);
  EXPECT_TRUE(effect->isPlaying()) << "the effect does not wait on the sound service";
}

// ---- the shield ----

class ShieldTest : public PetTest {
 protected:
  void SetUp() override {
    PetTest::SetUp();
    StartWith(Item::Pet_7);
    // Equipped again now, so the charge starts from here.
    Pets().UpdatePet(Item::No_Item);
    Pets().UpdatePet(Item::Pet_7);
  }
  Pet_7& Shield() { return Power<Pet_7>("Pet_7"); }
  static float Health() { return Hub().playerInfor->health; }
  static void Hit() { Hub().damageReceiverOfPlayer->GetDamage(10, false, HeroAt()); }
  // Until the hero can be hurt again after a real hit.
  void WaitOutBlink() {
    for (int i = 0; i < 600 && !Hub().damageReceiverOfPlayer->AllowReceiveDamage(); ++i) Step(1);
  }
  float Alpha() { return Shield().spriteRenderer->color.a; }
};

TEST_F(ShieldTest, ChargedItAbsorbsAHitAndEveryHitOfItsDisplayThenHitsLand) {
  ASSERT_EQ(Shield().spriteRenderer->transform()->parent(), Hub().transform()) << "the shield sits on the hero";
  EXPECT_EQ(Alpha(), 0);
  Hit();
  EXPECT_EQ(Health(), 90) << "uncharged: the hit lands";
  WaitOutBlink();
  StepSeconds(Shield().timeDefense + 0.05f);
  ASSERT_TRUE(Shield().defense);
  Hit();
  EXPECT_EQ(Health(), 90) << "absorbed";
  EXPECT_FALSE(Shield().defense) << "spent";
  EXPECT_TRUE(Shield().Displaying());
  // The display: t climbs by the step times speed past 1 and falls back below 0.
  float t = Time::fixedDeltaTime * Shield().speed;  // its first step ran with the hit
  bool rising = true;
  int steps = 0;
  while (true) {
    EXPECT_FLOAT_EQ(Alpha(), Shield().myCurve(t)) << "step " << steps;
    Hit();
    EXPECT_EQ(Health(), 90) << "absorbed during the display, step " << steps;
    StepFixed();
    ++steps;
    if (t > 1) rising = false;
    if (t < 0) break;
    t += (rising ? 1 : -1) * Time::fixedDeltaTime * Shield().speed;
    if (t > 1) rising = false;
    if (t < 0) {
      StepFixed();
      break;
    }
  }
  EXPECT_FALSE(Shield().Displaying());
  Hit();
  EXPECT_EQ(Health(), 80) << "after the display, before the recharge: the hit lands";
}

TEST_F(ShieldTest, UnequippedTheShieldGoesClearAndHitsLand) {
  StepSeconds(Shield().timeDefense + 0.05f);
  Hit();
  StepFixed(5);
  ASSERT_GT(Alpha(), 0);
  Pets().UpdatePet(Item::No_Item);
  EXPECT_EQ(Alpha(), 0) << "no shield on a hero without its pet";
  Hit();
  EXPECT_EQ(Health(), 90);
}

}  // namespace
}  // namespace game::test
