// The data check over texts the panels are given at run time: each
// mission's text on a row of the row template and, with its counter, on the
// details marker; a group's title on the header template; an NPC's line in
// the dialogue book, at the book's width once open. A text too large for
// its label in some locale is an error naming the file, the object, the
// entry and the locale.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/data/DataCheck.h"
#include "engine/runtime/Application.h"
#include "meta/panels/NPCUI.h"
#include "tests/meta/MetaTest.h"

namespace game::test {
namespace {

using namespace engine;
namespace fs = std::filesystem;

// At font size 20 in the game's font: "Récolter cinq éclats de cœur" takes
// 287, with " (5/5)" 341; "Collect five shards" 184, with " (5/5)" 239;
// "Vallée des brumes" 184. At 28, the two lines take 403 and 261.
constexpr const char* kEnglish = R"({"Long": "Collect five shards", "Title": "Valley"})";
constexpr const char* kFrench = R"({"Long": "Récolter cinq éclats de cœur", "Title": "Vallée des brumes"})";

// The widths of the labels (the marker's height too): each case narrows one.
struct Widths {
  int row = 300;
  int marker = 360;
  int markerHeight = 30;
  int header = 200;
  int book = 500;  // the book's label once the book is open
};

std::string Label(int id, const std::string& name, const std::string& rect, int fontSize, bool wrap) {
  return R"({"id": )" + std::to_string(id) + R"(, "name": ")" + name +
         R"(", "components": [{"type": "RectTransform", )" + rect + R"(}, {"type": "Text", "fontSize": )" +
         std::to_string(fontSize) + R"(, "wrap": )" + (wrap ? "true" : "false") + "}]}";
}
std::string Size(int w, int h) { return R"("sizeDelta": [)" + std::to_string(w) + ", " + std::to_string(h) + "]"; }
std::string Stretched(int dw, int dh) {
  return R"("anchorMin": [0, 0], "anchorMax": [1, 1], )" + Size(dw, dh);
}
// A template of one cell component whose label is a child stretched over a root `width` wide.
std::string CellTemplate(const std::string& name, const std::string& cell, const std::string& field, int width) {
  return R"({"id": 1, "name": ")" + name + R"(", "components": [{"type": "RectTransform", )" + Size(width, 40) +
         R"(}, {"type": ")" + cell + R"(", ")" + field + R"(": 2}], "children": [)" +
         Label(2, "Text", Stretched(0, 0), 20, false) + "]}";
}

std::string Scene(const Widths& w) {
  const int bookPad = w.book - static_cast<int>(NPCUI::kOpenWidth);
  return R"({"objects": [{"id": 1, "name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"}],
    "children": [
      {"id": 2, "name": "Missions", "components": [{"type": "RectTransform", "sizeDelta": [600, 400]},
        {"type": "DutyManager", "sODutyManager": "Duties", "panel": 2, "content": 2, "gameObjectMapDefault": "Header",
         "gameObjectDefault": "Row", "uIDutyReward": "Reward", "parentUIDutyReward": 2, "imageDuty": {"image": 4},
         "nodeDuty": {"image": 4, "textLabel": 3}}],
       "children": [)" +
         Label(3, "Marker", Size(w.marker, w.markerHeight), 20, true) + R"(,
         {"id": 4, "name": "Icon", "components": [{"type": "RectTransform"}, {"type": "Image"}]}]},
      {"id": 5, "name": "Book", "components": [{"type": "RectTransform", "sizeDelta": [0, 300]}, {"type": "Animator"},
         {"type": "NPCUI", "rectTransform": 5, "animator": 5, "textLabel": 6}],
       "children": [)" +
         Label(6, "Page", Stretched(bookPad, -240), 28, true) + R"(]},
      {"id": 7, "name": "Sage", "components": [{"type": "NPCGameObject", "UIGameObject": 7,
         "localizedString": {"table": "Table", "entry": "Long"}}]}]}]})";
}

struct TextCase {
  const char* what;
  Widths widths;
  std::vector<std::string> faults;  // a fragment of each error expected, in order
  friend void PrintTo(const TextCase& c, std::ostream* os) { *os << c.what; }
};

