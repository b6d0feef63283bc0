// The shipped lobby driven by touches on its real controls: the slot rows
// with their play time, the slot started once, the cover's fade per physics
// step, the menus with their marker, quitting, and the user id left alone.
#include <gtest/gtest.h>

#include <vector>

#include "engine/cloud/CloudServices.h"
#include "engine/locale/LocalizationSettings.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/Time.h"
#include "engine/store/Preferences.h"
#include "tests/meta/MetaTest.h"
#include "tests/support/MemoryDatabase.h"

namespace game::test {
namespace {

using namespace engine;
using Phase = engine::TouchPhase;

TEST(LobbyPlayTimeLabel, HoursHaveAtLeastTwoDigitsMinutesAndSecondsTwo) {
  struct Row {
    std::int64_t seconds;
    const char* label;
  };
  const Row rows[] = {
      {0, "00:00:00"},      {59, "00:00:59"},     {3725, "01:02:05"},
      {35999, "09:59:59"},  {36000, "10:00:00"},  {360000, "100:00:00"},
  };
  for (const Row& r : rows) EXPECT_EQ(LobbyManager::FormatPlayTime(r.seconds), r.label) << r.seconds << " s";
}

class LobbyTest : public MetaTest {
 protected:
  static void ExpectRow(int i, bool inUse, const std::string& time) {
    const ListSlot& row = Lobby().slots[i];
    EXPECT_EQ(row.textContinue->activeSelf(), inUse) << "row " << i;
    EXPECT_EQ(row.textEmpty->activeSelf(), !inUse) << "row " << i;
    EXPECT_EQ(row.textTime->text, time) << "row " << i;
  }
};

TEST_F(LobbyTest, EachRowShowsItsSlotsPlayTimeOrThatItIsEmpty) {
  PlantSignedIn();
  Plant("Key_TimePlayGame0", "3725");
  Plant("Key_TimePlayGame2", "360000");
  OpenLobby();
  Tap("MainMenu/Play");
  ASSERT_TRUE(Lobby().uiSelect->activeSelf());
  ExpectRow(0, true, "01:02:05");
  ExpectRow(1, false, "");
  ExpectRow(2, true, "100:00:00");
}

TEST_F(LobbyTest, TheLobbyLoadsAStoredUserIdAndNeverStoresOne) {
  OpenLobby();
  EXPECT_FALSE(Preferences::HasKey("Key_UserID")) << "a placeholder id would have been stored";
  EXPECT_EQ(LobbyStore().userID, "");

  SceneManager::UnloadAll();
  Plant("Key_UserID", "abc");
  OpenLobby();
  EXPECT_EQ(LobbyStore().userID, "abc");
}

// Two rows tapped in the same frame start only the first. The hub's bar
// panel would catch a later tap anyway, so it is left out here: the lobby's
// own guard must hold.
TEST_F(LobbyTest, AnEmptySlotStartsOnceInTheFirstSceneAndIsInUseOnceItLoads) {
  PlantSignedIn();
  UseSampleStretches();  // the lobby loads _Sample by name; the stretches' plank holds the default checkpoint
  OpenLobby();
  GameManager::Instance()->uILoadScene.uiGameObject = nullptr;
  Tap("MainMenu/Play");
  const int clicks = StartsOf("Click");
  const Vector2 slot2 = LobbyPointOf("SlotMenu/Slot2"), slot0 = LobbyPointOf("SlotMenu/Slot0");
  Touch(0, Phase::Began, slot2);
  Touch(1, Phase::Began, slot0);
  Step(1);
  Touch(0, Phase::Ended, slot2);
  Touch(1, Phase::Ended, slot0);
  Step(1);
  EXPECT_TRUE(Lobby().loading);
  EXPECT_EQ(Stored("Key_Slot"), "2");
  EXPECT_EQ(StartsOf("Click"), clicks + 1);

  for (int i = 0; i < 120 && SceneManager::GetActiveScene()->name() != "_Sample"; ++i) Step(1);
  ASSERT_EQ(SceneManager::GetActiveScene()->name(), "_Sample");
  DataManager& store = *DataManager::Instance();
  EXPECT_EQ(store.slot, "2");
  EXPECT_TRUE(store.CheckKey("2")) << "the scene writes the slot's play time as it loads it";
  EXPECT_FALSE(store.CheckKey("0"));
  WaitOutFadeIn();
  EXPECT_NEAR(HeroAt().x, -4, 0.01);
  EXPECT_NEAR(HeroAt().y, -2.2, 0.05);
}

TEST_F(LobbyTest, MenusSwitchWithAClickAndThePressedEntryIsMarked) {
  PlantSignedIn();
  OpenLobby();
  GameObject& marker = *Lobby().rectTransformSelect->gameObject();
  const ListSelect& clear = Lobby().select[1];
  const Vector2 at = LobbyPointOf("MainMenu/ClearData");
  Touch(0, Phase::Began, at);
  Step(1);
  EXPECT_TRUE(marker.activeSelf());
  EXPECT_EQ(Lobby().rectTransformSelect->anchoredPosition(), clear.position);
  EXPECT_EQ(clear.text->color, (Color{0.5f, 0.5f, 0.5f, 1}));
  EXPECT_EQ(Lobby().select[0].text->color, Color::white());
  Touch(0, Phase::Ended, at);
  Step(1);
  EXPECT_FALSE(marker.activeSelf());
  EXPECT_EQ(clear.text->color, Color::white());
  EXPECT_TRUE(LobbyObject("ClearDataPanel").activeSelf());
  Tap("ClearDataPanel/Box/No");
  EXPECT_FALSE(LobbyObject("ClearDataPanel").activeSelf());

  const int clicks = StartsOf("Click");
  Tap("MainMenu/Play");
  EXPECT_FALSE(Lobby().uiDefault->activeSelf());
  EXPECT_TRUE(Lobby().uiSelect->activeSelf());
  Tap("SlotMenu/Back");
  EXPECT_TRUE(Lobby().uiDefault->activeSelf());
  EXPECT_FALSE(Lobby().uiSelect->activeSelf());
  EXPECT_EQ(StartsOf("Click"), clicks + 2);
}

TEST_F(LobbyTest, QuitEndsTheGame) {
  PlantSignedIn();
  OpenLobby();
  Tap("MainMenu/Quit");
  EXPECT_TRUE(Application::IsQuitRequested());
}

TEST_F(LobbyTest, TheHeroGreetsATapWithABubbleSeenOnlyWhileItGrows) {
  PlantSignedIn();
  OpenLobby();
  GameObject& bubble = LobbyObject("Scenery/Hero/Bubble");
  Tap("Scenery/Hero");
  EXPECT_TRUE(bubble.activeSelf());
  EXPECT_LT(bubble.transform()->localScale().x, 1);
  StepSeconds(0.5f);
  EXPECT_FALSE(bubble.activeSelf());
}

// After a sign-in the lobby reloads the id and the settings, fills the rows
// again and shows the settings just loaded on its settings panel.
TEST_F(LobbyTest, ResetLoadRefillsTheRowsAndShowsTheReloadedSettings) {
  OpenLobby();
  Plant("Key_UserID", "abc");
  Plant("Key_TimePlayGame1", "59");
  Plant("Key_Setting", R"({"quality":1,"audioBackground":0.3,"audioEffect":0,"language":1})");
  LogCapture log;
  Lobby().ResetLoad();
  EXPECT_EQ(LobbyStore().userID, "abc");
  ExpectRow(1, true, "00:00:59");
  SettingManager& panel = *Lobby().settingManager;
  EXPECT_EQ(panel.sliderQuality->value(), 1);
  EXPECT_EQ(panel.sliderAudioBackground->value(), 3);
  EXPECT_EQ(panel.sliderAudioEffect->value(), 0);
  EXPECT_TRUE(panel.offAudioEffect->activeSelf());
  EXPECT_EQ(engine::LocalizationSettings::SelectedLocaleIndex(), 1);
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

// A signed-in player with progress in slots 0 and 1, mirrored to the cloud.
class ClearDataTest : public LobbyTest {
 protected:
  void SetUp() override {
    LobbyTest::SetUp();
    db = engine::test::MemoryDatabase::Make();
    CloudServices::UseDatabase(db);
    Plant("Key_UserADS", "True");
    Plant("Key_UserID", "abc");
    Plant("Key_UserInfor", R"({"ID":"abc","Name":"Ann","Age":"20","avatar":1})");
    Plant("Key_Setting", R"({"quality":1,"audioBackground":0.5,"audioEffect":0.25,"language":1})");
    Plant("Key_TimePlayGame0", "3725");
    Plant("Key_TimePlayGame1", "59");
    db->Plant("UserID: abc/Key_TimePlayGame0", "3725");
    db->Plant("UserID: abc/Key_TimePlayGame1", "59");
    OpenLobby();
  }
  static GameObject& Overlay() { return *GameManager::Instance()->loading; }
  // The toasts on screen: copies of the text template under the toast service.
  static std::vector<std::string> Toasts() {
    std::vector<std::string> texts;
    for (Transform* t : LobbyObject("Descriptions").transform()->children())
      if (auto* label = t->gameObject()->GetComponent<Text>(); label && t->gameObject()->activeSelf())
        texts.push_back(label->text);
    return texts;
  }
  void ConfirmClear() {
    Tap("MainMenu/ClearData");
    ASSERT_TRUE(LobbyObject("ClearDataPanel").activeSelf());
    Tap("ClearDataPanel/Box/Yes");
  }
  std::shared_ptr<engine::test::MemoryDatabase> db;
};

TEST_F(ClearDataTest, ClearingEmptiesEveryRowBehindTheOverlayAndKeepsTheAccount) {
  db->AnswerAll(engine::test::MemoryAnswer::Late);
  ConfirmClear();
  Step(5);
  EXPECT_TRUE(Overlay().activeSelf()) << "the overlay covers the lobby while the node is removed";
  EXPECT_FALSE(GameManager::Instance()->AllowActiveLoading);
  EXPECT_EQ(Stored("Key_TimePlayGame0"), "3725") << "nothing is wiped before the node is gone";
  db->AnswerAll(engine::test::MemoryAnswer::Value);
  db->Release();
  Step(30);

  EXPECT_FALSE(Overlay().activeSelf());
  EXPECT_TRUE(GameManager::Instance()->AllowActiveLoading);
  EXPECT_FALSE(LobbyObject("ClearDataPanel").activeSelf());
  for (int i = 0; i < 3; ++i) ExpectRow(i, false, "");
  EXPECT_FALSE(Preferences::HasKey("Key_TimePlayGame0"));
  EXPECT_FALSE(Preferences::HasKey("Key_TimePlayGame1"));
  EXPECT_EQ(Stored("Key_UserID"), "abc");
  EXPECT_NE(Stored("Key_UserInfor").find(R"("Name":"Ann")"), std::string::npos) << Stored("Key_UserInfor");
  EXPECT_EQ(db->ValueAt("UserID: abc/Key_TimePlayGame0"), "");
  EXPECT_NE(db->ValueAt("UserID: abc/Key_UserInfor"), "");
  EXPECT_TRUE(Toasts().empty());
}

TEST_F(ClearDataTest, AFailedClearChangesNothingAndTakesTheOverlayDownWithAToast) {
  db->AnswerAll(engine::test::MemoryAnswer::Fail);
  ConfirmClear();
  Step(30);

  EXPECT_FALSE(Overlay().activeSelf()) << "the overlay does not stay up";
  EXPECT_TRUE(GameManager::Instance()->AllowActiveLoading);
  EXPECT_FALSE(LobbyObject("ClearDataPanel").activeSelf());
  // The stored settings chose the second locale.
  EXPECT_EQ(Toasts(), std::vector<std::string>{"Une erreur est survenue. Réessayez."});
  ExpectRow(0, true, "01:02:05");
  ExpectRow(1, true, "00:00:59");
  EXPECT_EQ(Stored("Key_TimePlayGame0"), "3725");
  EXPECT_EQ(db->ValueAt("UserID: abc/Key_TimePlayGame0"), "3725");
}

// The cover turns black and loses speed x the physics step of alpha at once
// and after every physics step, in float32 sums, until a step finds it at 0
// or below. At speed 1 the 50th decrement leaves a small positive alpha, so
// it takes 51.
struct Fade {
  float speed;
  int decrements;
};

class CoverFadeTest : public MetaTest, public ::testing::WithParamInterface<Fade> {};

TEST_P(CoverFadeTest, TheCoverFadesOncePerPhysicsStep) {
  const Fade fade = GetParam();
  ASSERT_TRUE(SceneManager::LoadSceneNow("Lobby"));
  Lobby().speed = fade.speed;
  std::vector<float> after{1};  // the alpha after k decrements
  while (after.back() > 0) after.push_back(after.back() - Time::fixedDeltaTime * fade.speed);

  UiImage& cover = *Lobby().imageLoading;
  std::vector<int> seen;  // decrements behind the alpha shown each frame
  for (int frame = 0; frame < 200 && cover.gameObject()->activeSelf(); ++frame) {
    Step(1, Time::fixedDeltaTime);  // one physics step a frame
    if (!cover.gameObject()->activeSelf()) break;
    int k = 0;
    while (k < static_cast<int>(after.size()) && after[k] != cover.color.a) ++k;
    ASSERT_LT(k, static_cast<int>(after.size())) << "alpha " << cover.color.a << " is no step of the fade";
    if (!seen.empty()) {
      EXPECT_EQ(k, seen.back() + 1) << "one decrement per physics step";
    }
    seen.push_back(k);
  }
  ASSERT_FALSE(cover.gameObject()->activeSelf());
  ASSERT_FALSE(seen.empty());
  EXPECT_EQ(seen.back(), fade.decrements);
  EXPECT_GT(after[fade.decrements - 1], 0) << "the cover was still shown before the last one";
  EXPECT_EQ(cover.color, (Color{0, 0, 0, 0}));
}

INSTANTIATE_TEST_SUITE_P(Speeds, CoverFadeTest, ::testing::Values(Fade{1, 51}, Fade{2, 25}),
                         [](const auto& info) { return "Speed" + std::to_string(static_cast<int>(info.param.speed)); });

}  // namespace
}  // namespace game::test
