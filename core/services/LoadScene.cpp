/*
 * Runs the launch as one coroutine chain: Start begins Launch, which waits for the cloud check,
 * lets TakeRoad settle the local save and finishes in GoOn. TakeRoad and FromCloud end with
 * co_return on failure instead of stopping the chain, so control comes back to Launch and the
 * target scene is still requested. The save store and the overlay are fetched through their
 * references where they are used, since either may be gone after a wait.
 */
#include "core/services/LoadScene.h"

#include "core/save/DataManager.h"
#include "core/save/SaveGame.h"
#include "core/services/GameManager.h"
#include "engine/cloud/CloudServices.h"
#include "engine/data/FieldSet.h"
#include "engine/data/TypeRegistry.h"
#include "engine/runtime/Log.h"
#include "engine/store/Preferences.h"

namespace game {
namespace {

template <typename T>
std::string FailureOf(const Task<T>& task) {
  // A cancelled task is reported by that word, other failures by the task's own error text.
  return task.IsCanceled() ? std::string("cancelled") : task.Error();
}

}  // namespace

void LoadScene::Fields(FieldSet& f) {
  f("typeResourcesScenes", typeResourcesScenes);
  f("dataManager", dataManager);
  f("loading", loading);
}

void LoadScene::OnLoaded(LoadContext& ctx) {
  const std::string name(ToString(typeResourcesScenes));
  if (typeResourcesScenes == TypeResourcesScenes::No_Scene)
    ctx.Error("typeResourcesScenes", "names no scene, so the launch leads nowhere");
  else if (!GameManager::IsSceneOfBuild(name))
    ctx.Error("typeResourcesScenes", "'" + name + "' is not a scene of build.json, so the launch leads nowhere");
  if (!dataManager) ctx.Error("dataManager", "names no save store, so the launch cannot look at the save");
  if (!loading) ctx.Error("loading", "names no overlay to show while the launch decides");
}

void LoadScene::Start() { StartRoutine(Launch()); }

Routine LoadScene::Launch() {
  Task<DependencyStatus> check = co_await CloudServices::CheckAndFixDependenciesAsync();
  if (!check.IsCompletedSuccessfully())
    Log::Warning("LoadScene: the cloud services' dependency check failed ({}); the launch goes on", FailureOf(check));
  else if (check.Result() != DependencyStatus::Available)
    Log::Warning("LoadScene: the cloud services are not available; the launch goes on");
  // The overlay appears after the dependency check has finished, so it does not cover that first
  // wait.
  if (GameObject* overlay = loading.get()) overlay->SetActive(true);
  DataManager* store = dataManager.get();
  if (!store) Log::Error("LoadScene on {}: no save store, so the save is left as it is", gameObject()->name);
  else if (store->CheckUserID()) co_await TakeRoad();
  GoOn();
}

Routine LoadScene::TakeRoad() {
  const std::string profile(ToString(TypeResourcesKey::Key_UserInfor));
  // The presence of the key decides, not its content, and it is tested first so that a device with
  // a local profile starts without a cloud read.
  if (Preferences::HasKey(profile)) {
    dataManager->LoadAllData();  // the local save stays; the cloud is not asked
    co_return;
  }
  // An id that cannot be read back is empty, and so names no profile.
  const std::string id = SaveGame::LoadData(std::string(ToString(TypeResourcesKey::Key_UserID))).value_or("");
  // The id becomes part of a database path below, so an empty or unusable one must be turned away
  // before FromCloud.
  if (!DataManager::IsCloudUserID(id)) {
    Clear();
    co_return;
  }
  co_await FromCloud(id);
}

// userID is a reference into TakeRoad's frame, which stays alive because TakeRoad awaits this
// routine; started without that wait, the reference could dangle.
Routine LoadScene::FromCloud(const std::string& userID) {
  const std::string profile(ToString(TypeResourcesKey::Key_UserInfor));
  Task<DataSnapshot> avatar = co_await CloudServices::RootReference()
                                  .Child(DataManager::kUserNodePrefix + userID)
                                  .Child(profile)
                                  .Child("avatar")
                                  .GetValueAsync();
  // Success is tested before Result() is read. A failed read and a missing avatar both clear the
  // save, but the failure alone is logged.
  if (!avatar.IsCompletedSuccessfully()) {
    Log::Warning("LoadScene: the cloud profile cannot be read ({}); the local save is cleared", FailureOf(avatar));
    Clear();
    co_return;
  }
  if (!avatar.Result().Exists()) {
    Clear();
    co_return;
  }
  // The store is looked up again because it may have been destroyed during the read.
  DataManager* store = dataManager.get();
  if (!store) co_return;
  // The reset waits until the avatar is known to exist and comes before the restore, so old local
  // records do not mix with the cloud copy.
  store->ResetData();
  Task<> restore = co_await store->LoadDataFromServer();
  if (!restore.IsCompletedSuccessfully()) {
    Log::Warning("LoadScene: the cloud restore failed ({}); the local save is cleared", FailureOf(restore));
    Clear();
  }
}

void LoadScene::Clear() {
  if (DataManager* store = dataManager.get()) store->LogoutData();
}

void LoadScene::GoOn() {
  if (GameObject* overlay = loading.get()) overlay->SetActive(false);
  GameManager* hub = GameManager::Instance();
  if (!hub) {
    Log::Error("LoadScene on {}: no GameManager in the scene, so {} is not loaded", gameObject()->name,
               ToString(typeResourcesScenes));
    return;
  }
  hub->LoadScene(std::string(ToString(typeResourcesScenes)));
}

}  // namespace game
