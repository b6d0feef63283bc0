#include <algorithm>
#include <filesystem>

#include "engine/data/DataCheck.h"
#include "engine/data/SceneLoader.h"
#include "engine/data/TypeRegistry.h"
#include "engine/locale/LabelFit.h"
#include "engine/locale/LocalizationSettings.h"
#include "engine/locale/LocalizeStringEvent.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/RunOptions.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"

namespace engine {
namespace {

// Every string reference of every scene, template and configuration asset
// names an entry its table has.
void CheckStringReferences(LoadErrors& errors) {
  const std::string root = Application::ContentDirectory();
  std::vector<std::string> files;
  std::error_code ec;
  for (const char* folder : {"/scenes", "/templates", "/assets"})
    for (auto& e : std::filesystem::recursive_directory_iterator(root + folder, ec))
      if (e.path().extension() == ".json") files.push_back(e.path().string());
  std::sort(files.begin(), files.end());
  for (const std::string& file : files) {
    Json doc;
    LoadErrors unread;  // a file that does not parse is reported by the scene and asset checks
    if (SceneLoader::ReadJson(file, doc, unread)) LocalizationSettings::CheckReferences(doc, file, "", errors);
  }
}

// A label kept in the selected locale holds its text in every locale.
void CheckLocalizedLabel(const GameObject& go, const std::string& file, LoadErrors& errors) {
  const Text* label = go.GetComponent<Text>();
  const LocalizeStringEvent* localized = go.GetComponent<LocalizeStringEvent>();
  if (!label || !localized || !HasKnownBox(*label)) return;
  CheckLabelFits(*label, localized->StringReference(), file, "LocalizeStringEvent.stringReference", errors);
}

}  // namespace

void RegisterLocaleTypes() {
  TypeRegistry::Instance().Register<LocalizeStringEvent>("LocalizeStringEvent");
  RegisterDataCheck("locale", [](LoadErrors& errors) {
    LocalizationSettings::Check(errors);
    CheckStringReferences(errors);
  });
  RegisterObjectCheck("localized labels fit", CheckLocalizedLabel);
}

// No frame step: texts change only when asked or when the locale changes.
void InstallLocaleSystems(const RunOptions&) { LocalizationSettings::Reset(); }

}  // namespace engine
