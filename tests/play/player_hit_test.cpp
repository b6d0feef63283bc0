// The hero hurt, dying and continuing, in the _Sample stretch: the rounding
// of a hit, the invulnerability of the blink, both deaths, an absorbed hit,
// the three continue answers, a teleport during a blink and the hits that
// give no knock-back.
#include <gtest/gtest.h>

#include "core/save/DataManager.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "play/input/InputManager.h"
#include "play/player/ADSDie.h"
#include "play/player/DamageReceiverOfPlayer.h"
#include "play/player/PlayerInfor.h"
#include "tests/play/PlayTest.h"

namespace game::test {
namespace {

using namespace engine;
using P = PlayerAnimation;
using Phase = engine::TouchPhase;

// The sprite's untinted colour, which a finished or interrupted blink has to leave behind.
const Color kWhite{1, 1, 1, 1};

// The helpers go through Hub() or the singleton on every call and keep no reference, because
// several tests load the scene again, which replaces the hero.
class HitTest : public PlayTest {
 protected:
  static DamageReceiverOfPlayer& Receiver() { return *Hub().damageReceiverOfPlayer; }
  static PlayerInfor& Infor() { return *Hub().playerInfor; }
  static const UIResourcesData& Saved() { return DataManager::Instance()->uIResourcesData; }
  // Only one collider of the pair is read; its enabled flag tells whether the pair has been
  // switched.
  static bool FirstColliderOn() { return Receiver().collider2D_1->enabled(); }
  static Color Tint() { return Receiver().spriteRendererPlayer->color; }
  // Seconds of the whole blink, with a frame to spare.
  static int BlinkFrames() {
    // Passes times seconds per pass, at 60 frames a second. The cast drops a fraction, which the
    // added 2 more than covers: 8 passes of 0.25 s would give 120 + 2 = 122 frames.
    const DamageReceiverOfPlayer& r = Receiver();
    return static_cast<int>(r.nChangeColor * r.timeChangeColor * 60) + 2;
  }
  // Restarts the stretch, so each case of a loop gets a fresh hero. Only the live field is set;
  // the saved hp does not follow until something stores it.
  void StartWithHealth(float health) {
    StartSample();
    Infor().health = health;
  }
  static void Press(const std::string& button) {
    Vector2 at = GameObject::Find("UIContinue")->transform()->Find("panel/Box/" + button)->gameObject()
                     ->GetComponent<RectTransform>()->ScreenPosition();
    // Release uses the same finger number, so the two make one tap on the button.
    Touch(5, Phase::Began, at);
  }
  static void Release(const std::string& button) {
    Vector2 at = GameObject::Find("UIContinue")->transform()->Find("panel/Box/" + button)->gameObject()
                     ->GetComponent<RectTransform>()->ScreenPosition();
    Touch(5, Phase::Ended, at);
  }
};

TEST_F(HitTest, AHitSoundsAndTheSurfaceStillReadsThroughTheBlink) {
  StartWithHealth(60);
  // The surface must be known before the hit, or the checks during the blink would prove nothing.
  ASSERT_GE(Hub().layerIndex, 0);
  Receiver().GetDamage(10, false, HeroAt());
  EXPECT_EQ(StartsOf("Audio_Hurt"), 1);
  for (int i = 0; i < BlinkFrames(); i += 10) {
    Step(10);
    if (Hub().checkGround) {
      EXPECT_GE(Hub().layerIndex, 0) << "frame " << i << " of the blink: the surface box is outside the pair";
    }
  }
  // The loop has stepped at least BlinkFrames() frames, so this hit is accepted again. The first
  // left 60 - 10 = 50, which 100 more than uses up.
  Receiver().GetDamage(100, false, HeroAt());
  EXPECT_EQ(StartsOf("Audio_Death"), 1);
}

TEST_F(HitTest, AHitIsRoundedDownAndDeathTakesWhatRoundsToNothing) {
  struct Case {
    float health, immune, damage, left;
    bool death;
  };
  // Defence takes its share off the damage first: 10 at 0.25 costs 7.5. Death is judged after the
  // rounding, so the last case dies although 0.5 health was left before it.
  const Case cases[] = {
      {50, 0.25f, 10, 42, false},  // 42.5 floored
      {5, 0, 5.5f, 0, true},       // floor(-0.5) clamps to 0
      {5, 0, 4.5f, 0, true},       // 0.5 floored
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.health << " hit by " << c.damage << " with defence " << c.immune);
    StartWithHealth(c.health);
    // Must follow StartWithHealth, which loads a new hub, and come before the hit that reads it.
    Hub().SetDefense(c.immune);
    const float gold = Saved().gold;
    Receiver().GetDamage(c.damage, false, {0, 0, 0});
    EXPECT_EQ(Infor().health, c.left);
    EXPECT_EQ(Receiver().Death(), c.death);
    EXPECT_FALSE(Receiver().AllowReceiveDamage());
    EXPECT_FALSE(Hub().enabled()) << "stunned or dead";
    EXPECT_EQ(Saved().gold, gold);
    if (c.death) {
      // The save holds the full restore from the moment of death.
      EXPECT_EQ(Saved().hp, 100);
      EXPECT_EQ(Saved().mana, 100);
      EXPECT_EQ(Saved().damage, 1);
      // The table entry is written within GetDamage itself, 10 for death and 9 for a hurt; the
      // pose is checked only after two frames, once the animator has followed.
      EXPECT_EQ(Parameter(P::kSkill), 10);
      EXPECT_TRUE(ADSDie::Instance()->panel->activeSelf());
      Step(2);
      EXPECT_EQ(Pose(), "Player_1_Death");
      EXPECT_EQ(HeroVelocity(), (Vector2{0, 0})) << "the body is held";
      // The rest concerns the end of the stun and the blink, which only a survivor reaches.
      continue;
    }
    EXPECT_EQ(Saved().hp, c.left);
    EXPECT_EQ(Parameter(P::kSkill), 9);
    EXPECT_FALSE(FirstColliderOn()) << "the pair switched for the blink";
    Step(2);
    EXPECT_EQ(Pose(), "Player_1_Hurt");
    EXPECT_LT(HeroVelocity().x, 0) << "pushed back against the facing";
    // The stun ends before the blink: control back, the hurt pose gone.
    Step(static_cast<int>(Receiver().timeDisable * 60) + 2);
    EXPECT_TRUE(Hub().enabled());
    EXPECT_EQ(Parameter(P::kSkill), 0);
    EXPECT_FALSE(Receiver().AllowReceiveDamage());
    Step(BlinkFrames());
    EXPECT_TRUE(Receiver().AllowReceiveDamage());
    EXPECT_TRUE(FirstColliderOn()) << "switched back";
    EXPECT_EQ(Tint(), kWhite) << "an even number of passes ends on white";
  }
}

// The refusal has to be set inside GetDamage, not on the next frame: no step separates the two
// calls, and a late flag would leave 30 instead of 40.
TEST_F(HitTest, OfTwoHitsInOneFrameOnlyTheFirstCounts) {
  StartWithHealth(50);
  Receiver().GetDamage(10, false, {0, 0, 0});
  Receiver().GetDamage(10, false, {0, 0, 0});
  EXPECT_EQ(Infor().health, 40);
  EXPECT_EQ(Saved().hp, 40);
}

TEST_F(HitTest, AnAbsorbedHitChangesNothingAndSwitchesThePairOnceLater) {
  StartWithHealth(50);
  const float saved = Saved().hp;
  std::vector<float> asked;
  // Returning true absorbs the hit; the hook is given the damage as it was dealt.
  Hub().checkAllowGetDamage.Subscribe(&Hub(), [&asked](float d) {
    asked.push_back(d);
    return true;
  });
  Receiver().GetDamage(10, true, {10, 0, 0});
  EXPECT_EQ(asked, std::vector<float>{10});
  EXPECT_EQ(Infor().health, 50);
  EXPECT_EQ(Saved().hp, saved);
  EXPECT_TRUE(Receiver().AllowReceiveDamage());
  EXPECT_TRUE(Hub().enabled());
  EXPECT_TRUE(FirstColliderOn()) << "no switch at the absorption";
  // A second absorbed hit a second later restarts the one timer.
  Step(60);
  // The hits fall at frames 0 and 60. At frame 130 a timer from the first would have run out after
  // 120, but the restarted one is only 70 frames old. At 190 it is 130 old and has switched the
  // pair; the last 180 frames would show a second switch.
  Receiver().GetDamage(10, false, {0, 0, 0});
  Step(70);
  EXPECT_TRUE(FirstColliderOn()) << "two seconds from the last absorbed hit, not the first";
  Step(60);
  EXPECT_FALSE(FirstColliderOn());
  Step(180);
  EXPECT_FALSE(FirstColliderOn()) << "switched once, and it stays";
}

TEST_F(HitTest, TheContinueAnswerSetsWhatTheCheckpointSceneStartsWith) {
  struct Case {
    const char* answer;  // the button pressed during the death clip, or none
    float restored;
  };
  // No answer ends like Yes because death has already stored the full restore; only No cuts it to
  // half.
  const Case cases[] = {{nullptr, 100}, {"Yes", 100}, {"No", 50}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer ? c.answer : "no answer");
    StartWithHealth(10);
    const float gold = Saved().gold;
    // Moved off 1 so that the reset after the continue can be seen.
    Infor().damageMulti = 1.5f;
    Receiver().GetDamage(20, false, {0, 0, 0});
    ASSERT_TRUE(Receiver().Death());
    Step(10);
    if (c.answer) {
      Press(c.answer);
      Step(1);
      Release(c.answer);
      Step(1);
      EXPECT_FALSE(ADSDie::Instance()->panel->activeSelf());
    } else {
      // Unanswered, the panel goes when the death clip ends, so no late press is taken.
      Step(80);
      EXPECT_FALSE(ADSDie::Instance()->panel->activeSelf());
    }
    // A different instance is the sign of the reload. The old pointer is only compared, never
    // followed, and the 600 frames bound the wait if no reload comes.
    GameManager* dying = GameManager::Instance();
    for (int i = 0; i < 600 && GameManager::Instance() == dying; ++i) Step(1);
    ASSERT_NE(GameManager::Instance(), dying) << "the checkpoint scene reloads";
    EXPECT_EQ(Saved().hp, c.restored);
    EXPECT_EQ(Saved().mana, c.restored);
    EXPECT_EQ(Saved().damage, 1);
    EXPECT_EQ(Saved().gold, gold);
    // The answer is checked twice, first in the save and then in the new hero that starts from it.
    WaitOutFadeIn();
    EXPECT_EQ(Infor().health, c.restored);
    EXPECT_EQ(Infor().mana, c.restored);
    EXPECT_EQ(Infor().damageMulti, 1);
    EXPECT_FALSE(Receiver().Death());
  }
}

