#pragma once
// The locales, the selected locale and the string tables.
//
// data/locale/Locales.json lists the locales in order (the settings store
// the selected one by index):
//
//   {"locales": [{"code": "en", "name": "English"}, {"code": "fr", "name": "Français"}]}
//
// and data/locale/<Table>.<code>.json holds one table in one locale. Every
// file is read when the locale data is first used (and again after a change
// of the content directory); a table file of a locale the list does not
// name, a repeated entry, a table missing from a locale, an entry one
// locale has and another lacks (or leaves blank) and a bad file are load
// errors naming the file, the table and the entry. The first locale is selected at start.
#include <string>
#include <vector>

#include "engine/data/FieldSet.h"
#include "engine/locale/Locale.h"
#include "engine/runtime/Event.h"

namespace engine {

class LocalizationSettings {
 public:
  static const std::vector<Locale>& AvailableLocales();
  // nullptr when no locale is listed.
  static const Locale* SelectedLocale();
  static int SelectedLocaleIndex();  // -1 when no locale is listed
  // Selects the locale at `index` of the list (an index outside it is
  // refused with an error); raises SelectedLocaleChanged when it changes.
  static void SetSelectedLocale(int index);
  static void SetSelectedLocale(const std::string& code);
  static Event<const Locale&>& SelectedLocaleChanged();

  // The entry's text in the selected locale. A missing table or entry gives
  // the entry's key and logs one warning per table, entry and locale.
  static std::string GetString(const std::string& table, const std::string& entry);
  // The entry's text in the locale of that code; null when it has none (no warning).
  static const std::string* Find(const std::string& table, const std::string& entry, const std::string& code);
  // Whether some locale has a table of that name.
  static bool HasTable(const std::string& table);
  // Whether some locale's table of that name has the entry (once the tables
  // are complete, every locale's has it).
  static bool HasEntry(const std::string& table, const std::string& entry);
  // Reports every string reference in `doc`, an object with string members
  // "table" and "entry" at any depth, that names no entry of its table; an
  // error names `file` and the reference's place under `path`.
  static void CheckReferences(const Json& doc, const std::string& file, const std::string& path, LoadErrors& errors);

  // Errors found reading the locale files (also written to the log once).
  static const LoadErrors& Errors();
  // Reads every locale file again and adds its errors to `errors` (data checks).
  static void Check(LoadErrors& errors);

  // Forgets everything read and selected (tests; a new content directory).
  static void Reset();
};

}  // namespace engine
