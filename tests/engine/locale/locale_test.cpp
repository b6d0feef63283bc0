/*
 * Tests how text is looked up by table and entry in the selected locale, and how the data behind
 * it is checked. Some tests select locales and watch the effect on strings, change handlers and
 * LocalizeStringEvent labels, reading warnings through LogCapture. Others feed faulty tables and
 * content folders to the parser and the checks and compare the LoadErrors they collect. The
 * selected locale and the content directory are set through static calls, so everything in a test
 * shares them. The last tests run on the game's own data.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <vector>

#include "engine/data/DataCheck.h"

#include "engine/locale/LocalizationSettings.h"
#include "engine/locale/LocalizeStringEvent.h"
#include "engine/locale/StringTable.h"
#include "engine/render/Graphics.h"
#include "engine/runtime/Application.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"
#include "tests/support/EngineTest.h"

namespace engine::test {
namespace {

// Starts every test on the good fixture, with en at index 0 and fr at index 1; a test that needs
// other data sets the content directory again.
class LocaleTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    Application::SetContentDirectory(FixturePath("locale/good"));
  }
};

TEST_F(LocaleTest, TheSelectedLocaleByIndexDecidesEveryText) {
  const auto& locales = LocalizationSettings::AvailableLocales();
  ASSERT_EQ(locales.size(), 2u);
  EXPECT_EQ(locales[0].code, "en");
  EXPECT_EQ(locales[1].name, "Français");
  EXPECT_EQ(LocalizationSettings::SelectedLocaleIndex(), 0);
  EXPECT_EQ(LocalizedString("Table", "Next").GetLocalizedString(), "Next");

  // Declared before listener, so it is destroyed after it: the handler writes into this vector by
  // reference and must not outlive it.
  std::vector<std::string> changes;
  Object listener;  // ends with the test, and its handler with it
  LocalizationSettings::SelectedLocaleChanged().Subscribe(&listener,
                                                          [&](const Locale& l) { changes.push_back(l.code); });
  LocalizationSettings::SetSelectedLocale(1);
  LocalizationSettings::SetSelectedLocale(1);  // no change, no event
  EXPECT_EQ(LocalizedString("Table", "Next").GetLocalizedString(), "Suivant");
  EXPECT_EQ(LocalizationSettings::SelectedLocale()->code, "fr");
  EXPECT_EQ(changes, std::vector<std::string>{"fr"});

  LogCapture log;
  LocalizationSettings::SetSelectedLocale(5);
  EXPECT_TRUE(log.Contains("no locale at index 5"));
  EXPECT_EQ(LocalizationSettings::SelectedLocaleIndex(), 1);
}

TEST_F(LocaleTest, AMissingEntryShowsItsKeyAndWarnsOnce) {
  LocalizationSettings::SetSelectedLocale("fr");
  LogCapture log;
  EXPECT_EQ(LocalizationSettings::GetString("Table", "Only"), "Only");
  EXPECT_EQ(LocalizationSettings::GetString("Table", "Only"), "Only");  // in no locale
  EXPECT_EQ(LocalizationSettings::GetString("Nope", "Play"), "Play");
  // Two lookups of the same entry give one warning. An unknown table is handled as a missing
  // entry: the key comes back and no error is logged.
  EXPECT_EQ(log.Count("no entry 'Only' in table 'Table' (fr)"), 1);
  EXPECT_EQ(log.Count("no entry 'Play' in table 'Nope' (fr)"), 1);
  EXPECT_EQ(log.Count(LogLevel::Error), 0);

  // A label bound to a missing entry shows the key, and refreshing it does not warn again.
  LoadSceneJson(R"({"objects": [{"id": 1, "name": "Label", "components": [{"type": "Text"}]}]})");
  auto* updater = GameObject::Find("Label")->AddComponent<LocalizeStringEvent>();
  updater->SetStringReference({"Table", "Gone"});
  updater->RefreshString();
  updater->RefreshString();
  EXPECT_EQ(GameObject::Find("Label")->GetComponent<Text>()->text, "Gone");
  EXPECT_EQ(log.Count("no entry 'Gone' in table 'Table' (fr)"), 1);

  // An unknown locale is refused and the selection stays.
  LocalizationSettings::SetSelectedLocale("de");
  EXPECT_TRUE(log.Contains("unknown locale 'de'"));
  EXPECT_EQ(LocalizationSettings::SelectedLocale()->code, "fr");
}

TEST_F(LocaleTest, AnUpdaterAddedAtRunTimeFeedsItsHandlerAndTextAgainOnEveryLocaleChange) {
  LoadSceneJson(R"({"objects": [{"id": 1, "name": "Label", "components": [{"type": "Text"}]}]})");
  GameObject* label = GameObject::Find("Label");
  auto* updater = label->AddComponent<LocalizeStringEvent>();
  std::vector<std::string> seen;
  updater->OnUpdateString.Subscribe(updater, [&](const std::string& s) { seen.push_back(s); });
  EXPECT_TRUE(updater->IsEmpty());
  // With an empty reference a refresh calls no handler, so seen holds nothing until a reference is
  // set.
  updater->RefreshString();  // nothing to show yet
  EXPECT_TRUE(seen.empty());

  updater->SetStringReference({"Table", "Next"});
  updater->RefreshString();
  EXPECT_EQ(label->GetComponent<Text>()->text, "Next");
  // No RefreshString is called here: the locale change alone drives the updater. The exact list
  // below also shows that each text reached the handler once.
  LocalizationSettings::SetSelectedLocale(1);
  EXPECT_EQ(label->GetComponent<Text>()->text, "Suivant");
  EXPECT_EQ(seen, (std::vector<std::string>{"Next", "Suivant"}));

  // A disabled updater waits; it shows the current text when enabled again.
  updater->SetEnabled(false);
  // The change to English passes the disabled updater by, so seen keeps its two texts. Enabling it
  // then delivers "Next", which differs from the last text seen, so the check cannot pass on an
  // old one.
  LocalizationSettings::SetSelectedLocale(0);
  EXPECT_EQ(seen.size(), 2u);
  updater->SetEnabled(true);
  EXPECT_EQ(seen.back(), "Next");
}

TEST_F(LocaleTest, AnAuthoredUpdaterShowsItsTextAndItsTableIsChecked) {
  LoadSceneJson(R"({"objects": [{"id": 1, "name": "Label", "components": [{"type": "Text"},
      {"type": "LocalizeStringEvent", "stringReference": {"table": "Table", "entry": "OK"}}]}]})");
  EXPECT_EQ(GameObject::Find("Label")->GetComponent<Text>()->text, "OK");

  LogCapture log;
  // A wrong table name fails the whole scene, so the load returns null, and the message gives the
  // path down to the field.
  EXPECT_EQ(LoadSceneJson(R"({"objects": [{"id": 1, "name": "Sign", "components": [
      {"type": "LocalizeStringEvent", "stringReference": {"table": "Tabel", "entry": "OK"}}]}]})",
                          "Misspelt"),
            nullptr);
  EXPECT_TRUE(log.Contains("Misspelt.scene.json: Sign.LocalizeStringEvent.stringReference.table: no string table 'Tabel'"));
}

TEST_F(LocaleTest, BadLocaleFilesAreLoadErrorsNamingFileTableAndEntry) {
  Application::SetContentDirectory(FixturePath("locale/bad"));
  LogCapture log;
  LoadErrors errors;
  LocalizationSettings::Check(errors);
  const std::string dir = FixturePath("locale/bad/locale/");
  const std::vector<std::string> expected = {
      dir + "Menu.de.json: table 'Menu' (de).locale: unknown locale 'de'",
      dir + "Other.en.json: table 'Other' (en), entry 'Count': expected a string",
      dir + "Table.en.json: table 'Table' (en), entry 'Next': duplicate entry",
  };
  // The whole list is compared, so an extra error or another order fails too.
  EXPECT_EQ(errors.list, expected);
  for (const std::string& e : expected) EXPECT_TRUE(log.Contains(e)) << e;
  // A table with an error is not used: its texts show their keys.
  EXPECT_EQ(LocalizationSettings::GetString("Table", "OK"), "OK");
  EXPECT_FALSE(LocalizationSettings::GetString("Table", "Next") == "Again");
}

// Parse itself has to find a repeated key, because a JSON object normally holds one value per key
// and the repeat is gone once it is built. Each faulty case here yields no table and exactly one
// error.
TEST(StringTableTest, DuplicatesAreFoundWhereverTheyStand) {
  struct Case {
    const char* text;
    const char* error;  // empty when the table is good
  };
  const Case cases[] = {
      {R"({"A": "1", "B": "2"})", ""},
      {R"({"A": "1", "B": "2", "A": "3"})", "f.json: table 'T' (en), entry 'A': duplicate entry"},
      {R"({"A": "1", "a": "2"})", ""},  // keys are case-sensitive
      {R"(["A", "B"])", "f.json: table 'T' (en): expected an object of entries"},
      {R"({"A": "1",)", "f.json: bad JSON"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    LoadErrors errors;
    auto table = StringTable::Parse(c.text, "f.json", "T", "en", errors);
    if (std::string(c.error).empty()) {
      ASSERT_TRUE(table.has_value());
      EXPECT_TRUE(errors.empty());
    } else {
      EXPECT_FALSE(table.has_value());
      ASSERT_EQ(errors.list.size(), 1u);
      // rfind with position 0 matches only at the start, so this is a prefix test; it lets the bad
      // JSON message carry more text after the fixed part.
      EXPECT_EQ(errors.list[0].rfind(c.error, 0), 0u) << errors.list[0];
    }
  }
}

// Every locale carries every table with every entry and a text for it, and
// every string reference of the authored files names an entry.
TEST_F(LocaleTest, TheDataCheckFindsMissingTranslationsAndReferencesToNoEntry) {
  struct Case {
    const char* name;
    const char* frTable;     // Table.fr.json; Table.en.json is {"Next": "Next", "OK": "OK", "Blank": ""}
    const char* menuFr;      // Menu.fr.json, or nullptr for none (Menu.en.json is {"Play": "Play"})
    const char* templ;       // templates/Sign.json, or nullptr
    const char* asset;       // assets/Guide.json, or nullptr
    const char* error;       // a fragment of the one error, empty when the data is good
  };
  const char* sign = R"({"name": "Sign", "components": [{"type": "Text"},
      {"type": "LocalizeStringEvent", "stringReference": {"table": "Table", "entry": "%s"}}]})";
  auto signWith = [&](const char* entry) {
    std::string s = sign;
    return s.replace(s.find("%s"), 2, entry);
  };
  // The cases keep c_str() pointers into these strings, so they must be named variables that live
  // as long as the array.
  const std::string nextSign = signWith("Next"), typoSign = signWith("Nxet"), menuSign = signWith("Play");
  // Blank is empty in both locales and is no fault, while an empty OK is one because English has a
  // text for it. A missing entry is charged to the file that lacks it, so Extra, found only in
  // French, is reported against Table.en.json. Play exists in Menu but not in Table, so a
  // reference is judged by its own table.
  const Case cases[] = {
      {"good", R"({"Next": "Suivant", "OK": "D'accord", "Blank": ""})", R"({"Play": "Jouer"})", nextSign.c_str(),
       R"({"pages": [{"table": "Table", "entry": "OK"}, {"table": "Menu", "entry": "Play"}]})", ""},
      {"missing", R"({"Next": "Suivant", "Blank": ""})", R"({"Play": "Jouer"})", nullptr, nullptr,
       "Table.fr.json: table 'Table' (fr), entry 'OK': missing; another locale has it"},
      {"only here", R"({"Next": "Suivant", "OK": "D'accord", "Blank": "", "Extra": "En plus"})", R"({"Play": "Jouer"})",
       nullptr, nullptr, "Table.en.json: table 'Table' (en), entry 'Extra': missing"},
      {"blank", R"({"Next": "Suivant", "OK": "", "Blank": ""})", R"({"Play": "Jouer"})", nullptr, nullptr,
       "Table.fr.json: table 'Table' (fr), entry 'OK': empty text; another locale has one"},
      {"no table", R"({"Next": "Suivant", "OK": "D'accord", "Blank": ""})", nullptr, nullptr, nullptr,
       "Menu.fr.json: table 'Menu' (fr): no such file; every locale needs every table"},
      {"typo", R"({"Next": "Suivant", "OK": "D'accord", "Blank": ""})", R"({"Play": "Jouer"})", typoSign.c_str(),
       nullptr, "templates/Sign.json: components[1].stringReference: no entry 'Nxet' in string table 'Table'"},
      {"other table", R"({"Next": "Suivant", "OK": "D'accord", "Blank": ""})", R"({"Play": "Jouer"})",
       menuSign.c_str(), nullptr, "templates/Sign.json: components[1].stringReference: no entry 'Play' in string table 'Table'"},
      {"in a list", R"({"Next": "Suivant", "OK": "D'accord", "Blank": ""})", R"({"Play": "Jouer"})", nullptr,
       R"({"pages": [{"table": "Table", "entry": "OK"}, {"table": "Menu", "entry": "Ok"}]})",
       "assets/Guide.json: pages[1]: no entry 'Ok' in string table 'Menu'"},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A folder of its own for each case, c0, c1 and so on, so that optional files of an earlier
    // case cannot slip into a later one.
    const std::string dir = saveDir + "/c" + std::to_string(n++);
    std::filesystem::create_directories(dir + "/locale");
    std::filesystem::create_directories(dir + "/scenes");
    // Each stream is a temporary that closes at the end of its statement, so the files are
    // complete before the check reads them. A stream does not create folders, hence the calls
    // above.
    std::ofstream(dir + "/build.json") << R"({"scenes": ["Level"]})";
    std::ofstream(dir + "/scenes/Level.scene.json") << R"({"objects": []})";
    std::ofstream(dir + "/locale/Locales.json") << R"({"locales": [{"code": "en"}, {"code": "fr"}]})";
    std::ofstream(dir + "/locale/Table.en.json") << R"({"Next": "Next", "OK": "OK", "Blank": ""})";
    std::ofstream(dir + "/locale/Table.fr.json") << c.frTable;
    std::ofstream(dir + "/locale/Menu.en.json") << R"({"Play": "Play"})";
    if (c.menuFr) std::ofstream(dir + "/locale/Menu.fr.json") << c.menuFr;
    if (c.templ) {
      std::filesystem::create_directories(dir + "/templates");
      std::ofstream(dir + "/templates/Sign.json") << c.templ;
    }
    if (c.asset) {
      std::filesystem::create_directories(dir + "/assets");
      std::ofstream(dir + "/assets/Guide.json") << c.asset;
    }
    Application::SetContentDirectory(dir);
    LoadErrors errors;
    LogCapture quiet;
    CheckAllData(errors);
    // CheckAllData may report other things about so bare a folder, so only errors about locale
    // files or string tables are counted.
    const auto ours = std::count_if(errors.list.begin(), errors.list.end(), [](const std::string& e) {
      return e.find("locale/") != std::string::npos || e.find("string table") != std::string::npos;
    });
    if (std::string(c.error).empty()) {
      EXPECT_EQ(ours, 0) << errors.Joined();
      continue;
    }
    // A single fault must give a single error: without Menu.fr.json there is one for the file and
    // none for its entry Play.
    EXPECT_EQ(ours, 1) << errors.Joined();
    EXPECT_TRUE(std::any_of(errors.list.begin(), errors.list.end(),
                            [&](const std::string& e) { return e.find(c.error) != std::string::npos; }))
        << errors.Joined();
  }
}

TEST_F(LocaleTest, TheGamesTablesLoadCleanAndEveryLocaleHasEveryEntry) {
  Application::SetContentDirectory(DataPath(""));
  LoadErrors errors;
  LocalizationSettings::Check(errors);
  EXPECT_TRUE(errors.empty()) << errors.Joined();
  const auto& locales = LocalizationSettings::AvailableLocales();
  ASSERT_GE(locales.size(), 2u);
  // The code names these entries of "Table"; each locale must have them.
  for (const char* entry : {"Finish", "UnFinish", "Null", "Next", "OK", "Equip", "Remove", "Use", "Used"}) {
    for (size_t i = 0; i < locales.size(); ++i) {
      LocalizationSettings::SetSelectedLocale(static_cast<int>(i));
      LogCapture log;
      // The returned text is ignored because a missing entry gives back its key, which for "OK"
      // could look right; only the warning tells. The capture is new for each lookup, so its count
      // starts at zero.
      LocalizationSettings::GetString("Table", entry);
      EXPECT_EQ(log.Count(LogLevel::Warning), 0) << entry << " in " << locales[i].code;
    }
  }
}

// French sets a space before ? ! : and ; : in the game's tables a no-break
// one, so that a label broken into lines never starts a line with the sign.
TEST_F(LocaleTest, TheGamesFrenchKeepsEachPunctuationSignOnTheLineOfItsWord) {
  std::ifstream in(DataPath("locale/Table.fr.json"));
  const Json table = Json::parse(in);
  // The signs are sought with a plain space before them. A no-break space is other bytes in UTF-8
  // and does not match.
  for (const auto& [entry, text] : table.items())
    for (const char* sign : {" ?", " !", " :", " ;"})
      EXPECT_EQ(text.get<std::string>().find(sign), std::string::npos) << entry << ": " << text;

  // The width holds "Se déconnecter" but not the sign after it. With a plain space the line breaks
  // there and "?" is left alone; with a no-break space "déconnecter ?" is one word, so the break
  // falls after "Se" instead.
  const float room = Graphics::Get().MeasureText("Se déconnecter", 22).x + 2;
  EXPECT_EQ(Text::Wrap("Se déconnecter ?", 22, room).back(), "?") << "a plain space lets the sign fall alone";
  EXPECT_EQ(Text::Wrap("Se déconnecter\u00a0?", 22, room).back(), "déconnecter\u00a0?");
}

}  // namespace
}  // namespace engine::test