TEST_F(HitTest, DeathOutlastsAStunAndEveryHandBackOfControl) {
  StartWithHealth(30);
  Receiver().GetDamage(20, false, {0, 0, 0});  // stunned
  // Without this the first hit's blink would refuse the second, and the hero would stay at 10
  // instead of dying with the stun still pending.
  Receiver().allowReceiveDamage = true;       // a second hit inside the stun
  Receiver().GetDamage(20, false, {0, 0, 0});
  ASSERT_TRUE(Receiver().Death());
  Hub().ActivePlayer(true, true);  // the end of a fade-in, say
  // Steps past the end of the first hit's stun, the moment it would hand control back.
  Step(static_cast<int>(Receiver().timeDisable * 60) + 10);
  EXPECT_FALSE(Hub().enabled()) << "neither the stun nor a hand-back revives the hero";
  EXPECT_EQ(Pose(), "Player_1_Death");
  EXPECT_EQ(Parameter(P::kSkill), 10);
  // The continue still comes, and a later take-over of control leaves the fallen pose.
  GameManager* dying = GameManager::Instance();
  for (int i = 0; i < 120 && GameManager::Instance() == dying; ++i) Step(1);
  EXPECT_EQ(Pose(), "Player_1_Death");
  for (int i = 0; i < 600 && GameManager::Instance() == dying; ++i) Step(1);
  EXPECT_NE(GameManager::Instance(), dying);
}

