#include <gtest/gtest.h>

#include "engine/render/SpriteRenderer.h"
#include "engine/runtime/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "tests/support/EngineTest.h"

namespace engine::test {
namespace {

class TweenTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    LoadSceneJson(R"({"objects": [{"id": 1, "name": "Target"}]})");
    target = GameObject::Find("Target");
  }
  GameObject* target = nullptr;
};

// The standard equations at a quarter, half and three quarters of the way.
struct EaseCase {
  Ease ease;
  float quarter, half, threeQuarters;
};

TEST_F(TweenTest, ScaleFollowsItsEasingAndLandsOnTheTarget) {
  const EaseCase cases[] = {
      {Ease::Linear, 0.25f, 0.5f, 0.75f},
      {Ease::OutBack, 0.817410f, 1.087698f, 1.064137f},  // overshoots, then settles
      {Ease::OutBounce, 0.472656f, 0.765625f, 0.972656f},
  };
  for (const EaseCase& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.ease));
    target->transform()->SetLocalScale({1, 1, 1});
    int completed = 0;
    Tween::ScaleTo(target->transform(), 3, 1.0f).SetEase(c.ease).OnComplete(target, [&] { ++completed; });
    // 1 + 2 * eased fraction, sampled after 15, 30 and 45 frames of 1/60 s.
    const float expected[] = {c.quarter, c.half, c.threeQuarters};
    for (float e : expected) {
      Step(15);
      EXPECT_NEAR(target->transform()->localScale().x, 1 + 2 * e, 1e-3f);
      EXPECT_EQ(completed, 0);
    }
    Step(16);
    EXPECT_EQ(target->transform()->localScale(), (Vector3{3, 3, 3}));
    EXPECT_EQ(completed, 1);
    Step(5);
    EXPECT_EQ(completed, 1);
  }
}

TEST_F(TweenTest, BackAndForthLoopsCountPassesAndCompleteOnce) {
  auto* sprite = target->AddComponent<SpriteRenderer>();
  int completed = 0;
  // Four passes of 0.25 s: red, white, red, white; done after one second.
  auto blink =
      Tween::ColorTo(sprite, Color::red(), 0.25f).SetLoops(4, LoopType::Yoyo).OnComplete(target, [&] { ++completed; });
  Step(15);
  EXPECT_NEAR(sprite->color.g, 0.0f, 1e-3f);
  Step(8);  // back towards white
  EXPECT_GT(sprite->color.g, 0.4f);
  Step(7);
  EXPECT_NEAR(sprite->color.g, 1.0f, 1e-3f);
  Step(15);
  EXPECT_NEAR(sprite->color.g, 0.0f, 1e-3f);
  EXPECT_TRUE(blink.IsPlaying());
  EXPECT_EQ(completed, 0);
  Step(16);
  EXPECT_EQ(sprite->color, Color::white());
  EXPECT_EQ(completed, 1);
  EXPECT_FALSE(blink.IsPlaying());

  // An odd count ends at the far end.
  Tween::ColorTo(sprite, Color::red(), 0.1f).SetLoops(3, LoopType::Yoyo);
  Step(20);
  EXPECT_EQ(sprite->color, Color::red());
}

TEST_F(TweenTest, StopAllEndsEveryTweenWithoutItsCallback) {
  auto* image = target->AddComponent<UiImage>();
  int completed = 0;
  Tween::ColorTo(image, Color::black(), 1.0f).OnComplete(target, [&] { ++completed; });
  Tween::ScaleTo(target->transform(), 2, 1.0f).SetLoops(-1, LoopType::Yoyo).OnComplete(target, [&] { ++completed; });
  Step(30);
  Color midway = image->color;
  Vector3 scale = target->transform()->localScale();
  EXPECT_NEAR(midway.r, 0.5f, 0.02f);

  Tween::StopAll();
  Step(120);
  EXPECT_EQ(completed, 0);
  EXPECT_EQ(image->color, midway);
  EXPECT_EQ(target->transform()->localScale(), scale);
}

