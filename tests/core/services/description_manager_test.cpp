// Toasts: one per asset entry of the kind, each from the centre; each lives
// in steps of 0.02 s of real time, also at time scale 0, rising by its speed
// with its alpha from the curve, and destroys itself once the elapsed time
// has reached its lifetime. Also the game's own toast texts and template.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/services/DescriptionExist.h"
#include "core/services/DescriptionManager.h"
#include "engine/locale/LocalizationSettings.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Time.h"
#include "engine/ui/RectTransform.h"
#include "tests/core/services/ServicesTest.h"

namespace game::test {
namespace {

using namespace engine;
using Kind = TypeResourcesDescription;

// The fixture toast lives 1 s, rises 100 units a second and fades linearly
// from 1 to 0; Bought is kind 10, Full and FullAgain both kind 30.
const char* const kScene = R"({"objects":[
  {"id":1,"name":"Canvas","components":[{"type":"RectTransform"},{"type":"Canvas"}],"children":[
    {"id":2,"name":"Toasts","components":[{"type":"RectTransform","anchoredPosition":[0,-50]},
      {"type":"DescriptionManager","sODescriptionManager":"Toasts","text":"Toast"}]}]}]})";

// One toast's state after a frame.
struct Sample {
  float y;
  float alpha;
  float timeCurrent;
};

class DescriptionManagerTest : public ServicesTest {
 protected:
  void SetUp() override {
    ServicesTest::SetUp();
    Application::SetContentDirectory(FixturePath("toasts"));
    LoadSceneJson(kScene, "Level");
    toasts = DescriptionManager::Instance();
    ASSERT_NE(toasts, nullptr);
  }
  std::vector<GameObject*> Live() const {
    std::vector<GameObject*> out;
    for (Transform* c : toasts->transform()->children())
      if (!c->gameObject()->destroyRequested()) out.push_back(c->gameObject());
    return out;
  }
  static Sample Read(GameObject* toast) {
    return {toast->GetComponent<RectTransform>()->anchoredPosition().y, toast->GetComponent<Text>()->color.a,
            toast->GetComponent<DescriptionExist>()->timeCurrent};
  }
  // Steps frames of `dt` until the single toast is gone, sampling it after
  // each frame in which it moved.
  std::vector<Sample> LifeOfOneToast(float dt) {
    std::vector<Sample> steps;
    for (int frame = 0; frame < 1000; ++frame) {
      Step(1, dt);
      std::vector<GameObject*> live = Live();
      if (live.empty()) break;
      Sample s = Read(live[0]);
      if (steps.empty() || s.y != steps.back().y) steps.push_back(s);
    }
    return steps;
  }

  DescriptionManager* toasts = nullptr;
};

TEST_F(DescriptionManagerTest, OneToastPerEntryOfTheKindBothAtTheCentre) {
  toasts->SpawnDescription(Kind::FullHP);
  std::vector<GameObject*> live = Live();
  ASSERT_EQ(live.size(), 2u);
  EXPECT_EQ(live[0]->GetComponent<Text>()->text, "Full");
  EXPECT_EQ(live[1]->GetComponent<Text>()->text, "Full again");
  Step(1);
  for (GameObject* toast : live) {
    EXPECT_TRUE(toast->activeSelf()) << "shown";
    EXPECT_FLOAT_EQ(Read(toast).y, 0.02f * 100) << "one step up from the centre";
  }
}

TEST_F(DescriptionManagerTest, AKindWithoutAnEntryShowsNothing) {
  LogCapture log;
  toasts->SpawnDescription(Kind::KeyExist);
  toasts->SpawnDescription(Kind::NoDescription);
  EXPECT_TRUE(Live().empty());
  EXPECT_TRUE(log.Lines().empty());
}