TEST_F(HitTest, ACheckpointOutsideTheGameplayScenesContinuesHere) {
  StartWithHealth(10);
  DataManager::Instance()->positionPlayer.typeResourcesScenes = TypeResourcesScenes::No_Scene;
  // Opened after the scene has started, so it counts errors from the death to the reload only.
  LogCapture log;
  Receiver().GetDamage(20, false, {0, 0, 0});
  GameManager* dying = GameManager::Instance();
  for (int i = 0; i < 600 && GameManager::Instance() == dying; ++i) Step(1);
  ASSERT_NE(GameManager::Instance(), dying);
  EXPECT_EQ(SceneManager::GetActiveScene()->name(), "_Sample");
  int errors = 0;
  for (const LogLine& line : log.Lines()) errors += line.level == LogLevel::Error;
  EXPECT_EQ(errors, 1);
}

TEST_F(HitTest, ATeleportDuringABlinkLeavesTheHeroWhiteAndUnhittable) {
  StartWithHealth(50);
  Receiver().GetDamage(10, false, {0, 0, 0});
  Step(5);
  GameManager::Instance()->MoveByTelePost(TypeResourcesScenes::Valley);
  // Runs just past the teleport's delay, so the departure has interrupted the blink by then.
  Step(static_cast<int>(GameManager::kTeleportDelaySeconds * 60) + 2);
  EXPECT_EQ(Tint(), kWhite);
  EXPECT_FALSE(Receiver().AllowReceiveDamage());
  Step(BlinkFrames());
  EXPECT_FALSE(Receiver().AllowReceiveDamage()) << "the blink never completes";
  EXPECT_EQ(SceneManager::GetActiveScene()->name(), "_Sample") << "still dissolving";
  const float health = Infor().health;
  Receiver().GetDamage(10, false, {0, 0, 0});
  EXPECT_EQ(Infor().health, health);
}

