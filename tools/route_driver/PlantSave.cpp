/*
 * Checks a route's planted save data and writes it into a fresh folder before a run. The folder
 * must be empty and each key name known before anything is created. The store's own calls then set
 * the slot, the guide flag and the key texts while the preferences are open on that folder, and a
 * final save reports whether they were written.
 */
#include "tools/route_driver/PlantSave.h"

#include <filesystem>
#include <optional>

#include "core/foundation/TypeResourcesKey.h"
#include "core/save/DataManager.h"
#include "core/save/SaveGame.h"
#include "engine/store/Preferences.h"

namespace route {
namespace {

std::optional<game::TypeResourcesKey> KeyNamed(const std::string& name) {
#define GAME_KEY_NAMED(value, number) \
  if (name == #value) return game::TypeResourcesKey::value;
  GAME_TYPE_RESOURCES_KEY(GAME_KEY_NAMED)
#undef GAME_KEY_NAMED
  return std::nullopt;
}

}  // namespace

bool PlantSaveFolder(const Plant& plant, const std::string& dir, std::string& error) {
  namespace fs = std::filesystem;
  std::error_code ec;
  if (fs::exists(dir, ec) && !fs::is_empty(dir, ec)) {
    error = "save folder " + dir + " is not empty: a route starts from a fresh one";
    return false;
  }
  // Names are checked before the folder is made, so a misspelt key leaves nothing on disk. The
  // write loop below dereferences KeyNamed without testing it and relies on this.
  for (const auto& [name, text] : plant.store) {
    if (!KeyNamed(name) || *KeyNamed(name) == game::TypeResourcesKey::No_Key) {
      error = "start.plant.store: '" + name + "' is no storage key of the game";
      return false;
    }
  }
  fs::create_directories(dir, ec);
  if (ec) {
    error = "save folder " + dir + ": cannot be made: " + ec.message();
    return false;
  }
  if (!plant.given) return true;  // a new device: nothing stored yet
  engine::Preferences::Open(dir);
  {
    game::DataManager store;
    store.slot = game::DataManager::kSlotPlaceholder;
    if (!plant.slot.empty()) store.SaveDataSlot(plant.slot);
    if (plant.guideSeen) store.EndStart();
    for (const auto& [name, text] : plant.store) game::SaveGame::SaveData(text, store.KeyFor(*KeyNamed(name)), false);
  }
  const bool saved = engine::Preferences::Save();
  // Closes whether or not the save worked, so the preferences do not stay open on this folder.
  engine::Preferences::Close();
  if (!saved) error = "save folder " + dir + ": the planted keys could not be written";
  return saved;
}

}  // namespace route
