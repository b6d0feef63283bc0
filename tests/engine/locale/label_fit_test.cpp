// The data check that a label kept in the selected locale holds its text in
// every locale: laid out as it is drawn (font size, wrapping at its width),
// the text must fit the label's rect, or it is a load error naming the file,
// the object, the entry and the locale.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "engine/data/DataCheck.h"
#include "engine/runtime/Application.h"
#include "tests/support/ContentFolder.h"
#include "tests/support/EngineTest.h"

namespace engine::test {
namespace {

// At font size 24 in the game's font, "Clear data" takes 126 x 28 and
// "Effacer les données" 238 x 28 ("Effacer les", 127 wide, and "données" when broken at 200).
constexpr const char* kEnglish = R"({"ClearData": "Clear data"})";
constexpr const char* kFrench = R"({"ClearData": "Effacer les données"})";

// A label object showing the entry, with its rect's fields and its Text's.
std::string Label(const std::string& name, const std::string& rect, bool wrap) {
  return R"({"name": ")" + name + R"(", "components": [{"type": "RectTransform", )" + rect +
         R"(}, {"type": "Text", "fontSize": 24, "wrap": )" + (wrap ? "true" : "false") +
         R"(}, {"type": "LocalizeStringEvent", "stringReference": {"table": "Table", "entry": "ClearData"}}]})";
}
constexpr const char* kStretched = R"("anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [-16, 0])";
std::string Sized(int w, int h) { return R"("sizeDelta": [)" + std::to_string(w) + ", " + std::to_string(h) + "]"; }

// A scene whose canvas holds `child`.
std::string SceneWith(const std::string& child) {
  return R"({"objects": [{"name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"}],
             "children": [)" +
         child + "]}]}";
}
// A button of 200 x 40 with the label stretched over it, less 8 on each side.
std::string Button(const std::string& rect) {
  return R"({"name": "Button", "components": [{"type": "RectTransform", )" + rect + R"(}], "children": [)" +
         Label("Label", kStretched, false) + "]}";
}

struct FitCase {
  const char* what;
  std::map<std::string, std::string> files;  // path in the content folder -> text, over the base folder
  std::vector<std::string> faults;            // a fragment of each error expected, in order
  friend void PrintTo(const FitCase& c, std::ostream* os) { *os << c.what; }
};

class LabelFitCheck : public EngineTest, public ::testing::WithParamInterface<FitCase> {};

TEST_P(LabelFitCheck, ALabelTooSmallForItsTextInSomeLocaleIsALoadError) {
  const FitCase& c = GetParam();
  const std::string root = saveDir + "/content";
  std::map<std::string, std::string> files = {
      {"build.json", R"({"scenes": ["Level"]})"},
      {"locale/Locales.json", R"({"locales": [{"code": "en"}, {"code": "fr"}]})"},
      {"locale/Table.en.json", kEnglish},
      {"locale/Table.fr.json", kFrench},
      {"scenes/Level.scene.json", SceneWith(Label("Label", Sized(240, 40), false))}};
  for (auto& [path, text] : c.files) files[path] = text;
  UseContentFolder(root, files);

  LoadErrors errors;
  CheckAllData(errors);
  std::vector<std::string> ours;
  std::copy_if(errors.list.begin(), errors.list.end(), std::back_inserter(ours), [](const std::string& e) {
    return e.find("LocalizeStringEvent.stringReference: '") != std::string::npos;
  });
  ASSERT_EQ(ours.size(), c.faults.size()) << errors.Joined();
  for (size_t i = 0; i < ours.size(); ++i) EXPECT_NE(ours[i].find(c.faults[i]), std::string::npos) << ours[i];
}

const std::string kScene = "scenes/Level.scene.json";

INSTANTIATE_TEST_SUITE_P(
    Cases, LabelFitCheck,
    ::testing::Values(
        FitCase{"RoomForBothLocales", {}, {}},
        FitCase{"TooNarrowForTheFrench",
                {{kScene, SceneWith(Label("Label", Sized(200, 40), false))}},
                {"Level.scene.json: Canvas/Label.LocalizeStringEvent.stringReference: 'ClearData' in fr "
                 "(\"Effacer les données\") takes 238 x 28 at font size 24; its box is 200 x 40"}},
        FitCase{"TooNarrowForEither",
                {{kScene, SceneWith(Label("Label", Sized(120, 40), false))}},
                {"'ClearData' in en (\"Clear data\") takes 126 x 28", "'ClearData' in fr"}},
        // Wrapped, the French takes two lines of 28.
        FitCase{"WrappedOnTwoLinesThatFit", {{kScene, SceneWith(Label("Label", Sized(200, 60), true))}}, {}},
        FitCase{"WrappedOnTwoLinesTooTallForTheBox",
                {{kScene, SceneWith(Label("Label", Sized(200, 40), true))}},
                {"'ClearData' in fr (\"Effacer les données\") takes 127 x 56 at font size 24, wrapped; its box is "
                 "200 x 40"}},
        FitCase{"StretchedOverATooSmallButton",
                {{kScene, SceneWith(Button(Sized(200, 40)))}},
                {"Level.scene.json: Canvas/Button/Label.LocalizeStringEvent.stringReference: 'ClearData' in fr "
                 "(\"Effacer les données\") takes 238 x 28 at font size 24; its box is 184 x 40"}},
        FitCase{"StretchedOverAButtonWithRoom", {{kScene, SceneWith(Button(Sized(260, 40)))}}, {}},
        // A template is judged alone when its top rect has a size of its own...
        FitCase{"InATemplateOfItsOwnSize",
                {{"templates/Row.json", Button(Sized(200, 40))}},
                {"templates/Row.json: Button/Label.LocalizeStringEvent.stringReference: 'ClearData' in fr"}},
        // ...and where it is placed when its top rect stretches over a parent.
        FitCase{"InAStretchedTemplatePlacedInATooSmallBox",
                {{"templates/Row.json", Button(kStretched)},
                 {kScene, SceneWith(R"({"name": "Slot", "components": [{"type": "RectTransform", "sizeDelta": [216, 40]}],
                                        "children": [{"template": "Row"}]})")}},
                {"Level.scene.json: Canvas/Slot/Button/Label.LocalizeStringEvent.stringReference: 'ClearData' in fr "
                 "(\"Effacer les données\") takes 238 x 28 at font size 24; its box is 184 x 40"}}));

}  // namespace
}  // namespace engine::test