class PanelTextsCheck : public MetaTest, public ::testing::WithParamInterface<TextCase> {
 protected:
  void Write(const std::string& path, const std::string& text) {
    fs::create_directories((content / path).parent_path());
    std::ofstream(content / path) << text;
  }
  fs::path content;
};

TEST_P(PanelTextsCheck, ATextTooLargeForThePanelThatShowsItIsALoadError) {
  const TextCase& c = GetParam();
  content = fs::path(saveDir) / "content";
  Write("build.json", R"({"scenes": ["Level"]})");
  Write("locale/Locales.json", R"({"locales": [{"code": "en"}, {"code": "fr"}]})");
  Write("locale/Table.en.json", kEnglish);
  Write("locale/Table.fr.json", kFrench);
  Write("assets/Long.json", R"({"type": "SODuty", "typeResourcesSceneDuty": 20, "typeResourcesDuty": 30, "process": 5,
                                "localizedString": {"table": "Table", "entry": "Long"}})");
  Write("assets/Duties.json", R"({"type": "SODutyManager", "sODutys": ["Long"],
    "nodeScenes": [{"typeResourcesSceneDuty": 20, "typeResourcesScenes": 20, "name": "Title"}]})");
  Write("templates/Row.json", CellTemplate("Row", "UIDutyItem", "textGuid", c.widths.row));
  Write("templates/Header.json", CellTemplate("Header", "UIDutyScene", "textName", c.widths.header));
  Write("templates/Reward.json", R"({"name": "Reward", "components": [{"type": "UIDutyReward"}]})");
  Write("scenes/Level.scene.json", Scene(c.widths));
  Application::SetContentDirectory(content.string());

  LoadErrors errors;
  LogCapture quiet;
  CheckAllData(errors);
  std::vector<std::string> ours;
  std::copy_if(errors.list.begin(), errors.list.end(), std::back_inserter(ours),
               [](const std::string& e) { return e.find("' in en (") != std::string::npos ||
                                                 e.find("' in fr (") != std::string::npos; });
  ASSERT_EQ(ours.size(), c.faults.size()) << errors.Joined();
  for (size_t i = 0; i < ours.size(); ++i) EXPECT_NE(ours[i].find(c.faults[i]), std::string::npos) << ours[i];
}

Widths With(int Widths::*field, int value) {
  Widths w;
  w.*field = value;
  return w;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PanelTextsCheck,
    ::testing::Values(
        TextCase{"RoomEverywhere", {}, {}},
        TextCase{"AMissionTooLongForItsRow",
                 With(&Widths::row, 250),
                 {"Level.scene.json: Canvas/Missions.DutyManager.gameObjectDefault (Row/Text): 'Long' in fr "
                  "(\"Récolter cinq éclats de cœur\") takes 287 x 24 at font size 20; its box is 250 x 40"}},
        // The text fits the marker alone, but the counter sends it onto a second line.
        TextCase{"AMarkerWithoutRoomForTheCounter",
                 With(&Widths::marker, 300),
                 {"Level.scene.json: Canvas/Missions.DutyManager.nodeDuty.textLabel: 'Long' in fr "
                  "(\"Récolter cinq éclats de cœur (5/5)\") takes 287 x 48 at font size 20, wrapped; its box is "
                  "300 x 30"}},
        TextCase{"AGroupTitleTooLongForTheHeader",
                 With(&Widths::header, 150),
                 {"Canvas/Missions.DutyManager.gameObjectMapDefault (Header/Text): 'Title' in fr "
                  "(\"Vallée des brumes\") takes 184 x 24"}},
        // Two lines of 33 on a page 60 high.
        TextCase{"ALineTooLongForTheOpenBook",
                 With(&Widths::book, 350),
                 {"Level.scene.json: Canvas/Sage.NPCGameObject.localizedString: 'Long' in fr "
                  "(\"Récolter cinq éclats de cœur\") takes "}},
        TextCase{"ALineTooLongForTheBookInEitherLocale",
                 With(&Widths::book, 200),
                 {"Canvas/Sage.NPCGameObject.localizedString: 'Long' in en", "'Long' in fr"}}));

}  // namespace
}  // namespace game::test
