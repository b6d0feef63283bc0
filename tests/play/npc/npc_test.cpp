// The three kinds of NPC in a small arena with the real hero, the hub's
// dialogue book and prompts tapped through the input layer: a one-line NPC,
// the sage's three pages and the villager's own typed panel.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/locale/LocalizationSettings.h"
#include "engine/runtime/Log.h"
#include "engine/ui/Text.h"
#include "meta/panels/NPCUI.h"
#include "play/npc/NPC.h"
#include "play/npc/NPCGameObject.h"
#include "play/npc/NPC_TUTORIAL.h"
#include "tests/play/PlayTest.h"

namespace game::test {
namespace {

using namespace engine;

constexpr float kFloorY = -2.2f;

class NPCTest : public PlayTest {
 protected:
  void StartArena(bool guidePending = false) {
    UIResourcesData resources = GuideSeen();
    resources.start = guidePending;
    PlantRecord(TypeResourcesKey::Key_Resources, resources);
    ASSERT_NE(LoadFixtureScene("play/scenes/NPC_Talk.scene.json"), nullptr);
    WaitOutFadeIn();
    WaitUntilHeroRests();
  }
  void PlaceHero(float x) {
    Hub().rigid->SetPosition({x, kFloorY});
    Step(20);
  }
  void TapAt(Vector2 at) {
    Touch(0, TouchPhase::Began, at);
    Step(1);
    Touch(0, TouchPhase::Ended, at);
    Step(1);
  }
  static Vector2 PointOf(GameObject& o) { return o.GetComponent<RectTransform>()->ScreenPosition(); }
  void TapPrompt(const std::string& npc) {
    TapAt(PointOf(*GameObject::Find(npc)->transform()->Find("Prompt/Button")->gameObject()));
  }
  void TapBook() { TapAt(PointOf(*Book().gameObject())); }
  static NPCUI& Book() { return *FindObjectOfType<NPCUI>(true); }
  static std::string Page() { return Book().textLabel->text; }
  static bool PromptShown(const std::string& npc) {
    return GameObject::Find(npc)->transform()->Find("Prompt")->gameObject()->activeSelf();
  }
  // Until the book has opened fully (or closed).
  void WaitOpen() {
    for (int i = 0; i < 120 && Book().rectTransform->sizeDelta().x < NPCUI::kOpenWidth; ++i) Step(1);
  }
  void WaitClosed() {
    for (int i = 0; i < 120 && Book().Shown(); ++i) Step(1);
    Step(2);
  }
  static std::string Text(const LocalizedString& s) { return s.GetLocalizedString(); }
};

TEST_F(NPCTest, OneLineOpensTheBookATapWhileOpeningIsRefusedAndTheNextClosesIt) {
  StartArena();
  PlaceHero(-1.5f);
  ASSERT_TRUE(PromptShown("Talker"));
  TapPrompt("Talker");
  EXPECT_TRUE(Book().Shown());
  EXPECT_EQ(GameManager::Instance()->GetIDNPCUIInfor(), GameObject::Find("Talker")->GetInstanceID());
  EXPECT_EQ(Page(), Text({"Table", "Tutorial_2"}));
  EXPECT_FALSE(Hub().enabled()) << "no control while it talks";
  EXPECT_FALSE(PromptShown("Talker"));

  TapBook();  // still opening: the speaker hears it, the book stays
  EXPECT_TRUE(Book().Shown());
  EXPECT_FALSE(Book().endNPCUI);
  WaitOpen();
  TapBook();
  EXPECT_TRUE(Book().endNPCUI) << "closing";
  WaitClosed();
  EXPECT_FALSE(Book().Shown());
  EXPECT_TRUE(PromptShown("Talker"));
  EXPECT_TRUE(Hub().enabled());
}

TEST_F(NPCTest, WhileTheGuideIsPendingTheLinesPromptDoesNothing) {
  StartArena(true);
  PlaceHero(-1.5f);
  // The guide of this arena is none: only the slot's flag is set.
  Hub().ActivePlayer(true, false);
  TapPrompt("Talker");
  EXPECT_FALSE(Book().Shown());
  EXPECT_TRUE(PromptShown("Talker"));
}

// The sage: pages 0 to 2 labelled "Next", "Next", "OK"; the third tap
// closes; a second NPC in the scene is never moved by the sage's taps.
TEST_F(NPCTest, TheSageTurnsThreePagesLabelledNextNextOKAndTheThirdTapCloses) {
  StartArena();
  PlaceHero(5.5f);
  ASSERT_TRUE(PromptShown("NPC_Tutorial"));
  TapPrompt("NPC_Tutorial");
  auto& sage = *FindObjectOfType<NPC_TUTORIAL>();
  GameObject& tag = *sage.textLabel->gameObject();
  EXPECT_TRUE(tag.activeSelf());
  const std::string next = Text({"Table", "Next"}), ok = Text({"Table", "OK"});
  const std::string labels[] = {next, next, ok};
  for (int page = 0; page < 3; ++page) {
    SCOPED_TRACE(page);
    WaitOpen();
    EXPECT_EQ(sage.index, page);
    EXPECT_EQ(Page(), Text(sage.localizedStrings[page]));
    EXPECT_EQ(sage.textLabel->text, labels[page]);
    EXPECT_FALSE(Hub().enabled());
    TapBook();
  }
  EXPECT_TRUE(Book().endNPCUI);
  WaitClosed();
  EXPECT_FALSE(tag.activeSelf());
  EXPECT_TRUE(PromptShown("NPC_Tutorial"));
  EXPECT_TRUE(Hub().enabled());
  EXPECT_FALSE(PromptShown("Talker")) << "the other NPC's prompt stays as it was";
}

// The villager types a line a character per wordSpeed; a new line stops the
// earlier typing; the last line offers the way back to the meadow.
TEST_F(NPCTest, TheVillagerTypesEachLineAloneAndOffersTheLoadButtonOnTheLast) {
  StartArena();
  PlaceHero(11.5f);
  NPC& villager = *FindObjectOfType<NPC>();
  ASSERT_TRUE(villager.speechBubble->activeSelf());
  TapPrompt("NPC_Villager");
  ASSERT_TRUE(villager.dialoguePanel->activeSelf());
  const int frames = static_cast<int>(villager.wordSpeed * 60 * 4);
  Step(frames);
  const std::string typed = villager.dialogueText->text;
  EXPECT_GT(typed.size(), 2u);
  EXPECT_LT(typed.size(), villager.dialogue[0].size());
  EXPECT_EQ(villager.dialogue[0].rfind(typed, 0), 0u);

  TapAt(PointOf(*villager.conButton));  // mid-line
  EXPECT_EQ(villager.index, 1);
  StepSeconds(villager.wordSpeed * static_cast<float>(villager.dialogue[1].size() + 20));
  EXPECT_EQ(villager.dialogueText->text, villager.dialogue[1]) << "nothing of the first line mixed in";
  EXPECT_FALSE(villager.loadButton->activeSelf());
  TapAt(PointOf(*villager.conButton));
  EXPECT_TRUE(villager.loadButton->activeSelf()) << "the last line offers the way back";
  TapAt(PointOf(*villager.loadButton));
  Step(1);
  EXPECT_EQ(SceneManager::GetActiveScene()->name(), "_Sample") << "the way back leads to the meadow";
}

// Lines from the string table are typed in the current locale, read as each
// line starts, and the last of them offers the load button.
TEST_F(NPCTest, TheVillagersLinesFromTheStringTableAreTypedInTheCurrentLocale) {
  StartArena();
  NPC& villager = *FindObjectOfType<NPC>();
  villager.dialogue.clear();
  villager.localizedDialogue = {{"Table", "LastSence_Keeper_1"}, {"Table", "LastSence_Keeper_2"}};
  LocalizationSettings::SetSelectedLocale("fr");
  PlaceHero(11.5f);
  TapPrompt("NPC_Villager");
  const auto typeOut = [&](int line) {
    const std::string expected = Text(villager.localizedDialogue[line]);
    StepSeconds(villager.wordSpeed * static_cast<float>(expected.size() + 20));
    return expected;
  };
  std::string expected = typeOut(0);
  EXPECT_EQ(villager.dialogueText->text, expected);
  EXPECT_NE(expected.find("voyageur"), std::string::npos) << "the French line: " << expected;
  EXPECT_FALSE(villager.loadButton->activeSelf());
  LocalizationSettings::SetSelectedLocale("en");
  TapAt(PointOf(*villager.conButton));
  expected = typeOut(1);
  EXPECT_EQ(villager.dialogueText->text, expected);
  EXPECT_NE(expected.find("stone"), std::string::npos) << "read in the locale chosen since: " << expected;
  EXPECT_TRUE(villager.loadButton->activeSelf()) << "the last line offers the way back";
}

TEST_F(NPCTest, BadPagesAndLoadIndexesAreLoadErrors) {
  const struct {
    const char* what;
    const char* object;
    const char* says;
  } kRows[] = {
      {"fewer pages than str", R"({"template":"NPC_Tutorial","id":1,"overrides":{"NPC_TUTORIAL":{"str":["1","2","3","4"]}}})",
       "NPC_Tutorial.NPC_TUTORIAL.localizedStrings: has 3 pages for the 4 of str"},
      {"a load index outside the build", R"({"template":"NPC_Villager","id":1,"overrides":{"NPC":{"LoadButtonIndex":42}}})",
       "NPC_Villager.NPC.LoadButtonIndex: 42 is no build index of build.json"},
      {"lines given both ways",
       R"({"template":"NPC_Villager","id":1,"overrides":{"NPC":{"localizedDialogue":[{"table":"Table","entry":"Next"}]}}})",
       "NPC_Villager.NPC.localizedDialogue: the NPC has plain lines too"},
  };
  for (const auto& row : kRows) {
    SCOPED_TRACE(row.what);
    LogCapture log;
    EXPECT_EQ(LoadSceneJson(std::string(R"({"objects":[)") + row.object + "]}", "Level"), nullptr);
    EXPECT_TRUE(log.Contains(row.says)) << row.says;
  }
}

// A player reads every NPC's lines in the selected locale: no shipped scene
// gives an NPC plain lines, and every villager placed there replaces the
// template's plain lines with table entries.
void CollectPlainLines(const nlohmann::json& j, const std::string& where, std::vector<std::string>& out) {
  if (j.is_array()) {
    for (const auto& v : j) CollectPlainLines(v, where, out);
    return;
  }
  if (!j.is_object()) return;
  if (j.value("template", "") == "NPC_Villager") {
    const auto npc = j.contains("overrides") ? j["overrides"].value("NPC", nlohmann::json::object()) : nlohmann::json();
    if (!npc.is_object() || !npc.contains("localizedDialogue") || npc["localizedDialogue"].empty())
      out.push_back(where + ": " + j.value("name", "?") + " keeps the template's plain lines");
  }
  if (j.contains("dialogue") && j["dialogue"].is_array() && !j["dialogue"].empty())
    out.push_back(where + ": " + j.value("name", "?") + " has plain lines");
  for (const auto& [key, value] : j.items()) CollectPlainLines(value, where, out);
}

TEST_F(NPCTest, EveryLineAPlayerReadsInTheShippedScenesComesFromTheStringTable) {
  std::vector<std::string> plain;
  for (const auto& e : std::filesystem::directory_iterator(DataPath("scenes"))) {
    std::ifstream in(e.path());
    CollectPlainLines(nlohmann::json::parse(in), e.path().filename().string(), plain);
  }
  EXPECT_TRUE(plain.empty()) << plain.front();
}

}  // namespace
}  // namespace game::test
