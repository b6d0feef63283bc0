/*
 * Loads the list of locales and their string tables from the content directory's locale folder,
 * and answers text lookups in the selected locale. All state sits in one static object: queries
 * reach it through Ensure, which loads on first use or when the content directory has changed,
 * while subscribing and resetting touch it without loading. A load reads the list first, then the
 * table files checked against it, then compares the tables with each other. Problems are collected
 * and logged rather than thrown, so whatever could be read stays usable.
 */
#include "engine/locale/LocalizationSettings.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "engine/data/SceneLoader.h"
#include "engine/locale/StringTable.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Log.h"

namespace engine {

namespace {

constexpr const char* kListFile = "Locales.json";

struct LocaleState {
  bool loaded = false;
  std::string dir;
  std::vector<Locale> locales;
  std::map<std::pair<std::string, std::string>, StringTable> tables;  // by (table, locale code)
  // Holds a table's name even when none of its files parsed.
  std::set<std::string> tableNames;
  // Entered before parsing, so a broken file is told apart from an absent one.
  std::set<std::pair<std::string, std::string>> files;  // (table, locale code) of every table file read
  LoadErrors errors;
  std::set<std::string> warned;
  // Index into locales, or -1 when there is none to select.
  int selected = -1;
  // Subscriptions outlive a reload; only Reset clears them.
  Event<const Locale&> changed;
};

LocaleState& S() {
  static LocaleState s;
  return s;
}

// Fails only when the file cannot be opened. Binary mode keeps the bytes as they are on every
// platform.
bool ReadText(const std::string& path, std::string& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::stringstream ss;
  ss << in.rdbuf();
  out = ss.str();
  return true;
}

void ReadList(LocaleState& s, const std::string& path) {
  std::string text;
  if (!ReadText(path, text)) {
    s.errors.Add(path + ": cannot open the list of locales");
    return;
  }
  Json doc;
  if (!SceneLoader::ParseJson(text, path, doc, s.errors)) return;
  auto list = doc.is_object() ? doc.find("locales") : doc.end();
  if (!doc.is_object() || list == doc.end() || !list->is_array()) {
    s.errors.Add(path + ": Locales.locales: expected a list of {\"code\": ..., \"name\": ...}");
    return;
  }
  for (size_t i = 0; i < list->size(); ++i) {
    const Json& e = (*list)[i];
    const std::string where = path + ": Locales.locales[" + std::to_string(i) + "]";
    if (!e.is_object() || !e.contains("code") || !e["code"].is_string() ||
        (e.contains("name") && !e["name"].is_string())) {
      s.errors.Add(where + ": expected {\"code\": ..., \"name\": ...}");
      // A faulty item is skipped and the rest of the list is still read, so one load reports all
      // bad items.
      continue;
    }
    Locale l{e["code"].get<std::string>(), e.value("name", std::string())};
    // Codes must be unique, since tables and the selection are looked up by code. The first of two
    // equal ones stays.
    bool repeated = std::any_of(s.locales.begin(), s.locales.end(), [&](const Locale& o) { return o.code == l.code; });
    if (repeated || l.code.empty()) {
      s.errors.Add(where + ".code: " + (repeated ? "locale '" + l.code + "' is listed twice" : "empty code"));
      continue;
    }
    s.locales.push_back(std::move(l));
  }
}

void ReadTable(LocaleState& s, const std::filesystem::path& file) {
  const std::string path = file.string();
  const std::string stem = file.stem().string();  // "Table.en"
  // Splits at the last dot, so a table name may contain dots itself: "Menu.Main.en" is table
  // "Menu.Main" in locale "en". "Table", ".en" and "Table." are refused, as one part would be
  // absent.
  const size_t dot = stem.rfind('.');
  if (dot == std::string::npos || dot == 0 || dot + 1 == stem.size()) {
    s.errors.Add(path + ": a string table file is named <Table>.<locale>.json");
    return;
  }
  std::string table = stem.substr(0, dot), code = stem.substr(dot + 1);
  bool known = std::any_of(s.locales.begin(), s.locales.end(), [&](const Locale& l) { return l.code == code; });
  if (!known) {
    s.errors.Add(path + ": table '" + table + "' (" + code + ").locale: unknown locale '" + code + "'");
    return;
  }
  std::string text;
  if (!ReadText(path, text)) {
    s.errors.Add(path + ": cannot open the file");
    return;
  }
  // Both sets are filled before the parse, so that CheckComplete still demands the table of the
  // other locales and does not call a file that fails to parse missing.
  s.tableNames.insert(table);
  s.files.emplace(table, code);
  if (auto t = StringTable::Parse(text, path, table, code, s.errors))
    s.tables.emplace(std::make_pair(table, code), std::move(*t));
}

// Every locale has every table, and each table the same entries with a text.
// A text blank in every locale is a deliberate blank (a label cleared by the
// code); blank in some locales only, it is a missing translation.
void CheckComplete(LocaleState& s) {
  for (const std::string& table : s.tableNames) {
    // Needs the counts of all locales before any is judged. With "Start" filled in en and blank in
    // fr, the count is 1 and fr is reported; blank in both, it is 0 and neither is.
    std::map<std::string, int> filled;  // entry -> locales with a text for it
    std::set<std::string> keys;
    for (const auto& [key, t] : s.tables)
      if (key.first == table)
        for (const auto& [entry, text] : t.entries) {
          keys.insert(entry);
          filled[entry] += text.empty() ? 0 : 1;
        }
    for (const Locale& l : s.locales) {
      const std::string file = s.dir + "/" + table + "." + l.code + ".json";
      const std::string where = file + ": table '" + table + "' (" + l.code + ")";
      if (!s.files.count({table, l.code})) {
        s.errors.Add(where + ": no such file; every locale needs every table");
        continue;
      }
      auto t = s.tables.find({table, l.code});
      if (t == s.tables.end()) continue;  // its own errors are reported
      for (const std::string& entry : keys) {
        const std::string* text = t->second.Find(entry);
        if (!text)
          s.errors.Add(where + ", entry '" + entry + "': missing; another locale has it");
        else if (text->empty() && filled[entry] > 0)
          s.errors.Add(where + ", entry '" + entry + "': empty text; another locale has one");
      }
    }
  }
}

void Load(LocaleState& s) {
  // Taken before the lists are cleared. The code is kept rather than the index because a reload
  // may list the locales in another order.
  std::string keepCode = s.selected >= 0 && s.selected < static_cast<int>(s.locales.size())
                             ? s.locales[static_cast<size_t>(s.selected)].code
                             : "";
  // Set even if the load goes on to fail, so that a faulty folder is not read and logged again at
  // every query.
  s.loaded = true;
  s.dir = Application::ContentDirectory() + "/locale";
  s.locales.clear();
  s.tables.clear();
  s.tableNames.clear();
  s.files.clear();
  s.errors = {};
  s.warned.clear();
  std::error_code ec;
  // Without the folder nothing is loaded and no error is added; the selection then becomes -1.
  if (std::filesystem::is_directory(s.dir, ec)) {
    ReadList(s, s.dir + "/" + kListFile);
    std::vector<std::filesystem::path> files;
    for (auto& e : std::filesystem::directory_iterator(s.dir, ec))
      if (e.path().extension() == ".json" && e.path().filename() != kListFile) files.push_back(e.path());
    // Directory order is unspecified; sorting gives the errors the same order in each run.
    std::sort(files.begin(), files.end());
    // The list must have been read by now, because ReadTable refuses codes that are not in it.
    for (auto& f : files) ReadTable(s, f);
    CheckComplete(s);
  }
  for (const std::string& e : s.errors.list) Log::Error("{}", e);
  // Falls back to the first listed locale unless the kept code is still listed. The changed event
  // is not raised here, even if the selection moves.
  s.selected = s.locales.empty() ? -1 : 0;
  for (size_t i = 0; i < s.locales.size(); ++i)
    if (s.locales[i].code == keepCode) s.selected = static_cast<int>(i);
}

LocaleState& Ensure() {
  LocaleState& s = S();
  // Comparing the folder makes a changed content directory take effect at the next query. Such a
  // reload invalidates references and pointers to locales handed out earlier.
  if (!s.loaded || s.dir != Application::ContentDirectory() + "/locale") Load(s);
  return s;
}

// Keeps a text that is looked up every frame from filling the log. A reload forgets the keys, so a
// warning can appear once more.
void WarnOnce(LocaleState& s, const std::string& key, const std::string& message) {
  if (s.warned.insert(key).second) Log::Warning("{}", message);
}

}  // namespace

const std::vector<Locale>& LocalizationSettings::AvailableLocales() { return Ensure().locales; }

// Null when no locale is listed. The pointer goes into the list and is not to be kept across a
// reload or Reset.
const Locale* LocalizationSettings::SelectedLocale() {
  LocaleState& s = Ensure();
  return s.selected >= 0 ? &s.locales[static_cast<size_t>(s.selected)] : nullptr;
}

int LocalizationSettings::SelectedLocaleIndex() { return Ensure().selected; }

void LocalizationSettings::SetSelectedLocale(int index) {
  LocaleState& s = Ensure();
  if (index < 0 || index >= static_cast<int>(s.locales.size())) {
    Log::Error("Localization: no locale at index {} ({} listed)", index, s.locales.size());
    return;
  }
  if (index == s.selected) return;
  // Stored before the event is raised, so that listeners asking for strings already get the new
  // locale.
  s.selected = index;
  s.changed.Invoke(s.locales[static_cast<size_t>(index)]);
}

void LocalizationSettings::SetSelectedLocale(const std::string& code) {
  const auto& list = AvailableLocales();
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i].code == code) return SetSelectedLocale(static_cast<int>(i));
  Log::Error("Localization: unknown locale '{}'", code);
}

