// The hero's dust and sounds in the _Sample stretch, driven by touches on
// the real move and jump buttons at a fixed clock: run dust and the run loop
// of the surface under the feet wait 0.1 s after any stop and switch at once
// on a new surface; one landing dust and sound per fall, none on a surface of
// no known kind; slow surfaces slow the run animation, and the run loop's
// pitch follows it; the jump sounds; the wall-slide dust; the effect volume.
#include <gtest/gtest.h>

#include <functional>

#include "core/services/AudioManager.h"
#include "engine/physics/LayerMask.h"
#include "play/player/PlayerAudio.h"
#include "play/player/PlayerEffect.h"
#include "tests/play/PlayTest.h"

namespace game::test {
namespace {

using namespace engine;
using P = PlayerAnimation;
using Phase = engine::TouchPhase;

constexpr int kGround = 0;  // the hub's surface kinds in _Sample
constexpr int kWood = 1;
constexpr int kStone = 2;
constexpr int kMud = 3;  // the slow one
constexpr int kPatience = 600;  // frames to wait for a state that should come much sooner
// Frames of 1/60 s inside the 0.1 s wait, and the frame by which the dust is up:
// the wait counts from the frame that saw the input.
constexpr int kQuietFrames = 6;
constexpr int kStartedBy = 8;

class PlayerEffectTest : public PlayTest {
 protected:
  static PlayerEffect& Effect() { return *Hub().playerEffect; }
  static PlayerAudio& Audio() { return *Hub().playerAudio; }
  static ParticleSystem& RunDust(int k) { return *Effect().particleSystemsMove[static_cast<size_t>(k)]; }
  static ParticleSystem& FallDust(int k) { return *Effect().particleSystemsFall[static_cast<size_t>(k)]; }
  static AudioSource& RunLoop(int k) { return *Audio().audioInforRuns[static_cast<size_t>(k)].audioSourceRun; }
  static AudioSource& FallSound(int k) { return *Audio().audioInforRuns[static_cast<size_t>(k)].audioSourceFall; }
  static AudioSource& ActionSound(size_t i) { return *Audio().audioInfors[i].audioSource; }

  // The run dust and the run loop emitting or sounding, by surface kind.
  static bool RunsOnly(int k) {
    for (int i = 0; i < static_cast<int>(Effect().particleSystemsMove.size()); ++i)
      if (RunDust(i).isEmitting() != (i == k) || RunLoop(i).isPlaying() != (i == k)) return false;
    return true;
  }
  static bool NoRun() { return RunsOnly(-1); }

  static void Press(int finger, const std::string& control) { Touch(finger, Phase::Began, ScreenPointOf(control)); }
  static void Lift(int finger, const std::string& control) { Touch(finger, Phase::Ended, ScreenPointOf(control)); }
  static void Tap(int finger) {
    Press(finger, "Jump");
    Lift(finger, "Jump");
  }

