// The hero's jumps in the _Sample stretch, driven by touches on the real
// jump and move buttons at a fixed clock: the take-off with a short and a
// long hold, in frames with and without a physics step; the refusals; one
// double jump until a landing, a wall slide or a ground jump arms it again;
// the wall jump, which leaves the hold and the double jump as they were; the
// air entry through rising, falling and the jump on the run; and the landing.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "engine/physics/BoxCollider2D.h"
#include "engine/scene/Layers.h"
#include "play/player/PlayerInfor.h"
#include "play/player/PlayerJump.h"
#include "play/player/DamageReceiverOfPlayer.h"
#include "tests/play/PlayTest.h"

namespace game::test {
namespace {

using namespace engine;
using P = PlayerAnimation;
using Phase = engine::TouchPhase;

constexpr float kDt = 1.0f / 60.0f;
constexpr float kSpeedTolerance = 1e-3f;
constexpr int kPatience = 600;  // frames to wait for a state that should come much sooner

class JumpTest : public PlayTest {
 protected:
  // Loads the stretch and waits until the hero stands at rest with control,
  // however long the scene's start keeps control away; then to a fixed phase
  // of the frames against the physics steps, so every flight is the same.
  void Start() {
    StartSample();
    PhaseForNextFrame(false);
  }
  template <typename Done>
  void StepUntil(Done done, const char* what) {
    for (int i = 0; i < kPatience && !done(); ++i) Step(1);
    ASSERT_TRUE(done()) << what;
  }

  static PlayerJump& Jump() { return *Hub().playerJump; }
  // The body's own height, not the blended pose an interpolated body shows between steps.
  static float BodyY() { return Hub().rigid->position().y; }
  static float Pull() { return std::sqrt(Hub().playerMovement->GravityDefault()) * kDt; }  // speed lost per frame
  static float GroundTakeOff() { return Jump().jumpMulti * Hub().playerInfor->JumpHeight(); }
  static float Boost() { return Jump().heightJumping * Jump().jumpMulti * kDt; }  // speed gained per boosted frame

  // Each finger has its own button: 0 moves, 1 and 2 jump.
  static void Press(int finger, const std::string& control) { Touch(finger, Phase::Began, ScreenPointOf(control)); }
  static void Lift(int finger, const std::string& control) { Touch(finger, Phase::Ended, ScreenPointOf(control)); }
  // Down, and up in the next frame: the shortest touch holds for one frame.
  static void Tap(int finger) {
    Press(finger, "Jump");
    Lift(finger, "Jump");
  }

  static void SetSkill(int value) { Hub().playerAnimation->SetParameterAnimator(P::kSkill, value); }
  // A ceiling just above the head: the foot probe mirrored above the body
  // reaches 0.02 above it.
  static void LowCeiling() {
    GameObject* ceiling = GameObject::Create("LowCeiling");
    ceiling->layer = Layers::NameToLayer("Ground");
    // Just above the head: the body's own box, the first on the hero.
    const float top = BodyY() + Hub().rigid->gameObject()->GetComponent<BoxCollider2D>()->size().y / 2;
    ceiling->transform()->SetPosition(Vector3{Hub().rigid->position().x, top + 0.015f + 0.1f, 0});
    ceiling->AddComponent<BoxCollider2D>()->SetSize({2, 0.2f});
  }

