/*
 * Counts down in physics steps and, at zero, starts a routine that reads the account's device
 * record and compares it with this device's identifier; a different one ends the game here.
 * UpdateData has to bind a store before the countdown moves. The object outlives its scene but the
 * store may not, so the routine looks the store up again after each wait.
 */
#include "meta/account/CheckDeviceLogin.h"

#include "core/save/SaveJson.h"
#include "core/save/UserIP.h"
#include "core/services/GameManager.h"
#include "engine/data/FieldSet.h"
#include "engine/data/TypeRegistry.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Random.h"
#include "engine/runtime/Time.h"

namespace game {

void CheckDeviceLogin::Fields(FieldSet& f) {
  f("dataManager", dataManager);
  f("IP", IP);
  f("timeCurrent", timeCurrent);
  f("timeUpdate", timeUpdate);
}

void CheckDeviceLogin::OnLoaded(LoadContext& ctx) {
  if (timeUpdate <= 0) ctx.Error("timeUpdate", "must be more than 0 s, or the cloud is asked every physics step");
}

void CheckDeviceLogin::Awake() {
  if (Instance()) {
    Destroy(gameObject());  // the check of an earlier scene carries on
    return;
  }
  DontDestroyOnLoad(gameObject());
  IP = Application::DeviceUniqueIdentifier();
  Singleton<CheckDeviceLogin>::Awake();
  IDeviceCheck::SetCurrent(this);
}

void CheckDeviceLogin::UpdateData() { dataManager = FindObjectOfType<DataManager>(true); }

void CheckDeviceLogin::FixedUpdate() {
  const GameManager* hub = GameManager::Instance();
  if (!hub || !hub->AllowActiveLoading || !dataManager) return;
  timeCurrent -= Time::fixedDeltaTime;
  if (timeCurrent > 0) return;
  // With the default 0.6 the next check comes 0.6 to 1.6 s later. The timer is set before the read
  // answers, so the interval runs from start to start.
  timeCurrent = timeUpdate + Random::Range(0.0f, 1.0f);
  GetIP();
}

void CheckDeviceLogin::GetIP() { StartRoutine(Check()); }

Routine CheckDeviceLogin::Check() {
  co_await NextFrame();
  DataManager* store = dataManager.get();
  if (!store || !store->HasPlayerDataInfor()) co_return;
  Task<std::optional<std::string>> read = co_await store->CheckUserIP("Key_UserIP");
  // A failed read, or no record, leaves the game running.
  if (!read.IsCompletedSuccessfully() || !read.Result() || read.Result()->empty()) co_return;
  try {
    const UserIP record = SaveJson::Read<UserIP>(*read.Result());
    if (record.ip != IP) LeaveDevice(record.ip);
  } catch (const std::exception&) {
    // A record that is not a device record is dropped, as every error of a check.
  }
}

void CheckDeviceLogin::LeaveDevice(const std::string& otherDevice) {
  const GameManager* hub = GameManager::Instance();
  DataManager* store = dataManager.get();
  if (!store) return;  // the scene went while the record was read
  // Comes before LogoutData, which clears the local save. With no hub the scene counts as outside
  // the lobby, so the play time is saved then too.
  if (!hub || hub->typeResourcesScenes != TypeResourcesScenes::Lobby) store->SaveDataTimePlayGame();
  store->LogoutData();
  Application::Quit();
  Log::Info("<Color=blue>Quit : {}</Color>", otherDevice);
}

}  // namespace game
