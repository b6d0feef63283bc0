// The hero's combos and dash in the _Sample stretch at a fixed clock: each
// of the six hits pushes, shakes and places its hit object by the body's and
// the direction's facing; the gate and the gap between hits; the ground and
// air combo orders; the hit timer's hold and end; the dash's cooldown shown
// on the real dash button; and a hit breaking a crate.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/scene/Layers.h"
#include "play/camera/CameraFollowPlayer.h"
#include "play/combat/DamageReceiver.h"
#include "play/combat/SkillManager.h"
#include "play/input/InputManager.h"
#include "engine/audio/AudioSource.h"
#include "play/player/PlayerEffect.h"
#include "play/player/PlayerInfor.h"
#include "play/player/PlayerMovement.h"
#include "play/player/PlayerSkill.h"
#include "tests/play/PlayTest.h"

namespace game::test {
namespace {

using namespace engine;
using P = PlayerAnimation;
using Phase = engine::TouchPhase;

// One frame of the fixed clock. The tests turn seconds into frames by multiplying by 60, so the
// two must agree.
constexpr float kDt = 1.0f / 60.0f;
constexpr float kTolerance = 1e-4f;

class SkillTest : public PlayTest {
 protected:
  // The base set-up has to come first, as the scene is started on top of it, and the spikes can be
  // removed once that scene exists.
  void SetUp() override {
    PlayTest::SetUp();
    StartSample();
    TakeAwaySpikes();
  }
  static PlayerSkill& Skill() { return *Hub().playerSkill; }
  // One of the hero's own sounds, by its object's name.
  static AudioSource& Sound(const std::string& name) {
    // The results are dereferenced unchecked, so the name must be that of an object under the hub
    // that carries an AudioSource.
    return *Hub().transform()->Find(name)->gameObject()->GetComponent<AudioSource>();
  }
  // Both touches are sent with no frame between them, so the press has no effect until the caller
  // steps.
  static void Tap(int finger, const std::string& control) {
    Touch(finger, Phase::Began, ScreenPointOf(control));
    Touch(finger, Phase::Ended, ScreenPointOf(control));
  }
  // One press of the attack button and the frame that reads it; presses
  // alternate between two fingers, so one in the very next frame counts.
  void Attack() {
    // Starting from 3, the first press uses finger 1, the next 3, then 1 again. Finger 2 stays
    // free for the jump.
    finger_ = finger_ == 1 ? 3 : 1;
    Tap(finger_, "Attack");
    Step(1);
  }
  int finger_ = 3;
  // Frames past the least gap between two hits at no bonus.
  void WaitGap() { Step(static_cast<int>(Skill().timeAllowAttack * 60) + 1); }
  // The one active object of pool `n`, or none.
  static GameObject* Active(int n) {
    // With several active objects the last in the list wins, so callers hide earlier hits first.
    // Destroyed entries test false and are skipped.
    GameObject* found = nullptr;
    for (const Ref<GameObject>& go : SkillManager::Instance()->objectsOld[static_cast<size_t>(n)].allGameObject)
      if (go && go->activeSelf()) found = go.get();
    return found;
  }
  // Back to no hit under way, every hit object hidden.
  static void ClearCombo() {
    // The fields are reset by hand instead of waiting for the timer, so no frame passes. Hiding
    // the objects of pools 1 to kLastAirHit makes a later Active(n) find the new hit.
    Skill().AttackCurrent = 0;
    Skill().timeAttackCurrent = 0;
    Hub().playerAnimation->SetParameterAnimator(P::kSkill, 0);
    for (int n = 1; n <= PlayerSkill::kLastAirHit; ++n)
      if (GameObject* go = Active(n)) go->SetActive(false);
  }
};

// ---- the six hits ----

TEST_F(SkillTest, AnAirHitInTheFallCountsForTheJumpsAirRules) {
  Tap(2, "Jump");
  // The wait ends at air entry 3 or after 300 frames, five seconds, so a hero who never falls
  // fails the assertion instead of hanging the test.
  for (int i = 0; i < 300 && Parameter(P::kAir) != 3; ++i) Step(1);
  ASSERT_EQ(Parameter(P::kAir), 3) << "falling";
  Attack();
  EXPECT_EQ(Skill().GetAttackCurrent(), 4);
  Step(1);
  // Held still, it shows rising (on the move, the moving jump), neither the
  // fall nor no air entry at all.
  const int air = Parameter(P::kAir);
  EXPECT_TRUE(air == 1 || air == 5) << "air entry " << air;
}

// A row's wanted hit number is its index plus one, which is also the pool its object comes from.
struct HitRow {
  int before;      // AttackCurrent before the press
  bool air;
  Vector2 force;   // times (d x F, F)
  float shake;
  Vector2 object;  // x times f
  const char* sound;
};

// Hit 5, for example, pushes 1.5 F along the facing and F / 1.5 upwards, while the first three
// push F forward and F / 5 down. The fractions need a float operand, as -1 / 5 in integers would
// be 0.
const HitRow kRows[] = {
    {0, false, {1, -1.0f / 5}, 0.1f, {1, 0.5f}, "Audio_Attack"},
    {1, false, {1, -1.0f / 5}, 0.12f, {1, -1}, "Audio_Attack"},
    {2, false, {1, -1.0f / 5}, 0.15f, {1, 1}, "Audio_Attack_Effect"},
    {3, true, {1, -1.0f / 20}, 0.1f, {1, 0.5f}, "Audio_Attack"},
    {4, true, {1.5f, 1 / 1.5f}, 0.15f, {1, -1}, "Audio_Attack"},
    {5, true, {2.5f, 0}, 0.25f, {1, -0.21f}, "Audio_Attack_Effect"},
};

// The hit methods are called directly and no frame is stepped, so the force is still waiting on
// the body and the timer is still full when they are compared.
TEST_F(SkillTest, EachHitPushesShakesAndPlacesItsObjectByTheTwoFacings) {
  PlayerSkill& skill = Skill();
  Transform& body = *Hub().rigid->transform();
  Transform& direction = *Hub().direction->transform();
  const float force = skill.forceAttack;
  // With a force of 0 the push checks below would pass without proving anything.
  ASSERT_GT(force, 0);
  for (int i = 0; i < 6; ++i) {
    const HitRow& row = kRows[i];
    const int n = i + 1;
    SCOPED_TRACE(n);
    ClearCombo();
    // This must follow ClearCombo, which puts the counter back to 0.
    skill.AttackCurrent = row.before;
    // The hero's direction object is its body, so f and d are one facing;
    // both signs of it run.
    const float f = i % 2 == 0 ? -1.0f : 1.0f;
    // Hits 1, 3 and 5 face left and hits 2, 4 and 6 face right.
    body.SetLocalScale({f, 1, 1});
    const float d = direction.localScale().x;
    ASSERT_EQ(d, f);
    // Clearing the force leaves the hit's own push to be measured. The small velocity is there so
    // that finding 0 afterwards proves the hit stopped the body.
    Hub().rigid->SetTotalForce({0, 0});
    Hub().rigid->SetVelocity({0.7f, 0.3f});
    // Both sounds are silenced first, or one left playing by the previous row would be taken for
    // this hit's.
    Sound("Audio_Attack").Stop();
    Sound("Audio_Attack_Effect").Stop();
    const Vector3 p = body.position();
    if (row.air) skill.AttackHitInAir();
    else skill.AttackHitDefault();
    EXPECT_EQ(skill.AttackCurrent, n);
    EXPECT_EQ(Parameter(P::kSkill), n);
    EXPECT_EQ(skill.timeAttackCurrent, skill.timeReset);
    EXPECT_EQ(Hub().playerMovement->gravityMulti, 0);
    EXPECT_EQ(Hub().playerMovement->speedMulti, 0);
    const Vector2 pushed = Hub().rigid->totalForce();
    // For hit 1, facing left, d is -1, so the push is {-F, -F / 5}. Only x is mirrored.
    EXPECT_NEAR(pushed.x, row.force.x * d * force, kTolerance);
    EXPECT_NEAR(pushed.y, row.force.y * force, kTolerance);
    EXPECT_EQ(HeroVelocity().x, 0);
    EXPECT_EQ(HeroVelocity().y, 0);
    EXPECT_EQ(CameraFollowPlayer::Instance()->strengthShakeCameraCurrent, row.shake);
    GameObject* hit = Active(n);
    ASSERT_NE(hit, nullptr) << "pool " << n << " spawned its hit";
    const Vector3 at = hit->transform()->position();
    EXPECT_NEAR(at.x, p.x + row.object.x * f, kTolerance);
    EXPECT_NEAR(at.y, p.y + row.object.y, kTolerance);
    EXPECT_EQ(hit->transform()->localScale().x, f);
    EXPECT_EQ(hit->tag, "Skill");
    // The sound named in the row must play and the other must stay silent.
    for (const char* sound : {"Audio_Attack", "Audio_Attack_Effect"})
      EXPECT_EQ(Sound(sound).isPlaying(), std::string(sound) == row.sound) << sound;
  }
}

// ---- the gate and the orders ----

TEST_F(SkillTest, TheGroundComboRunsOneTwoThreeThenOneAgainAndIgnoresPressesInsideTheGap) {
  Attack();
  EXPECT_EQ(Skill().AttackCurrent, 1);
  Attack();
  EXPECT_EQ(Skill().AttackCurrent, 1) << "pressed faster than the gap";
  // After hit 3 the ground order wraps to 1. Each wait carries the press just past the gap, which
  // the second press above fell inside.
  for (int expected : {2, 3, 1}) {
    WaitGap();
    Attack();
    EXPECT_EQ(Skill().AttackCurrent, expected);
  }
}

TEST_F(SkillTest, TheAirComboRunsFourFiveSixAndStopsThere) {
  Tap(2, "Jump");
  // A few frames let the hero leave the ground, since a press while grounded would start the
  // ground order instead.
  Step(4);
  ASSERT_FALSE(Hub().checkGround);
  Attack();
  EXPECT_EQ(Skill().AttackCurrent, 4);
  // The second 6 is a press after the last air hit, which leaves the counter where it is instead
  // of wrapping as on the ground.
  for (int expected : {5, 6, 6}) {
    WaitGap();
    Attack();
    EXPECT_EQ(Skill().AttackCurrent, expected);
  }
}

TEST_F(SkillTest, NoHitNorDashWhileHurtWithoutControlOrOffTheNormalClock) {
  // Each case breaks one condition and then mends it, so a refusal can be laid to that condition
  // alone. The functions are std::function because some lambdas capture.
  struct GateCase {
    const char* what;
    std::function<void()> refuse;
    std::function<void()> restore;
  };
  PlayerAnimation& anim = *Hub().playerAnimation;
  PlayerController& hub = Hub();
  const GateCase gates[] = {
      {"a hurt hero", [&] { anim.SetParameterAnimator(P::kSkill, 9); }, [&] { anim.SetParameterAnimator(P::kSkill, 0); }},
      {"no control", [&] { hub.SetEnabled(false); }, [&] { hub.SetEnabled(true); }},
      {"a slowed clock", [] { Time::timeScale = 0.5f; }, [] { Time::timeScale = 1; }},
  };
  for (const GateCase& c : gates) {
    SCOPED_TRACE(c.what);
    c.refuse();
    // The methods are called without the button or a frame, so the refusal has to come from their
    // own gate and not from unread input.
    Skill().AttackHitDefault();
    Skill().AttackHitInAir();
    Skill().SkillDash();
    EXPECT_EQ(Skill().AttackCurrent, 0);
    EXPECT_TRUE(Skill().allowDash);
    c.restore();
  }
}

TEST_F(SkillTest, TheAttackSpeedBonusShortensTheGap) {
  Hub().SetSpeedAttack(1);
  EXPECT_EQ(Skill().timeAttackMulti, 1);
  Attack();
  Attack();
  EXPECT_EQ(Skill().AttackCurrent, 2) << "at full bonus a follow-up comes at once";
  Hub().SetSpeedAttack(0.5f);
  ClearCombo();
  Attack();
  // The cast drops the fraction and the added frame makes up for it, landing just past half the
  // gap. A gap of 0.4 s, for instance, would give 12 + 1 = 13 frames.
  Step(static_cast<int>(Skill().timeAllowAttack * 0.5f * 60) + 1);
  Attack();
  EXPECT_EQ(Skill().AttackCurrent, 2) << "half the gap at half the bonus";
}

// ---- the timers ----

TEST_F(SkillTest, AHitHoldsTheHeroThenItsTimerEndsTheCombo) {
  Attack();
  const float reset = Skill().timeReset;
  // Attack has already stepped one frame, so one frame's time is gone from the timer; the frame
  // count below starts at 1 for the same reason.
  EXPECT_NEAR(Skill().timeAttackCurrent, reset - kDt, kTolerance);
  int frames = 1;
  while (Skill().timeAttackCurrent > 0) {
    // The hero is held for the first kHoldSeconds of the timer and not for its whole length, so
    // the speed is checked in that part alone.
    if (Skill().timeAttackCurrent > reset - PlayerSkill::kHoldSeconds) {
      EXPECT_EQ(HeroVelocity().x, 0);
    }
    Step(1);
    ++frames;
    ASSERT_LT(frames, 600);
  }
  // The small subtraction absorbs float error: a quotient of 30.00001 must count as 30 frames and
  // not round up to 31.
  EXPECT_EQ(frames, static_cast<int>(std::ceil(reset / kDt - 1e-3f)));
  EXPECT_EQ(Skill().AttackCurrent, 0);
  EXPECT_EQ(Hub().playerMovement->gravityMulti, 1);
}

TEST_F(SkillTest, EachHitAndTheDashShowTheirPoseUntilTheirClipEnds) {
  for (int n : {1, 2, 3}) {
    SCOPED_TRACE(n);
    if (n > 1) WaitGap();
    Attack();
    // The pose is read one frame after the press was handled, when the animation has had time to
    // show it.
    Step(1);
    EXPECT_EQ(Pose(), "Player_1_Attack_" + std::to_string(n));
  }
  // The skill parameter returns to 0 when the last clip ends; the wait is capped at 60 frames.
  for (int i = 0; i < 60 && Parameter(P::kSkill) != 0; ++i) Step(1);
  EXPECT_EQ(Parameter(P::kSkill), 0) << "the clip's end hands the hero back";
  EXPECT_EQ(Hub().playerMovement->speedMulti, 1);
  Step(2);
  EXPECT_EQ(Pose(), "Player_1_Idle");
  Tap(1, "Dash");
  Step(2);
  EXPECT_EQ(Pose(), "Player_1_Dash");
}

TEST_F(SkillTest, LandingEndsAnAirComboOrACast) {
  // State 8 is planted with an empty timer while the hero stands on the ground, so no jump or cast
  // has to be played to see one grounded frame clear it.
  Skill().AttackCurrent = 8;
  Skill().timeAttackCurrent = 0;
  Step(1);
  EXPECT_EQ(Skill().AttackCurrent, 0);
}

TEST_F(SkillTest, TheDashButtonEmptiesOverTheCooldownAndIgnoresPressesMeanwhile) {
  UiImage& fill = *InputManager::Instance()->UICountdownDash;
  PlayerSkill& skill = Skill();
  Tap(1, "Dash");
  Step(1);
  EXPECT_FALSE(skill.allowDash);
  EXPECT_EQ(Parameter(P::kSkill), PlayerSkill::kDash);
  EXPECT_EQ(Hub().playerMovement->speedMulti, skill.speedDashMulti);
  EXPECT_TRUE(Sound("Audio_Dash").isPlaying());
  EXPECT_TRUE(Hub().playerEffect->GetParticle(PlayerEffect::kDash)->isPlaying()) << "the dash burst";
  // Taken after the dash's first frame, so the distance measured at the end leaves that frame out.
  const float startX = HeroAt().x;
  // A full button is 1, and the fill must drop strictly below the previous reading on every pass.
  float last = 1;
  int frames = 1;
  while (skill.timeEnableDashCurrent > 0) {
    EXPECT_NEAR(fill.fillAmount, skill.timeEnableDashCurrent / skill.timeEnableDash, kTolerance);
    EXPECT_LT(fill.fillAmount, last);
    last = fill.fillAmount;
    // The fifth frame presses again and steps by itself, then skips the rest of the pass. Had the
    // press restarted the cooldown, the time left would have jumped up instead of falling by one
    // frame.
    if (frames == 5) {
      const float left = skill.timeEnableDashCurrent;
      Tap(1, "Dash");
      Step(1);
      ++frames;
      EXPECT_NEAR(skill.timeEnableDashCurrent, left - kDt, kTolerance) << "a press while cooling is ignored";
      continue;
    }
    // Past the dash's own length the speed is back to normal although the cooldown still runs.
    if (frames > skill.timeDash * 60 + 1) {
      EXPECT_EQ(Hub().playerMovement->speedMulti, 1) << "the dash is over";
    }
    Step(1);
    ++frames;
    ASSERT_LT(frames, 600);
  }
  Step(1);
  EXPECT_EQ(fill.fillAmount, 0);
  EXPECT_TRUE(skill.allowDash);
  // Speed times multiplier times seconds is the full dash distance. Half of it is enough to pass,
  // and multiplying by the facing makes a dash to the left count as positive.
  const float reach = Hub().playerInfor->speed * skill.speedDashMulti * skill.timeDash;
  EXPECT_GT((HeroAt().x - startX) * Facing(), reach / 2) << "the dash carried the hero along its facing";
}

// ---- on a target ----

TEST_F(SkillTest, AHitBreaksTheCrateAheadAndItsObjectReturnsToThePool) {
  GameObject* crate = GameObject::Create("Crate");
  crate->tag = "Enemy";
  crate->layer = Layers::NameToLayer("Enemy");
  // Hit 1 places its object 1 ahead and 0.5 up. The crate, 0.6 wide and high around {1, 0.3},
  // spans 0 to 0.6 in height and so covers that point.
  crate->transform()->SetPosition(HeroAt() + Vector3{Facing(), 0.3f, 0});
  crate->AddComponent<Rigidbody2D>();
  crate->AddComponent<BoxCollider2D>()->SetSize({0.6f, 0.6f});
  crate->AddComponent<DamageReceiver>();
  // The Ref turns false once the crate is destroyed, which the raw pointer could not show.
  Ref<GameObject> held(crate);
  Attack();
  Step(5);
  EXPECT_FALSE(held) << "the crate broke";
  GameObject* first = Active(1);
  ASSERT_NE(first, nullptr);
  Ref<GameObject> firstHeld(first);
  Step(30);
  EXPECT_EQ(Active(1), nullptr) << "its clip hid the hit";
  Attack();
  EXPECT_EQ(Active(1), firstHeld.get()) << "the next hit 1 reuses it";
  // A pool size of 1 proves that no second object was made for the repeated hit.
  EXPECT_EQ(SkillManager::Instance()->objectsOld[1].allGameObject.size(), 1u);
}

}  // namespace
}  // namespace game::test
