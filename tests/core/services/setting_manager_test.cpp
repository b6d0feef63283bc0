// The settings panel of the shipped template, driven by touches on its
// controls: in a gameplay scene on the store's own record, in a menu scene on
// the record under Key_Setting.
#include <gtest/gtest.h>

#include <string>

#include "core/save/SaveJson.h"
#include "core/services/AudioManager.h"
#include "core/services/SettingManager.h"
#include "engine/input/Input.h"
#include "engine/locale/LocalizationSettings.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/Time.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "tests/core/services/ServicesTest.h"

namespace game::test {
namespace {

using namespace engine;

// A gameplay scene's store (or a menu scene's, never registered), the sound
// service and the settings template, and a label that stays hidden.
std::string SettingScene(bool gameplayStore) {
  return std::string(R"({"objects":[
  {"id":1,"name":"DataManager","active":)") + (gameplayStore ? "true" : "false") + R"(,"components":[{"type":"DataManager"}]},
  {"template":"AudioManager","id":3},
  {"id":4,"name":"Hidden","active":false,"components":[{"type":"RectTransform"},{"type":"Canvas"},{"type":"Text"},
    {"type":"LocalizeStringEvent","stringReference":{"table":"Table","entry":"Setting_Title"}}]},
  {"template":"UISetting","id":5}]})";
}

class SettingManagerTest : public ServicesTest {
 protected:
  SettingManager& Panel() {
    SettingManager* panel = FindObjectOfType<SettingManager>(true);
    EXPECT_NE(panel, nullptr);
    return *panel;
  }
  static GameObject& Control(const std::string& path) {
    GameObject* root = GameObject::Find("UISetting");
    EXPECT_NE(root, nullptr);
    Transform* t = root->transform()->Find(path);
    EXPECT_NE(t, nullptr) << path;
    return *t->gameObject();
  }
  void TapAt(Vector2 at) {
    Input::InjectPointer(0, TouchPhase::Began, at);
    Step(1);
    Input::InjectPointer(0, TouchPhase::Ended, at);
    Step(1);
  }
  void Tap(const std::string& path) { TapAt(Control(path).GetComponent<RectTransform>()->ScreenPosition()); }
  // A tap on a slider's bar at `fraction` of its length.
  void TapSlider(const std::string& path, float fraction) {
    auto* rect = Control(path).GetComponent<RectTransform>();
    const Vector2 centre = rect->ScreenPosition();
    const float width = rect->sizeDelta().x * Scale();
    TapAt({centre.x + (fraction - 0.5f) * width, centre.y});
  }
  // Screen pixels per canvas unit (the canvas is 1280 x 720 at this screen).
  float Scale() {
    auto* box = Control("Panels").GetComponent<RectTransform>();
    return box->ScreenPosition().y * 2 / 720;
  }
  void Open() { Tap("HUD/SettingButton"); }
  void Close() { Tap("Panels/PanelSetting/Box/Close"); }
  static constexpr const char* kBox = "Panels/PanelSetting/Box/";
  std::string In(const std::string& path) { return std::string(kBox) + path; }
  void Load(bool gameplayStore) {
    ASSERT_NE(LoadSceneJson(SettingScene(gameplayStore), "Level"), nullptr);
    Step(1);
  }
  // The text of the label that stays hidden.
  static std::string HiddenLabel() {
    for (Text* t : FindObjectsOfType<Text>(true))
      if (t->gameObject()->name == "Hidden") return t->text;
    return "<none>";
  }
  static SettingPara StoredSetting() { return SaveJson::Read<SettingPara>(Stored("Key_Setting")); }
};