// The seam a teleport's departure calls, in the middle of a blink: the blink
// stops where it is, the hero shows white and stays unhittable.
TEST_F(HitTest, LeavingByTeleportStopsABlinkInTheMiddle) {
  StartWithHealth(50);
  Receiver().GetDamage(10, false, {0, 0, 0});
  Step(BlinkFrames() / 3);
  // Guards the test: if the sprite were white at this moment, the check after NotGetDamage would
  // pass without proving anything.
  ASSERT_NE(Tint(), kWhite) << "blinking";
  Hub().NotGetDamage();
  EXPECT_EQ(Tint(), kWhite);
  Step(BlinkFrames());
  EXPECT_EQ(Tint(), kWhite) << "the blink does not go on";
  EXPECT_FALSE(Receiver().AllowReceiveDamage()) << "and never completes";
}

// The absorb hook is asked before the hit is refused for the blink.
TEST_F(HitTest, TheAbsorbHookIsAskedEvenWhileTheHeroCannotBeHit) {
  StartWithHealth(50);
  Receiver().GetDamage(10, false, {0, 0, 0});
  ASSERT_FALSE(Receiver().AllowReceiveDamage());
  int asked = 0;
  // Subscribed after the first hit, so only the second is counted. It returns false, so an
  // unchanged 40 is the blink's refusal and not an absorption.
  Hub().checkAllowGetDamage.Subscribe(&Hub(), [&asked](float) {
    ++asked;
    return false;
  });
  Receiver().GetDamage(10, false, {0, 0, 0});
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(Infor().health, 40) << "and the blink still refuses the hit";
}

TEST_F(HitTest, NoKnockBackWithControlOffOrWhileAiming) {
  for (bool aiming : {false, true}) {
    SCOPED_TRACE(aiming ? "aiming" : "control off");
    StartWithHealth(50);
    if (aiming) InputManager::Instance()->StartDrag();
    else Hub().ActivePlayer(false, false);
    // Read after the set-up, since the hit must leave control as it finds it in either case.
    const bool control = Hub().enabled();
    Receiver().GetDamage(10, true, {10, 0, 0});
    EXPECT_EQ(Infor().health, 40) << "it still costs health";
    EXPECT_FALSE(Receiver().AllowReceiveDamage()) << "and blinks";
    EXPECT_EQ(Parameter(P::kSkill), 0);
    EXPECT_EQ(Hub().enabled(), control);
    Step(2);
    EXPECT_NEAR(HeroVelocity().x, 0, 1e-4f);
    if (aiming) InputManager::Instance()->EndSkill();
  }
}

TEST_F(HitTest, TakingControlAwayCancelsAPendingStun) {
  StartWithHealth(50);
  // The source at x = -10 is to the hero's left, hence the facing of -1.
  Receiver().GetDamage(10, true, {-10, 0, 0});
  EXPECT_EQ(Facing(), -1) << "turned toward the source";
  Hub().ActivePlayer(false, false);  // a dialogue begins
  EXPECT_EQ(Parameter(P::kSkill), 0) << "the hurt pose is handed back";
  // Long enough for the stun's timer to have run out; had it survived the take-over, the hub would
  // be enabled again here.
  Step(static_cast<int>(Receiver().timeDisable * 60) + 10);
  EXPECT_FALSE(Hub().enabled()) << "the stun gives no control back in the middle";
}

}  // namespace
}  // namespace game::test