  // The engine's time not yet taken by a physics step.
  static double Unstepped() { return Time::time - Time::fixedTime; }
  // Steps until the next frame of 1/60 s will (or will not) run a physics step.
  void PhaseForNextFrame(bool physicsStep) {
    const double step = Time::fixedDeltaTime;
    for (int i = 0; i < 12; ++i) {
      double left = Unstepped();
      if (physicsStep ? left > step / 4 : left < step / 8) return;
      Step(1);
    }
    FAIL() << "no such frame phase: " << Unstepped() << " left at time " << Time::time;
  }
};

// ---- take-off and the hold boost ----

struct TakeOffCase {
  const char* what;
  int holdFrames;
};

const TakeOffCase kTakeOffs[] = {
    {"a tap boosts its own frame only", 1},
    {"letting go ends the boost early", 5},
    {"a long hold boosts for the frames that begin before the boost time is used", 40},
};

TEST_F(JumpTest, HoldingTheButtonBoostsTheRiseForAWhile) {
  for (const TakeOffCase& c : kTakeOffs) {
    Start();
    // Frames whose boost may run: those beginning with less than the boost time used.
    int boostable = 0;
    for (float used = 0; used < Jump().timeStopJumping; used += kDt) ++boostable;
    const int boosted = std::min(c.holdFrames, boostable);
    Press(1, "Jump");
    for (int n = 1; n <= 20; ++n) {
      if (n == c.holdFrames + 1) Lift(1, "Jump");
      Step(1);
      float want = GroundTakeOff() - n * Pull() + std::min(n, boosted) * Boost();
      ASSERT_NEAR(HeroVelocity().y, want, kSpeedTolerance) << c.what << ", frame " << n;
    }
    EXPECT_EQ(Jump().jumping, c.holdFrames > 20) << c.what;
    Lift(1, "Jump");
    Step(1);
  }
}

struct TakeOffFrameCase {
  const char* what;
  bool physicsStep;  // whether the frame of the press runs a physics step
};

const TakeOffFrameCase kTakeOffFrames[] = {
    {"without a physics step the probe still hits, yet the hero is rising", false},
    {"a physics step in the frame of the press does not eat the take-off", true},
};

TEST_F(JumpTest, TheTakeOffFrameKeepsTheRise) {
  for (const TakeOffFrameCase& c : kTakeOffFrames) {
    Start();
    PhaseForNextFrame(c.physicsStep);
    const double stepped = Time::fixedTime;
    const float y0 = BodyY();
    Tap(1);
    Step(1);
    ASSERT_EQ(Time::fixedTime != stepped, c.physicsStep) << c.what << ": the frame's phase";
    EXPECT_EQ(Hub().checkGround, !c.physicsStep) << c.what;
    EXPECT_EQ(Parameter(P::kAir), 1) << c.what;
    EXPECT_NEAR(HeroVelocity().y, GroundTakeOff() - Pull() + Boost(), kSpeedTolerance) << c.what;
    Step(10);
    EXPECT_GT(BodyY(), y0 + 1) << c.what;
    EXPECT_FALSE(Hub().checkGround) << c.what;
    EXPECT_EQ(Pose(), "Player_1_Jump") << c.what;
  }
}

// ---- refusals ----

struct RefusalCase {
  const char* what;
  std::function<void()> set;
  std::function<void()> undo;
};

TEST_F(JumpTest, PressesAreIgnoredWhileBusyPausedWithoutControlOrWedged) {
  const RefusalCase refusals[] = {
      {"during an attack", [] { SetSkill(1); }, [] { SetSkill(0); }},
      {"during a dash", [] { SetSkill(7); }, [] { SetSkill(0); }},
      {"during a cast", [] { SetSkill(8); }, [] { SetSkill(0); }},
      {"while hurt", [] { SetSkill(9); }, [] { SetSkill(0); }},
      {"while paused", [] { Time::timeScale = 0; }, [] { Time::timeScale = 1; }},
      {"in slow motion", [] { Time::timeScale = 0.5f; }, [] { Time::timeScale = 1; }},
      {"without control", [] { Hub().ActivePlayer(false, false); }, [] { Hub().ActivePlayer(true, false); }},
      {"wedged under a low ceiling", [] { LowCeiling(); }, [] { GameObject::Find("LowCeiling")->SetActive(false); }},
  };
  for (const RefusalCase& c : refusals) {
    Start();
    const float y0 = BodyY();
    c.set();
    Step(1);
    Tap(1);
    Step(10);
    EXPECT_NEAR(BodyY(), y0, 0.01f) << c.what;
    EXPECT_LE(HeroVelocity().y, 0) << c.what;
    EXPECT_FALSE(Jump().jumped) << c.what;
    EXPECT_NE(Parameter(P::kAir), 1) << c.what;
    // The same press once the cause is gone.
    c.undo();
    WaitUntilHeroRests();
    Tap(1);
    Step(10);
    EXPECT_GT(BodyY(), y0 + 1) << c.what << ": afterwards it jumps";
  }
}

// ---- the double jump and the landing ----

TEST_F(JumpTest, OneDoubleJumpUntilALandingArmsItAgain) {
  Start();
  EXPECT_FLOAT_EQ(Jump().velocityLimitY, -0.25f * std::sqrt(Hub().playerMovement->GravityDefault()));
  Tap(1);
  Step(10);
  EXPECT_TRUE(Jump().doubleJump) << "the ground jump arms it";

  // The second press: the double jump, without a boost.
  Tap(2);
  Step(1);
  EXPECT_NEAR(HeroVelocity().y, Jump().jumpMulti * Hub().playerInfor->DoubleJumpHeight() - Pull(), kSpeedTolerance);
  EXPECT_FALSE(Jump().doubleJump);
  EXPECT_FALSE(Jump().jumping);
  EXPECT_EQ(Parameter(P::kAir), 2);
  Step(1);
  EXPECT_EQ(Pose(), "Player_1_DoubleJump");

  // The third press does nothing.
  const float before = HeroVelocity().y;
  Tap(1);
  Step(1);
  EXPECT_NEAR(HeroVelocity().y, before - Pull(), kSpeedTolerance);
  EXPECT_EQ(Parameter(P::kAir), 2);

  // Falling: the fall pose from the first frame below the limit on.
  for (int i = 0; i < kPatience; ++i) {
    Step(1);
    if (Hub().checkGround) break;
    EXPECT_EQ(Parameter(P::kAir) == 3, HeroVelocity().y < Jump().velocityLimitY) << "v.y " << HeroVelocity().y;
  }
  ASSERT_TRUE(Hub().checkGround);
  EXPECT_TRUE(Jump().doubleJump) << "the landing arms it again";
  EXPECT_EQ(Parameter(P::kAir), 0);
  EXPECT_EQ(HeroVelocity(), (Vector2{0, 0}));
  Step(1);
  EXPECT_EQ(Pose(), "Player_1_Idle");
  EXPECT_TRUE(Frozen());
}

struct LandingCase {
  const char* what;
  bool running;
  bool controlOff;  // taken away in mid-air
  int constraints;  // the body's at the end of the landing frame
  bool blinking = false;  // in the invulnerability after a hit
};

const LandingCase kLandings[] = {
    {"landing without input stops the hero dead and holds it in place", false, false,
     RigidbodyConstraints2D::FreezeAll},
    {"landing on the run runs on", true, false, RigidbodyConstraints2D::FreezeRotation},
    // Only the landing acts here: the hub's frame does not run.
    {"landing without control still stops the hero and holds it sideways", false, true,
     RigidbodyConstraints2D::FreezePositionX | RigidbodyConstraints2D::FreezeRotation},
    {"landing while hurt is not held", false, true, RigidbodyConstraints2D::FreezeRotation, true},
};

TEST_F(JumpTest, TheLandingStopsOnlyAHeroWithoutInput) {
  for (const LandingCase& c : kLandings) {
    Start();
    TakeAwaySpikes();
    const float floorY = BodyY();
    if (c.running) Press(0, "MoveButtons/Right");
    Step(1);
    Tap(1);
    Step(5);
    EXPECT_EQ(Parameter(P::kAir), c.running ? 5 : 1) << c.what;
    Step(1);
    EXPECT_EQ(Pose(), c.running ? "Player_1_JumpMove" : "Player_1_Jump") << c.what;
    if (c.controlOff) Hub().ActivePlayer(false, false);
    if (c.blinking) Hub().damageReceiverOfPlayer->allowReceiveDamage = false;
    StepUntil([&] { return HeroVelocity().y <= 0 && std::abs(BodyY() - floorY) < 0.005f; },
              "never came down onto the floor it left");
    // The contact begins with the step after the one that brought the body down.
    Step(2);
    EXPECT_TRUE(Jump().doubleJump) << c.what;
    EXPECT_EQ(Parameter(P::kAir), 0) << c.what;
    EXPECT_NEAR(HeroVelocity().x, c.running ? Hub().playerMovement->Speed() : 0, 1e-4f) << c.what;
    EXPECT_EQ(HeroVelocity().y, 0) << c.what;
    EXPECT_EQ(Hub().rigid->constraints(), c.constraints) << c.what;
    if (!c.controlOff) {
      EXPECT_EQ(Pose(), c.running ? "Player_1_Run" : "Player_1_Idle") << c.what;
    }
    if (c.running) Lift(0, "MoveButtons/Right");
  }
}

// ---- the wall ----

class WallJumpTest : public JumpTest {
 protected:
  // Runs left off the platform onto the step below the wall's pit.
  void OnTheLowerStep() {
    Start();
    Press(0, "MoveButtons/Left");
    StepUntil([] { return Hub().checkGround && HeroAt().x < -6.3f; }, "never reached the lower step");
  }
};

TEST_F(WallJumpTest, TheWallSlideArmsTheDoubleJumpAgain) {
  OnTheLowerStep();
  Tap(1);
  Step(5);
  Tap(2);
  Step(1);
  ASSERT_FALSE(Jump().doubleJump) << "spent before the wall";
  ASSERT_FALSE(Hub().playerMovement->WallSliding());
  StepUntil([] { return Hub().playerMovement->WallSliding(); }, "never reached the wall");
  EXPECT_TRUE(Jump().doubleJump) << "the slide arms it";

  // Away from the wall, it is there to use.
  Lift(0, "MoveButtons/Left");
  Press(0, "MoveButtons/Right");
  StepUntil([] { return !Hub().playerMovement->WallSliding(); }, "never left the wall");
  ASSERT_FALSE(Hub().checkGround);
  Tap(1);
  Step(1);
  EXPECT_EQ(Parameter(P::kAir), 2);
  EXPECT_FALSE(Jump().doubleJump);
}

TEST_F(WallJumpTest, TheWallJumpLeavesTheHoldAndTheDoubleJump) {
  OnTheLowerStep();
  // A held ground jump into the wall: the boost is used up on the way.
  Press(1, "Jump");
  StepUntil([] { return Hub().playerMovement->WallSliding(); }, "never reached the wall");
  ASSERT_TRUE(Jump().jumping);
  ASSERT_GE(Jump().timeJump, Jump().timeStopJumping);
  const float usedBoost = Jump().timeJump;
  Step(20);
  ASSERT_TRUE(Hub().playerMovement->WallSliding());
  ASSERT_LT(HeroVelocity().y, 0) << "sliding down";

  // A second finger jumps off the wall.
  Press(2, "Jump");
  Step(1);
  EXPECT_NEAR(HeroVelocity().y, Jump().jumpWallSlide * Jump().jumpMulti - Pull(), kSpeedTolerance);
  EXPECT_TRUE(Jump().jumping) << "the hold is left as it was";
  EXPECT_FLOAT_EQ(Jump().timeJump, usedBoost) << "and no new boost starts";
  EXPECT_TRUE(Jump().doubleJump);
  EXPECT_EQ(Parameter(P::kAir), 1);
  Step(1);
  EXPECT_EQ(Pose(), "Player_1_Jump");
}

}  // namespace
}  // namespace game::test
