// The hero driven by touches on the real controls of the interface canvas in
// the _Sample stretch: the two move buttons and the joystick at two screen
// sizes, several fingers at once, the game held at time scale 0, control
// taken away in mid-air, the floor going away under a frozen hero, and the
// push away from a wall.
#include <gtest/gtest.h>

#include "core/services/SafeArea.h"
#include "play/input/InputManager.h"
#include "tests/play/PlayTest.h"

namespace game::test {
namespace {

using namespace engine;
using P = PlayerAnimation;
using Phase = engine::TouchPhase;

class TouchTest : public PlayTest {
 protected:
  void Start() { StartSample(); }
  static InputManager& Input() { return *InputManager::Instance(); }
  // Holds a finger on a control for `frames` frames (then lifts it unless told not to).
  void Hold(int finger, const std::string& control, int frames, bool lift = true) {
    const Vector2 at = ScreenPointOf(control);
    Touch(finger, Phase::Began, at);
    Step(frames);
    if (lift) {
      Touch(finger, Phase::Ended, at);
      Step(1);
    }
  }
  // Runs the hero left into the pit, where it slides down the wall on its left.
  void SlideDownTheLeftWall() {
    const Vector2 at = ScreenPointOf("MoveButtons/Left");
    Touch(0, Phase::Began, at);
    for (int i = 0; i < 300 && !Hub().playerMovement->WallSliding(); ++i) Step(1);
    ASSERT_TRUE(Hub().playerMovement->WallSliding());
  }
};

TEST_F(TouchTest, TheMoveButtonsRunTheHeroAndShowWhichIsHeld) {
  Start();
  TakeAwaySpikes();
  const float x0 = HeroAt().x;
  Hold(0, "MoveButtons/Right", 30, false);
  EXPECT_GT(HeroAt().x, x0 + 2);
  EXPECT_EQ(Facing(), 1);
  EXPECT_EQ(Parameter(P::kMove), 1);
  EXPECT_FLOAT_EQ(Control("MoveButtons/Right").transform()->localScale().x, PlayerMovement::scale);
  EXPECT_FLOAT_EQ(Control("MoveButtons/Left").transform()->localScale().x, 1);
  Touch(0, Phase::Ended, ScreenPointOf("MoveButtons/Right"));
  Step(2);
  EXPECT_EQ(Parameter(P::kMove), 0);
  EXPECT_FLOAT_EQ(Control("MoveButtons/Right").transform()->localScale().x, 1);

  // A press exactly on the divide moves left.
  Touch(0, Phase::Began, ScreenPointOf("MoveButtons/Center"));
  Step(5);
  EXPECT_TRUE(Input().moveLeftMobile);
  EXPECT_FALSE(Input().moveRightMobile);
  EXPECT_EQ(Facing(), -1);
}

TEST_F(TouchTest, HeldAtTimeScaleZeroTheHeroStandsStill) {
  Start();
  Time::timeScale = 0;
  const Vector3 at = HeroAt();
  Hold(0, "MoveButtons/Right", 30, false);
  EXPECT_EQ(HeroAt(), at);
  EXPECT_EQ(Parameter(P::kMove), 0);
  Time::timeScale = 1;
  Step(20);
  EXPECT_GT(HeroAt().x, at.x) << "let go of the game, the held button runs again";
}

struct Screen {
  int width, height;
};

// The same controls on a screen of the parameter's size.
class ScreenTest : public TouchTest, public ::testing::WithParamInterface<Screen> {
 protected:
  void SetUp() override {
    options.width = GetParam().width;
    options.height = GetParam().height;
    TouchTest::SetUp();
  }
};

TEST_P(ScreenTest, EachFingerKeepsItsControl) {
  Start();
  const float x0 = HeroAt().x;
  Touch(0, Phase::Began, ScreenPointOf("MoveButtons/Right"));
  Step(5);
  // A second finger on jump and off again: a jump on the run.
  Hold(1, "Jump", 5);
  EXPECT_FALSE(Hub().checkGround) << "the second finger jumped";
  Step(10);
  EXPECT_TRUE(Input().moveRightMobile) << "the first finger still holds the move";
  EXPECT_GT(HeroAt().x, x0 + 1);
  Touch(0, Phase::Ended, ScreenPointOf("MoveButtons/Right"));
  Step(1);
  EXPECT_FALSE(Input().moveRightMobile);
}

class JoystickTest : public ScreenTest {
 protected:
  void ShowJoystick() {
    // The scene's choice of scheme: the joystick instead of the two buttons.
    Control("MoveButtons").gameObject()->SetActive(false);
    Control("JoystickArea").gameObject()->SetActive(true);
    Step(1);
  }
};

TEST_P(JoystickTest, TheKnobStaysOnItsCircleAndSteersTheHero) {
  Start();
  ShowJoystick();
  const float s = SafeArea::Instance()->ScaleSafeArea() * SafeArea::Instance()->ScaleCanvas();
  const Vector2 rest = ScreenPointOf("JoystickArea/JoyStick");
  const Vector2 press = rest + Vector2{20, 10} * s;
  Touch(0, Phase::Began, press);
  Step(1);
  EXPECT_NEAR(ScreenPointOf("JoystickArea/JoyStick").x, press.x, 0.5f) << "the base comes to the finger";
  EXPECT_FALSE(Input().moveLeftMobile || Input().moveRightMobile);

  // Dragged far to the right: the knob stays on the circle of 60 x s in the finger's direction.
  const Vector2 far = press + Vector2{300, 400} * s;
  Touch(0, Phase::Moved, far);
  Step(1);
  const Vector2 knob = ScreenPointOf("JoystickArea/JoyStick/Stick") - ScreenPointOf("JoystickArea/JoyStick");
  EXPECT_NEAR(knob.Magnitude(), InputManager::radiusSticks * s, 0.5f);
  EXPECT_NEAR(knob.x / knob.Magnitude(), 0.6f, 0.01f);
  EXPECT_TRUE(Input().moveRightMobile);
  const float x0 = HeroAt().x;
  Step(20);
  EXPECT_GT(HeroAt().x, x0 + 1);

  // Straight above the base moves left; a drag to the left too.
  Touch(0, Phase::Moved, press + Vector2{0, 30} * s);
  Step(1);
  EXPECT_TRUE(Input().moveLeftMobile);
  Touch(0, Phase::Moved, press + Vector2{-100, 0} * s);
  Step(20);
  EXPECT_EQ(Facing(), -1);

  // Let go: base and knob go back to rest, and the hero stops.
  Touch(0, Phase::Ended, press + Vector2{-100, 0} * s);
  Step(2);
  EXPECT_FALSE(Input().moveLeftMobile || Input().moveRightMobile);
  EXPECT_NEAR(ScreenPointOf("JoystickArea/JoyStick").x, rest.x, 0.5f);
  EXPECT_NEAR(ScreenPointOf("JoystickArea/JoyStick/Stick").y, rest.y, 0.5f);
  EXPECT_EQ(Parameter(P::kMove), 0);
}

INSTANTIATE_TEST_SUITE_P(Screens, ScreenTest, ::testing::Values(Screen{1280, 720}, Screen{2560, 1440}),
                         [](const auto& info) {
                           return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });
INSTANTIATE_TEST_SUITE_P(Screens, JoystickTest, ::testing::Values(Screen{1280, 720}, Screen{2560, 1440}),
                         [](const auto& info) {
                           return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

TEST_F(TouchTest, ControlTakenAwayInMidAirTheHeroStillLandsAtRest) {
  Start();
  // Run left off the platform's end and take control away in the fall.
  Touch(0, Phase::Began, ScreenPointOf("MoveButtons/Left"));
  for (int i = 0; i < 200 && Hub().checkGround; ++i) Step(1);
  ASSERT_FALSE(Hub().checkGround);
  Hub().ActivePlayer(false, false);
  EXPECT_FALSE(Hub().enabled());
  EXPECT_EQ(Parameter(P::kMove), 0);
  const float airborneAt = HeroAt().y;
  Step(90);
  EXPECT_LT(HeroAt().y, airborneAt - 0.3f) << "it fell";
  EXPECT_TRUE(Hub().IsGround());
  EXPECT_EQ(HeroVelocity(), (Vector2{0, 0}));
  for (int i = 0; i < 3; ++i) EXPECT_EQ(Hub().playerAnimation->animator->GetInteger(Hub().playerAnimation->nameParameterAnimator[i]), 0);
  const Vector3 landed = HeroAt();
  Step(30);
  EXPECT_EQ(HeroAt(), landed) << "held left without control";

  // Back in control, the hero starts from rest and the held finger runs it again.
  Hub().ActivePlayer(true, false);
  EXPECT_EQ(HeroVelocity(), (Vector2{0, 0}));
  Touch(0, Phase::Ended, ScreenPointOf("MoveButtons/Left"));
  Step(1);
  Hold(0, "MoveButtons/Right", 20, false);
  EXPECT_GT(HeroAt().x, landed.x);
}

TEST_F(TouchTest, AFrozenHeroWhoseFloorGoesAwayFalls) {
  Start();
  ASSERT_TRUE(Frozen()) << "standing idle on the platform";
  const float y0 = HeroAt().y;
  GameObject::Find("Level")->transform()->Find("Platform")->gameObject()->SetActive(false);
  Step(30);
  EXPECT_LT(HeroAt().y, y0 - 0.5f);
  EXPECT_FALSE(Frozen());
}

TEST_F(TouchTest, InAWallSlideOnlyAPushAwayFromTheWallMoves) {
  Start();
  SlideDownTheLeftWall();
  EXPECT_EQ(Parameter(P::kAir), P::kWallSlide);
  EXPECT_NEAR(HeroVelocity().x, 0, 1e-5f) << "pushing into the wall does nothing";
  Touch(0, Phase::Ended, ScreenPointOf("MoveButtons/Left"));
  const float x0 = HeroAt().x;
  Touch(1, Phase::Began, ScreenPointOf("MoveButtons/Right"));
  Step(1);
  // Away from the wall: the movement's rise, which the jump's step of the
  // same frame turns into a moving jump.
  EXPECT_EQ(Parameter(P::kAir), 5) << "away from the wall";
  Step(5);
  EXPECT_GT(HeroAt().x, x0);
}

}  // namespace
}  // namespace game::test
