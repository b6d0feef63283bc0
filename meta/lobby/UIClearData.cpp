/*
 * Runs the confirmed wipe of saved progress. The panel's confirm control calls ClearData, which
 * raises the overlay and starts the lobby's DeleteData; Finish then lowers the overlay and closes
 * the panel on success and failure alike. clearing_ spans the whole wait, so one wipe runs at a
 * time.
 */
#include "meta/lobby/UIClearData.h"

#include "core/services/AudioManager.h"
#include "core/services/DescriptionManager.h"
#include "core/services/GameManager.h"
#include "engine/data/FieldSet.h"
#include "engine/data/TypeRegistry.h"
#include "engine/runtime/Log.h"
#include "meta/lobby/LobbyManager.h"

namespace game {

void UIClearData::Fields(FieldSet& f) { f("panelClearData", panelClearData); }

void UIClearData::Methods(MethodSet& m) {
  m("ActivePanelClearData", &UIClearData::ActivePanelClearData);
  m("ClearData", &UIClearData::ClearData);
}

void UIClearData::OnLoaded(LoadContext& ctx) {
  if (!panelClearData) ctx.Error("panelClearData", "names no object, so the confirmation never shows");
}

void UIClearData::ActivePanelClearData(bool active) {
  if (AudioManager* sound = AudioManager::Instance()) sound->SpawnAudioOneShot(TypeResourcesAudio::Click);
  if (GameObject* panel = panelClearData.get()) panel->SetActive(active);
}

void UIClearData::ClearData() {
  if (clearing_) return;
  LobbyManager* lobby = LobbyManager::Instance();
  if (!lobby) {
    Log::Error("UIClearData on '{}': no lobby in this scene, so nothing is cleared", name());
    return;
  }
  clearing_ = true;
  // The argument reads the other way round: false puts the loading overlay up, and the true in
  // Finish takes it down.
  if (GameManager* hub = GameManager::Instance()) hub->ActiveLoading(false);
  lobby->DeleteData().ContinueWith(this, [this](const Task<>& wipe) {
    if (!wipe.IsCompletedSuccessfully())
      Log::Error("UIClearData on '{}': the saved progress was not cleared ({})", name(),
                 wipe.IsCanceled() ? "cancelled" : wipe.Error());
    Finish(!wipe.IsCompletedSuccessfully());
  });
}

void UIClearData::Finish(bool failed) {
  // Cleared on every outcome; left set, it would make ClearData ignore each later press.
  clearing_ = false;
  if (failed)
    if (DescriptionManager* toasts = DescriptionManager::Instance())
      toasts->SpawnDescription(TypeResourcesDescription::FailDescription);
  ActivePanelClearData(false);
  if (GameManager* hub = GameManager::Instance()) hub->ActiveLoading(true);
}

}  // namespace game