TEST_F(TweenTest, ATweenWhoseTargetIsDestroyedEndsQuietly) {
  auto* image = target->AddComponent<UiImage>();
  auto* label = GameObject::Create("Label")->AddComponent<Text>();
  auto* icon = GameObject::Create("Icon");
  int completed = 0;
  auto fade = Tween::ColorTo(image, Color::clear(), 0.5f).OnComplete(target, [&] { ++completed; });
  auto tint = Tween::ColorTo(label, Color::red(), 0.5f).OnComplete(label, [&] { ++completed; });
  auto grow = Tween::ScaleTo(icon->transform(), 2, 0.5f).OnComplete(icon, [&] { ++completed; });
  // The label's object stays; its own scale tween runs on.
  bool labelGrown = false;
  Tween::ScaleTo(label->transform(), 2, 0.5f).OnComplete(label->gameObject(), [&] { labelGrown = true; });
  Step(5);
  EXPECT_LT(label->color.g, 1.0f);
  LogCapture log;
  Destroy(target);
  Destroy(label);
  Destroy(icon);
  Step(60);
  EXPECT_EQ(completed, 0);
  EXPECT_FALSE(fade.IsPlaying());
  EXPECT_FALSE(tint.IsPlaying());
  EXPECT_FALSE(grow.IsPlaying());
  EXPECT_TRUE(labelGrown);
  EXPECT_EQ(log.Count(LogLevel::Warning) + log.Count(LogLevel::Error), 0);
}

// A completion callback belongs to its owner: a panel's tween runs on after
// the button that asked for it is destroyed, and drops the button's callback.
TEST_F(TweenTest, ACompletionWhoseOwnerIsDestroyedIsDropped) {
  auto* button = GameObject::Create("Close")->AddComponent<Button>();
  bool called = false;
  auto grow = Tween::ScaleTo(target->transform(), 2, 0.5f).OnComplete(button, [&called, button] {
    button->interactable = false;  // would write into a destroyed button
    called = true;
  });
  Step(5);
  Destroy(button->gameObject());
  Step(60);
  EXPECT_FALSE(grow.IsPlaying());
  EXPECT_EQ(target->transform()->localScale(), (Vector3{2, 2, 2}));
  EXPECT_FALSE(called);

  LogCapture log;
  Tween::ScaleTo(target->transform(), 1, 0.1f).OnComplete(nullptr, [&called] { called = true; });
  Step(10);
  EXPECT_FALSE(called);
  EXPECT_EQ(target->transform()->localScale(), (Vector3{1, 1, 1}));
  EXPECT_TRUE(log.Contains("TweenHandle::OnComplete: no owner"));
}

TEST_F(TweenTest, ACompletionCallbackCanStartTheNextTween) {
  // The press effect of a button: up to 1.2, then back to 1 with the same easing.
  Transform* t = target->transform();
  bool back = false;
  Tween::ScaleTo(t, 1.2f, 0.1f).SetEase(Ease::OutBack).OnComplete(target, [&] {
    Tween::ScaleTo(t, 1.0f, 0.1f).SetEase(Ease::OutBack).OnComplete(target, [&] { back = true; });
  });
  Step(6);  // 0.1 s
  EXPECT_NEAR(t->localScale().x, 1.2f, 1e-4f);
  EXPECT_FALSE(back);
  Step(6);  // the second tween starts with the next frame
  EXPECT_TRUE(back);
  EXPECT_NEAR(t->localScale().x, 1.0f, 1e-4f);
}

TEST_F(TweenTest, GameTimeTweensHoldAtTimeScaleZeroUnlessToldOtherwise) {
  auto* a = GameObject::Create("A");
  auto* b = GameObject::Create("B");
  Tween::ScaleTo(a->transform(), 2, 0.5f);
  Tween::ScaleTo(b->transform(), 2, 0.5f).SetIgnoreTimeScale(true);
  Time::timeScale = 0;
  Step(60);
  Time::timeScale = 1;
  EXPECT_EQ(a->transform()->localScale(), Vector3::one());
  EXPECT_EQ(b->transform()->localScale(), (Vector3{2, 2, 2}));
}

}  // namespace
}  // namespace engine::test