// Uses S and not Ensure, so subscribing does not read any files.
Event<const Locale&>& LocalizationSettings::SelectedLocaleChanged() { return S().changed; }

std::string LocalizationSettings::GetString(const std::string& table, const std::string& entry) {
  LocaleState& s = Ensure();
  if (s.selected < 0) {
    // This key holds one line break and those for absent entries at least two, so they cannot
    // collide.
    WarnOnce(s, "\n", "Localization: no locale is listed; texts show their keys");
    return entry;
  }
  const std::string& code = s.locales[static_cast<size_t>(s.selected)].code;
  auto it = s.tables.find({table, code});
  // Only the selected locale is searched; there is no fallback to another one. An entry that
  // exists with a blank text returns that blank, not its key.
  if (it != s.tables.end())
    if (const std::string* text = it->second.Find(entry)) return *text;
  WarnOnce(s, table + "\n" + entry + "\n" + code,
           "Localization: no entry '" + entry + "' in table '" + table + "' (" + code + ")");
  return entry;
}

const std::string* LocalizationSettings::Find(const std::string& table, const std::string& entry,
                                             const std::string& code) {
  LocaleState& s = Ensure();
  auto it = s.tables.find({table, code});
  return it == s.tables.end() ? nullptr : it->second.Find(entry);
}

