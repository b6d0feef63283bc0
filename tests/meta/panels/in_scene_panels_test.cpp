// The first-play guide in _Sample's dialogue book and the teleport map of
// Valley's post, through taps on their controls with a fixed clock.
#include <gtest/gtest.h>

#include <string>

#include "core/save/LoadSceneData.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/Time.h"
#include "engine/ui/Button.h"
#include "meta/panels/NPCUI.h"
#include "meta/panels/UIGuidStart.h"
#include "meta/panels/UITelePost.h"
#include "play/world/GateMove.h"
#include "tests/meta/MetaTest.h"

namespace game::test {
namespace {

using namespace engine;

class InScenePanelsTest : public MetaTest {
 protected:
  static NPCUI& Book() { return *FindObjectOfType<NPCUI>(true); }
  static UIGuidStart& Guide() { return *FindObjectOfType<UIGuidStart>(true); }
  static GameObject& GuideButton() { return *Guide().gameObjectGuidButton; }
  void TapAt(Vector2 at) {
    Touch(0, TouchPhase::Began, at);
    Step(1);
    Touch(0, TouchPhase::Ended, at);
    Step(1);
  }
  void TapGuide() { TapAt(GuideButton().GetComponent<RectTransform>()->ScreenPosition()); }
  // A fresh slot in _Sample, the guide still to be shown.
  void StartFreshSample() {
    PlantRecord(TypeResourcesKey::Key_Resources, UIResourcesData{});
    ASSERT_TRUE(SceneManager::LoadSceneNow("_Sample"));
  }
  void WaitOpen() {
    for (int i = 0; i < 60 && Book().rectTransform->sizeDelta().x < NPCUI::kOpenWidth; ++i) Step(1);
  }
  static std::string PageText(int page) { return Guide().localizedStrings[page].GetLocalizedString(); }
};

// The delay in game time, the pages in turn, and the end: the flag stored,
// the button hidden, the control back. The guide never pauses.
TEST_F(InScenePanelsTest, TheGuideOpensAfterItsDelayTurnsThreePagesAndRecordsThatItWasSeen) {
  StartFreshSample();
  StepSeconds(Guide().time - 0.1f);
  EXPECT_FALSE(Book().Shown());
  StepSeconds(0.2f);
  ASSERT_TRUE(Book().Shown());
  EXPECT_FALSE(Hub().enabled()) << "the control is taken";
  EXPECT_EQ(Time::timeScale, 1) << "and the game runs on";
  EXPECT_EQ(Book().textLabel->text, PageText(0));
  WaitOpen();
  TapGuide();
  EXPECT_EQ(Book().textLabel->text, PageText(1));
  TapGuide();
  EXPECT_EQ(Book().textLabel->text, PageText(2));
  TapGuide();
  EXPECT_TRUE(Book().endNPCUI);
  StepSeconds(0.5f);
  EXPECT_FALSE(Book().Shown());
  EXPECT_FALSE(GuideButton().activeSelf());
  EXPECT_TRUE(Hub().enabled());
  EXPECT_FALSE(StoredRecord<UIResourcesData>(TypeResourcesKey::Key_Resources).start);
}

// Pressed to its end before the book opens, the guide ends at once and its
// delayed opening never comes; a press before the delay turns no page of
// a book that has none yet.
TEST_F(InScenePanelsTest, AGuidePressedToItsEndDuringTheDelayNeverOpens) {
  StartFreshSample();
  Step(5);
  for (int i = 0; i < 3; ++i) TapGuide();
  EXPECT_FALSE(GuideButton().activeSelf());
  EXPECT_FALSE(StoredRecord<UIResourcesData>(TypeResourcesKey::Key_Resources).start);
  StepSeconds(Guide().time + 1);
  EXPECT_FALSE(Book().Shown());
  EXPECT_TRUE(Hub().enabled()) << "the fade-in gave the control and nothing took it";
}

// Asked to close while still opening, the book stays; a further press asks
// again and both end watches end the same way.
TEST_F(InScenePanelsTest, ACloseAskedWhileTheBookOpensIsRefusedAndAskedAgain) {
  StartFreshSample();
  StepSeconds(Guide().time + 0.05f);
  ASSERT_TRUE(Book().Shown());
  for (int i = 0; i < 3; ++i) TapGuide();
  EXPECT_FALSE(Book().endNPCUI) << "refused: still opening";
  WaitOpen();
  Step(2);
  EXPECT_TRUE(Book().Shown());
  TapGuide();
  EXPECT_TRUE(Book().endNPCUI);
  StepSeconds(0.5f);
  EXPECT_FALSE(Book().Shown());
  EXPECT_TRUE(Hub().enabled());
  EXPECT_FALSE(GuideButton().activeSelf());
}

// Valley's post on a fresh slot that came by its start side: only the
// meadow unlocks, grown; closing through the hub's close-all cancels.
TEST_F(InScenePanelsTest, ValleysPostOpensTheMapWithOnlyTheMeadowUnlocked) {
  LoadSceneData entry;
  for (auto& e : entry.sceneInfor)
    if (e.typeResourcesScenes == TypeResourcesScenes::Valley) e.load = e.start = true;
  PlantRecord(TypeResourcesKey::Key_LoadScene, entry);
  ASSERT_TRUE(SceneManager::LoadSceneNow("Valley"));
  WaitOutFadeIn();
  WaitUntilHeroRests();
  GateMove& post = *FindObjectOfType<GateMove>();
  ASSERT_TRUE(post.UIGameObject->activeSelf()) << "the hero arrives at the post";
  TapAt(post.UIGameObject->transform()->Find("Button")->gameObject()->GetComponent<RectTransform>()->ScreenPosition());
  UITelePost& map = *FindObjectOfType<UITelePost>(true);
  ASSERT_TRUE(map.gameObject()->activeInHierarchy());
  EXPECT_EQ(Time::timeScale, 0) << "the post pauses";
  for (const UITelePost::ListUITele& row : map.listUITeles) {
    const bool meadow = row.typeResourcesScenes == TypeResourcesScenes::_Sample;
    SCOPED_TRACE(row.button->gameObject()->name);
    EXPECT_EQ(row.button->interactable, meadow);
    EXPECT_EQ(row.lockDoor->activeSelf(), !meadow);
    EXPECT_FLOAT_EQ(row.button->transform()->localScale().x, meadow ? 1.1f : 1.0f);
  }
  EXPECT_TRUE(map.CheckActive());
  EXPECT_FALSE(map.gameObject()->activeInHierarchy());
  EXPECT_EQ(Time::timeScale, 1);
  EXPECT_TRUE(post.UIGameObject->activeSelf()) << "the post's prompt is back";
  const int clicks = StartsOf("Click");
  EXPECT_FALSE(map.CheckActive()) << "a hidden map answers no";
  EXPECT_EQ(StartsOf("Click"), clicks) << "and plays nothing";
}

TEST_F(InScenePanelsTest, AGuideWithFewerPagesThanStrIsALoadError) {
  LogCapture log;
  const std::string scene = R"({"objects":[{"id":1,"name":"Guide","components":[
    {"type":"UIGuidStart","localizedStrings":[{"table":"Table","entry":"Guide_1"}],"str":["1","2"]}]}]})";
  EXPECT_EQ(LoadSceneJson(scene, "Level"), nullptr);
  EXPECT_TRUE(log.Contains("Guide.UIGuidStart.localizedStrings: has 1 pages for the 2 of str"));
}

}  // namespace
}  // namespace game::test