  template <typename Done>
  void StepUntil(Done done, const char* what) {
    for (int i = 0; i < kPatience && !done(); ++i) Step(1);
    ASSERT_TRUE(done()) << what;
  }
  // From the press, the dust of `k` stays down for 0.1 s and is up soon after.
  void ExpectRunStartsAfterTheWait(int k, const char* what) {
    for (int n = 1; n <= kQuietFrames; ++n) {
      Step(1);
      ASSERT_TRUE(NoRun()) << what << ": still waiting at frame " << n;
    }
    Step(kStartedBy - kQuietFrames);
    EXPECT_TRUE(RunsOnly(k)) << what << ": up by frame " << kStartedBy;
  }
  // A short walk left, so a run to the right has some plank before the ground.
  void StartOnTheWestOfThePlank() {
    StartSample();
    TakeAwaySpikes();
    Press(0, "MoveButtons/Left");
    Step(9);
    Lift(0, "MoveButtons/Left");
    WaitUntilHeroRests();
    ASSERT_EQ(Hub().layerIndex, kWood);
    ASSERT_LT(HeroAt().x, -4.6f);
  }
  // One ground jump from where the hero stands, to its landing.
  void JumpAndLand() {
    Tap(1);
    Step(1);
    EXPECT_TRUE(ActionSound(0).isPlaying()) << "the jump's whoosh";
    StepUntil([] { return Parameter(P::kAir) == 3; }, "never fell");
    StepUntil([] { return Hub().checkGround && Parameter(P::kAir) == 0; }, "never landed");
  }
};

TEST_F(PlayerEffectTest, RunDustWaitsAfterEveryStopAndSwitchesAtOnceOnANewSurface) {
  StartOnTheWestOfThePlank();
  EXPECT_TRUE(NoRun()) << "standing raises none";
  Press(0, "MoveButtons/Right");
  ExpectRunStartsAfterTheWait(kWood, "the first run on the plank");

  // Onto the earth: the frame that finds the new kind swaps dust and loop.
  StepUntil([] { return Hub().layerIndex == kGround; }, "never reached the earth");
  EXPECT_TRUE(RunsOnly(kGround)) << "switched in the frame of the new surface";
  EXPECT_EQ(Effect().indexOldLayer, kGround);

  // A stop, and the same wait again.
  Lift(0, "MoveButtons/Right");
  Step(2);
  EXPECT_TRUE(NoRun()) << "a stop ends dust and loop";
  Press(0, "MoveButtons/Right");
  ExpectRunStartsAfterTheWait(kGround, "after a stop");

  // An attack under way stops them too, with the button still held.
  Hub().playerAnimation->SetParameterAnimator(P::kSkill, 1);
  Step(1);
  EXPECT_TRUE(NoRun()) << "an attack ends dust and loop";
  Hub().playerAnimation->SetParameterAnimator(P::kSkill, 0);
  ExpectRunStartsAfterTheWait(kGround, "after the attack");

  // Control taken away stops everything at once.
  Hub().ActivePlayer(false, false);
  EXPECT_TRUE(NoRun()) << "without control";
  Lift(0, "MoveButtons/Right");
}

TEST_F(PlayerEffectTest, OneLandingDustAndSoundPerFallAndNoneOnAnUnknownSurface) {
  StartSample();
  TakeAwaySpikes();
  ASSERT_EQ(Hub().layerIndex, kWood);
  // The plank's mask matches nothing for now: a surface of no known kind.
  const LayerMask plank = Hub().layerMasks[kWood];
  Hub().layerMasks[kWood] = LayerMask{};
  JumpAndLand();
  for (int k : {kGround, kWood, kStone}) {
    EXPECT_FALSE(FallDust(k).isPlaying()) << "no dust on an unknown surface, kind " << k;
    EXPECT_FALSE(FallSound(k).isPlaying()) << "and no sound, kind " << k;
  }

  // Known again: the next fall raises the plank's dust, left where it was made.
  Hub().layerMasks[kWood] = plank;
  WaitUntilHeroRests();
  JumpAndLand();
  EXPECT_TRUE(FallDust(kWood).isPlaying());
  EXPECT_TRUE(FallSound(kWood).isPlaying());
  EXPECT_FALSE(FallDust(kGround).isPlaying());
  EXPECT_FALSE(FallDust(kStone).isPlaying());
  EXPECT_EQ(FallDust(kWood).simulationSpace, ParticleSimulationSpace::World) << "on the ground the dust stays behind";

  // Once per fall: standing on, nothing raises it again.
  FallDust(kWood).Stop(true, ParticleStopBehavior::StopEmittingAndClear);
  FallSound(kWood).Stop();
  Step(60);
  EXPECT_FALSE(FallDust(kWood).isPlaying());
  EXPECT_FALSE(FallSound(kWood).isPlaying());

  // Feet on the plank while the falling pose holds for several frames (no
  // landing contact reset it): the dust comes in the first of them only.
  for (int n = 0; n < 5; ++n) {
    Hub().playerAnimation->SetParameterAnimator(P::kAir, 3);
    Step(1);
    EXPECT_EQ(FallDust(kWood).isPlaying(), n == 0) << "frame " << n << " of the falling pose";
    FallDust(kWood).Stop(true, ParticleStopBehavior::StopEmittingAndClear);
  }
}

TEST_F(PlayerEffectTest, TheDoubleJumpHasItsOwnSound) {
  StartSample();
  TakeAwaySpikes();
  Tap(1);
  Step(10);
  ASSERT_EQ(Audio().audioInfors[1].typeResourcesAudio, TypeResourcesAudio::DoubleJump);
  EXPECT_FALSE(ActionSound(1).isPlaying());
  Tap(2);
  Step(1);
  EXPECT_TRUE(ActionSound(1).isPlaying());
}

struct SlowCase {
  const char* what;
  Vector2 limitIndexSlow;
  float plank, earth;  // the run animation's speed on each
};

const SlowCase kSlowCases[] = {
    {"the plank alone: both bounds included", {1, 1}, 0.7f, 1},
    {"earth to plank", {0, 1}, 0.7f, 0.7f},
    {"only kinds beyond these", {2, 3}, 1, 1},
};

TEST_F(PlayerEffectTest, SlowSurfacesSlowTheRunAndTheRunLoopsPitchFollows) {
  for (const SlowCase& c : kSlowCases) {
    StartOnTheWestOfThePlank();
    Effect().checkEffectMoveSlow = true;
    Effect().limitIndexSlow = c.limitIndexSlow;
    Effect().speedSlow = 0.7f;
    // A pitch of its own at the normal speed, authored on the source too.
    Audio().audioInforRuns[kWood].speed = 1.2f;
    RunLoop(kWood).pitch = 1.2f;
    Press(0, "MoveButtons/Right");
    Step(kStartedBy);
    ASSERT_EQ(Hub().layerIndex, kWood) << c.what;
    EXPECT_FLOAT_EQ(Hub().playerAnimation->animator->speed(), c.plank) << c.what;
    EXPECT_FLOAT_EQ(RunLoop(kWood).pitch, 1.2f * c.plank) << c.what;
    StepUntil([] { return Hub().layerIndex == kGround; }, "never reached the earth");
    Step(1);
    EXPECT_FLOAT_EQ(Hub().playerAnimation->animator->speed(), c.earth) << c.what;
    EXPECT_FLOAT_EQ(RunLoop(kGround).pitch, c.earth) << c.what;
    // Standing, the animation and the loops are back at the normal speed.
    Lift(0, "MoveButtons/Right");
    Step(2);
    EXPECT_FLOAT_EQ(RunLoop(kWood).pitch, 1.2f) << c.what;
  }
}

// As authored: the mud at the hill's foot is the slow surface, with its own dust and loop.
TEST_F(PlayerEffectTest, TheMudAtTheHillsFootSlowsTheRunAndRaisesItsOwnDust) {
  StartSample();
  TakeAwaySpikes();
  ASSERT_EQ(Effect().limitIndexSlow, (Vector2{kMud, kMud}));
  Press(0, "MoveButtons/Right");
  StepUntil([] { return Hub().layerIndex == kGround && HeroAt().x > 5; }, "never ran down the hill");
  EXPECT_FLOAT_EQ(Hub().playerAnimation->animator->speed(), 1) << "the earth is not slow";
  StepUntil([] { return Hub().layerIndex == kMud; }, "never reached the mud");
  // Off the slope's foot the feet may miss the ground for a frame; then the usual wait.
  Step(kStartedBy);
  ASSERT_EQ(Hub().layerIndex, kMud);
  EXPECT_TRUE(RunsOnly(kMud));
  EXPECT_FLOAT_EQ(Hub().playerAnimation->animator->speed(), Effect().speedSlow);
  Lift(0, "MoveButtons/Right");
}

TEST_F(PlayerEffectTest, TheWallSlideRaisesItsDustWhileItLasts) {
  StartSample();
  TakeAwaySpikes();
  ParticleSystem& dust = *Effect().GetParticle(PlayerEffect::kWallSlide);
  Press(0, "MoveButtons/Left");
  StepUntil([] { return Hub().checkGround && HeroAt().x < -6.3f; }, "never reached the lower step");
  Tap(1);
  StepUntil([] { return Hub().playerMovement->WallSliding() && Parameter(P::kAir) == P::kWallSlide; },
            "never slid down the wall");
  EXPECT_TRUE(dust.isEmitting());
  Lift(0, "MoveButtons/Left");
  Press(0, "MoveButtons/Right");
  StepUntil([] { return !Hub().playerMovement->WallSliding(); }, "never left the wall");
  EXPECT_FALSE(dust.isEmitting());
}

TEST_F(PlayerEffectTest, TheEffectVolumeScalesEveryHeroSoundUntilTheHeroIsGone) {
  StartSample();
  TakeAwaySpikes();
  AudioManager& sound = *AudioManager::Instance();
  sound.SetVolumeEffect(0.5f);
  for (const PlayerAudio::AudioInfor& info : Audio().audioInfors)
    EXPECT_FLOAT_EQ(info.audioSource->volume, info.volumeDefault * 0.5f);
  for (const PlayerAudio::AudioInforRun& run : Audio().audioInforRuns) {
    EXPECT_FLOAT_EQ(run.audioSourceRun->volume, run.volumeDefault * 0.5f);
    EXPECT_FLOAT_EQ(run.audioSourceFall->volume, run.volumeDefault * 0.5f);
  }
  // Gone, the hero's bank leaves the listeners; a later change reaches no dead source.
  const size_t listeners = sound.action.Count();
  Destroy(GameObject::Find("Player"));
  Step(1);
  EXPECT_EQ(sound.action.Count(), listeners - 1);
  sound.SetVolumeEffect(0.8f);
}

}  // namespace
}  // namespace game::test
