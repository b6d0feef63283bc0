#include "engine/data/DataCheck.h"
#include "engine/data/TypeRegistry.h"
#include "engine/locale/LocalizationSettings.h"
#include "engine/locale/LocalizeStringEvent.h"
#include "engine/runtime/RunOptions.h"

namespace engine {

void RegisterLocaleTypes() {
  TypeRegistry::Instance().Register<LocalizeStringEvent>("LocalizeStringEvent");
  RegisterDataCheck("locale", [](LoadErrors& errors) { LocalizationSettings::Check(errors); });
}

// No frame step: texts change only when asked or when the locale changes.
void InstallLocaleSystems(const RunOptions&) { LocalizationSettings::Reset(); }

}  // namespace engine
