/*
 * Resolves a table and entry pair through LocalizationSettings, anew on each call.
 */
#include "engine/locale/LocalizedString.h"

#include "engine/locale/LocalizationSettings.h"

namespace engine {

std::string LocalizedString::GetLocalizedString() const {
  return LocalizationSettings::GetString(table, entry);
}

}  // namespace engine