TEST_F(DescriptionManagerTest, TheTextIsInTheSelectedLanguage) {
  LocalizationSettings::SetSelectedLocale("fr");
  toasts->SpawnDescription(Kind::SuccessDescription);
  ASSERT_EQ(Live().size(), 1u);
  EXPECT_EQ(Live()[0]->GetComponent<Text>()->text, "Acheté");
}

TEST_F(DescriptionManagerTest, AOneSecondToastTakes51StepsRisingAndFadingByTheCurve) {
  toasts->SpawnDescription(Kind::SuccessDescription);
  std::vector<Sample> steps = LifeOfOneToast(1.0f / 60);
  // Fifty additions of 0.02 leave the float just below 1, so a 51st step runs.
  ASSERT_EQ(steps.size(), 51u);
  EXPECT_LT(steps[49].timeCurrent, 1.0f);
  EXPECT_GE(steps[50].timeCurrent, 1.0f);
  for (std::size_t i = 0; i < steps.size(); ++i) {
    SCOPED_TRACE("step " + std::to_string(i + 1));
    EXPECT_NEAR(steps[i].y, 2.0f * static_cast<float>(i + 1), 1e-3f);
    EXPECT_NEAR(steps[i].alpha, std::max(0.0f, 1 - steps[i].timeCurrent), 1e-5f) << "the curve at the elapsed time";
  }
  EXPECT_EQ(steps.back().alpha, 0) << "the curve ends at 0: gone before it is destroyed";
}

TEST_F(DescriptionManagerTest, ToastsRunInRealTimeAtTimeScale0) {
  Time::timeScale = 0;
  toasts->SpawnDescription(Kind::SuccessDescription);
  std::vector<Sample> steps = LifeOfOneToast(1.0f / 60);
  EXPECT_EQ(steps.size(), 51u);
  EXPECT_TRUE(Live().empty()) << "destroyed while the game stands still";
  Time::timeScale = 1;
}

TEST_F(DescriptionManagerTest, StepsFollowRealTimeNotFrames) {
  toasts->SpawnDescription(Kind::SuccessDescription);
  Step(1, 0.02f);  // starts and takes its first step
  Step(5, 0.01f);  // half a step per frame
  ASSERT_EQ(Live().size(), 1u);
  EXPECT_NEAR(Read(Live()[0]).timeCurrent, 0.02f * 3, 1e-6f);
}

TEST_F(DescriptionManagerTest, ALaterToastStartsLowerThanAnEarlierOne) {
  toasts->SpawnDescription(Kind::SuccessDescription);
  Step(10);
  toasts->SpawnDescription(Kind::SuccessDescription);
  Step(1);
  std::vector<GameObject*> live = Live();
  ASSERT_EQ(live.size(), 2u);
  EXPECT_GT(Read(live[0]).y, Read(live[1]).y);
}

// ---- the game's own toasts ----

class GameToastsTest : public ServicesTest {};

TEST_F(GameToastsTest, EveryKindTheGameRaisesHasOneTextInEveryLanguage) {
  const auto* asset = Assets::Load<SODescriptionManager>("SODescriptionManager");
  ASSERT_NE(asset, nullptr);
  for (Kind kind : {Kind::SuccessDescription, Kind::FullHP, Kind::FullMana, Kind::NotEnoughGold, Kind::Success}) {
    SCOPED_TRACE(static_cast<int>(kind));
    int entries = 0;
    for (const SODescriptionInfor& e : asset->sODescriptionInfors) {
      if (e.typeResourcesDescription != kind) continue;
      ++entries;
      for (const char* locale : {"en", "fr"}) {
        LocalizationSettings::SetSelectedLocale(locale);
        LogCapture log;
        const std::string text = e.localizedString.GetLocalizedString();
        EXPECT_FALSE(text.empty()) << locale;
        EXPECT_NE(text, e.localizedString.entry) << locale << ": no text in the table";
        EXPECT_TRUE(log.Lines().empty()) << locale;
      }
    }
    EXPECT_EQ(entries, 1);
  }
}

}  // namespace
}  // namespace game::test
