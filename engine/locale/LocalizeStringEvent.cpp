/*
 * Resolves a string reference in the selected locale and passes the text to the object's Text and
 * to subscribers. Enabling subscribes to locale changes and refreshes at once, so a change made
 * while disabled shows on the next enable.
 */
#include "engine/locale/LocalizeStringEvent.h"

#include "engine/data/TypeRegistry.h"
#include "engine/locale/LocalizationSettings.h"
#include "engine/ui/Text.h"

namespace engine {

void LocalizeStringEvent::Fields(FieldSet& f) { f("stringReference", stringReference); }

void LocalizeStringEvent::OnLoaded(LoadContext& ctx) {
  const std::string& table = stringReference.table;
  if (!table.empty() && !LocalizationSettings::HasTable(table))
    ctx.Error("stringReference.table", "no string table '" + table + "' in any locale");
}

void LocalizeStringEvent::OnEnable() {
  // A non-zero token means the subscription is already held, so enabling twice adds no second
  // handler.
  if (!localeToken_)
    localeToken_ =
        LocalizationSettings::SelectedLocaleChanged().Subscribe(this, [this](const Locale&) { RefreshString(); });
  RefreshString();
}

void LocalizeStringEvent::OnDisable() {
  LocalizationSettings::SelectedLocaleChanged().Unsubscribe(localeToken_);
  localeToken_ = 0;
}

void LocalizeStringEvent::RefreshString() {
  if (stringReference.IsEmpty()) return;
  std::string s = stringReference.GetLocalizedString();
  // The label is written before the event, so a handler that sets the Text itself has the last
  // word.
  if (Text* t = GetComponent<Text>()) t->text = s;
  OnUpdateString.Invoke(s);
}

}  // namespace engine
