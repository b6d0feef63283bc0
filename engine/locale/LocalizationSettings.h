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
// name, a repeated entry or a bad file is a load error naming the file, the
// table and the entry. The first locale is selected at start.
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
  // Whether some locale has a table of that name.
  static bool HasTable(const std::string& table);

  // Errors found reading the locale files (also written to the log once).
  static const LoadErrors& Errors();
  // Reads every locale file again and adds its errors to `errors` (data checks).
  static void Check(LoadErrors& errors);

  // Forgets everything read and selected (tests; a new content directory).
  static void Reset();
};

}  // namespace engine