bool LocalizationSettings::HasTable(const std::string& table) { return Ensure().tableNames.count(table) > 0; }

// One locale having the entry is enough; gaps between locales are left to CheckComplete.
bool LocalizationSettings::HasEntry(const std::string& table, const std::string& entry) {
  for (const auto& [key, t] : Ensure().tables)
    if (key.first == table && t.Find(entry)) return true;
  return false;
}

// Walks the whole document and builds the path as it descends: a reference in the field label of
// the first element of items is reported at "items[0].label".
void LocalizationSettings::CheckReferences(const Json& doc, const std::string& file, const std::string& path,
                                           LoadErrors& errors) {
  if (doc.is_array()) {
    for (size_t i = 0; i < doc.size(); ++i)
      CheckReferences(doc[i], file, path + "[" + std::to_string(i) + "]", errors);
    return;
  }
  if (!doc.is_object()) return;
  auto table = doc.find("table"), entry = doc.find("entry");
  // An object with both strings counts as a reference and is not searched further. If either is
  // empty it names no text and passes.
  if (table != doc.end() && entry != doc.end() && table->is_string() && entry->is_string()) {
    const std::string t = table->get<std::string>(), e = entry->get<std::string>();
    if (!t.empty() && !e.empty() && !HasEntry(t, e))
      errors.Add(file + ": " + path + ": no entry '" + e + "' in string table '" + t + "'");
    return;
  }
  for (auto& [key, value] : doc.items()) CheckReferences(value, file, path.empty() ? key : path + "." + key, errors);
}

const LoadErrors& LocalizationSettings::Errors() { return Ensure().errors; }

void LocalizationSettings::Check(LoadErrors& errors) {
  // Forces a fresh read from disk, so the check sees the files as they are now. The selected
  // locale is carried over by its code.
  S().loaded = false;
  for (const std::string& e : Ensure().errors.list) errors.Add(e);
}

void LocalizationSettings::Reset() {
  LocaleState& s = S();
  s.loaded = false;
  // Must be cleared along with the list, or the next load would have an old choice to carry over.
  // After Reset it starts at the first listed locale.
  s.selected = -1;
  s.changed.Clear();
  s.locales.clear();
  s.tables.clear();
  s.tableNames.clear();
  s.files.clear();
  s.errors = {};
  s.warned.clear();
}

}  // namespace engine