TEST_F(SettingManagerTest, InAGameplaySceneThePanelWorksOnTheStoresOwnRecord) {
  Load(true);
  EXPECT_EQ(&Panel().settingPara(), &DataManager::Instance()->settingPara) << "the record itself, not a copy";
  Open();
  EXPECT_TRUE(Panel().Shown());
  EXPECT_EQ(Time::timeScale, 0);
  EXPECT_EQ(StartsOf("Click"), 1) << "no lobby: the panel plays its own click";

  Tap(In("Quality/Switch"));
  TapSlider(In("Music/Slider"), 0.7f);
  Tap(In("Effects/Mute"));
  Tap(In("Language/Switch"));
  EXPECT_EQ(Panel().sliderQuality->value(), 1);
  EXPECT_EQ(Application::QualityLevel(), 1);
  EXPECT_EQ(Panel().sliderAudioBackground->value(), 7);
  EXPECT_EQ(AudioManager::Instance()->volumeDefault, 0.0f) << "the effects are muted";
  EXPECT_TRUE(Control(In("Effects/Off")).activeSelf()) << "shown exactly at 0";
  EXPECT_FALSE(Control(In("Music/Off")).activeSelf());
  EXPECT_EQ(LocalizationSettings::SelectedLocaleIndex(), 1);
  EXPECT_TRUE(Control(In("Language/Locale_FR/Marker")).activeSelf());
  EXPECT_FALSE(Control(In("Language/Locale_EN/Marker")).activeSelf());

  Close();
  EXPECT_EQ(Time::timeScale, 1);
  const SettingPara stored = StoredSetting();
  EXPECT_EQ(stored.quality, 1);
  EXPECT_EQ(stored.audioBackground, 0.7f) << "7 of 10, in float32";
  EXPECT_EQ(stored.audioEffect, 0);
  EXPECT_EQ(stored.language, 1);
  EXPECT_EQ(HiddenLabel(), "Réglages")
      << "the texts refresh on close, inactive ones too";

  // The mute button brings back the whole slider.
  Open();
  Tap(In("Effects/Mute"));
  EXPECT_EQ(Panel().sliderAudioEffect->value(), 10);
  EXPECT_EQ(AudioManager::Instance()->volumeDefault, 1.0f);
  EXPECT_FALSE(Control(In("Effects/Off")).activeSelf());
}

TEST_F(SettingManagerTest, OpeningAndClosingWithoutAChangeStoresNothing) {
  Load(true);
  Plant("Key_Setting", "unchanged");  // what a save would overwrite
  Open();
  Close();
  EXPECT_EQ(Stored("Key_Setting"), "unchanged");
  EXPECT_FALSE(Panel().update);
}

// The language button switches only between the first two locales; a stored
// language that names no locale or marker selects the first, with one warning.
TEST_F(SettingManagerTest, TheLanguageButtonOnlySwapsTheFirstTwoAndAStrayLanguageSelectsTheFirst) {
  Plant("Key_Setting", R"({"quality":0,"audioBackground":1,"audioEffect":1,"language":5})");
  LogCapture log;
  Load(false);
  EXPECT_EQ(log.Count("stored language 5"), 1);
  EXPECT_EQ(Panel().settingPara().language, 0);
  EXPECT_EQ(LocalizationSettings::SelectedLocaleIndex(), 0);
  Open();
  Tap(In("Language/Switch"));
  Tap(In("Language/Switch"));
  EXPECT_EQ(Panel().settingPara().language, 0) << "there and back";
  Close();
  EXPECT_EQ(StoredSetting().language, 0);
}

// In a menu scene the record is read from Key_Setting; one that cannot be
// read shows the defaults, says so, and stays as it is until a save.
TEST_F(SettingManagerTest, WithoutAStoreAnUnreadableRecordShowsTheDefaultsAndIsKeptUntilASave) {
  Plant("Key_Setting", "{not json");
  LogCapture log;
  Load(false);
  EXPECT_EQ(DataManager::Instance(), nullptr);
  EXPECT_GE(log.Count("Key_Setting"), 1);
  EXPECT_EQ(Panel().sliderAudioBackground->value(), 10) << "the default full volume";
  EXPECT_EQ(Stored("Key_Setting"), "{not json") << "nothing is written at load";
  Open();
  TapSlider(In("Music/Slider"), 0.3f);
  Close();
  EXPECT_EQ(StoredSetting().audioBackground, 0.3f);
}

TEST_F(SettingManagerTest, FewerLanguageMarkersThanLocalesIsALoadError) {
  LogCapture log;
  const std::string scene = R"({"objects":[{"template":"UISetting","id":5,
    "overrides":{"SettingManager":{"objectLanguage":{"toggles":[]}}}}]})";
  EXPECT_EQ(LoadSceneJson(scene, "Level"), nullptr);
  EXPECT_TRUE(log.Contains("UISetting.SettingManager.objectLanguage.toggles: has 0 markers for 2 locales"));
}

}  // namespace
}  // namespace game::test
