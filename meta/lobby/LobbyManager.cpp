/*
 * Drives the lobby's screens and passes requests from other flows on to the save store. Awake
 * connects the store, loads the id and settings and fills the slot rows, then Start fades the
 * cover; the slot menu later ends in LoadSlot, which hands over to the scene hub. Code that uses
 * the store gets it from StoreFor, so a missing store is logged and the call falls back to doing
 * nothing, false, an empty value or a faulted task. The menus share one marker, which ShowMenus
 * takes away on each switch.
 */
#include "meta/lobby/LobbyManager.h"

#include <cstdio>

#include "core/services/AudioManager.h"
#include "core/services/GameManager.h"
#include "engine/data/FieldSet.h"
#include "engine/data/TypeRegistry.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/Time.h"

namespace game {
namespace {

void PlayClick() {
  if (AudioManager* sound = AudioManager::Instance()) sound->SpawnAudioOneShot(TypeResourcesAudio::Click);
}

void Show(const Ref<GameObject>& object, bool shown) {
  if (GameObject* o = object.get()) o->SetActive(shown);
}

constexpr const char* kNoStore = "the lobby has no save store";

// Two digits at least: a leading zero for 0 to 9.
std::string TwoDigits(std::int64_t n) { return (n <= 9 ? "0" : "") + std::to_string(n); }

}  // namespace

// Splits whole seconds into parts: 3725 gives h = 1, m = 62 - 60 = 2 and s = 5, so "01:02:05".
// From 36000 on the hours are written without an added zero, as in "10:00:00", and can grow past
// two digits.
std::string LobbyManager::FormatPlayTime(std::int64_t t) {
  constexpr std::int64_t kTenHours = 36000;  // from here the hours have two digits of their own
  const std::int64_t h = t / 3600;
  const std::int64_t m = t / 60 - h * 60;
  const std::int64_t s = t % 60;
  const std::string hours = t < kTenHours ? "0" + std::to_string(h) : std::to_string(h);
  return hours + ":" + TwoDigits(m) + ":" + TwoDigits(s);
}

void LobbyManager::Fields(FieldSet& f) {
  f("loading", loading);
  f("dataManager", dataManager);
  f("slots", slots);
  f("uiDefault", uiDefault);
  f("uiSelect", uiSelect);
  f("imageLoading", imageLoading);
  f("speed", speed);
  f("select", select);
  f("rectTransformSelect", rectTransformSelect);
  f("selectAccount", selectAccount);
  f("settingManager", settingManager);
}

void LobbyManager::Methods(MethodSet& m) {
  m("LoadSlot", &LobbyManager::LoadSlot);
  m("ActiveUIDefault", &LobbyManager::ActiveUIDefault);
  m("ActiveUISelect", &LobbyManager::ActiveUISelect);
  m("ActiveUISetting", &LobbyManager::ActiveUISetting);
  m("QuitGame", &LobbyManager::QuitGame);
  m("EnableSelect", &LobbyManager::EnableSelect);
  m("DisableSelect", &LobbyManager::DisableSelect);
  m("ActiveSelectAccount", &LobbyManager::ActiveSelectAccount);
}

void LobbyManager::OnLoaded(LoadContext& ctx) {
  if (!dataManager) ctx.Error("dataManager", "names no DataManager, so the lobby has no save store to drive");
  // Loading subtracts speed times the step until alpha reaches 0, so with 0 or less its loop would
  // not end.
  if (speed <= 0) ctx.Error("speed", "must be more than 0, or the cover never fades");
}

DataManager* LobbyManager::StoreFor(const char* operation) const {
  DataManager* store = dataManager.get();
  if (!store) Log::Error("LobbyManager on '{}': no save store; {} skipped", name(), operation);
  return store;
}

// ---- creation and the cover ----

void LobbyManager::Awake() {
  Singleton<LobbyManager>::Awake();
  // The base Awake has to settle the instance first; an object that did not become it must not
  // take over as the settings panel's lobby.
  if (Instance() == this) ILobbySetting::Register(this);
  DataManager* store = StoreFor("the lobby's creation");
  if (!store) return;
  store->ReferenceToServer();
  // Loading an id that was never stored would store the placeholder.
  if (store->CheckUserID()) store->LoadKeyUserID();
  store->LoadDataSetting();
  LoadLobby();
}

void LobbyManager::Start() { StartRoutine(Loading()); }

// Lowers the cover's alpha by step times speed: with a 0.02 s step and speed 1 the fade takes
// about 50 steps, whatever the frame rate.
Routine LobbyManager::Loading() {
  if (GameObject* cover = imageLoading ? imageLoading->gameObject() : nullptr) cover->SetActive(true);
  float alpha = 1;
  SetCoverAlpha(alpha);
  // At once, then after every physics step, in the step's own float32 sums.
  while (alpha > 0) {
    alpha -= Time::fixedDeltaTime * speed;
    SetCoverAlpha(alpha);
    co_await WaitFixed();
  }
  // The last subtraction can pass zero, as 0.1 - 0.3 gives -0.2, so alpha is set to exactly 0
  // before the cover is switched off.
  SetCoverAlpha(0);
  if (UiImage* cover = imageLoading.get()) cover->gameObject()->SetActive(false);
}

void LobbyManager::SetCoverAlpha(float alpha) {
  if (UiImage* cover = imageLoading.get()) cover->color = Color{0, 0, 0, alpha};
}

// ---- slots ----

void LobbyManager::LoadLobby() {
  // A slot's key is its row index as text, so row 2 asks the store for "2". Both labels and the
  // time are written on each pass, which lets a repeat call after a wipe clear what an earlier one
  // showed.
  DataManager* store = StoreFor("LoadLobby");
  if (!store) return;
  for (std::size_t i = 0; i < slots.size(); ++i) {
    const std::string id = std::to_string(i);
    const bool inUse = store->CheckKey(id);
    const ListSlot& row = slots[i];
    Show(row.textContinue, inUse);
    Show(row.textEmpty, !inUse);
    if (Text* label = row.textTime.get()) label->text = inUse ? FormatPlayTime(store->GetTimePlayed(id)) : "";
  }
}

void LobbyManager::LoadSlot(int index) {
  if (loading) return;
  // The checks come before the click and the flag, so a refused choice leaves the lobby open for
  // another one.
  if (index < 0 || static_cast<std::size_t>(index) >= slots.size()) {
    Log::Error("LobbyManager on '{}': LoadSlot({}) names no slot row (there are {})", name(), index, slots.size());
    return;
  }
  DataManager* store = StoreFor("LoadSlot");
  GameManager* hub = GameManager::Instance();
  if (!store) return;
  if (!hub) {
    Log::Error("LobbyManager on '{}': no scene-flow hub in the lobby, so slot {} cannot start", name(), index);
    return;
  }
  PlayClick();
  loading = true;  // never cleared: the lobby is left
  // The slot must be stored first, since the position record read next belongs to it and names the
  // scene to load.
  store->SaveDataSlot(std::to_string(index));
  store->LoadDataPositionPlayer();
  hub->LoadScene(std::string(ToString(store->positionPlayer.typeResourcesScenes)));
}

// ---- menus ----

void LobbyManager::ShowMenus(bool mainMenu, bool slotMenu) {
  PlayClick();
  Show(uiDefault, mainMenu);
  Show(uiSelect, slotMenu);
  // The marker goes too, because it may point at an entry of the menu being left.
  DisableSelect();
}

void LobbyManager::ActiveUIDefault() { ShowMenus(true, false); }

void LobbyManager::ActiveUISelect() { ShowMenus(false, true); }

// The settings panel opens through its own control.
void LobbyManager::ActiveUISetting() { ShowMenus(false, false); }

void LobbyManager::QuitGame() {
  PlayClick();
  Application::Quit();
  DisableSelect();
}

void LobbyManager::EnableSelect(int index) {
  // Clearing first keeps at most one label marked, and an index out of range then leaves none
  // marked.
  DisableSelect();
  if (index < 0 || static_cast<std::size_t>(index) >= select.size()) {
    Log::Error("LobbyManager on '{}': EnableSelect({}) names no menu entry (there are {})", name(), index,
               select.size());
    return;
  }
  const ListSelect& entry = select[index];
  SetPositionSelect(entry.position, true);
  if (Text* label = entry.text.get()) label->color = kLabelMarked;
}

void LobbyManager::DisableSelect() {
  if (RectTransform* marker = rectTransformSelect.get()) marker->gameObject()->SetActive(false);
  ColourEntries(kLabelPlain);
}

void LobbyManager::ColourEntries(Color color) {
  for (const ListSelect& entry : select)
    if (Text* label = entry.text.get()) label->color = color;
}

void LobbyManager::SetPositionSelect(Vector2 position, bool active) {
  RectTransform* marker = rectTransformSelect.get();
  if (!marker) return;
  // Moved before it is switched on, so the marker does not show at its previous place.
  marker->SetAnchoredPosition(position);
  marker->gameObject()->SetActive(active);
}

void LobbyManager::ActiveSelectAccount(bool active) { Show(selectAccount, active); }

// ---- store wrappers ----

void LobbyManager::ResetLoad() {
  // Repeats Awake's loading, but without asking CheckUserID, so an id must already be stored or
  // the placeholder would be. The settings panel comes last because it shows what LoadDataSetting
  // has read.
  DataManager* store = StoreFor("ResetLoad");
  if (!store) return;
  store->ReferenceToServer();
  store->LoadKeyUserID();
  store->LoadDataSetting();
  LoadLobby();
  if (SettingManager* settings = settingManager.get()) settings->LoadData();
  else Log::Error("LobbyManager on '{}': no settings panel (settingManager), so the settings are not shown again", name());
}

void LobbyManager::SaveUserInfor(const std::optional<std::string>& name, const std::optional<std::string>& age,
                                 int avatar) {
  DataManager* store = StoreFor("SaveUserInfor");
  if (!store) return;
  // Loads the id just when none is in memory; the stored profile is then read before saving, so
  // that a missing name or age has a value to keep.
  if (store->userID.empty()) store->LoadKeyUserID();
  store->LoadKeyPlayerDataInfor();
  store->SaveUserInfor(name, age, avatar);
}

void LobbyManager::SaveUserID(const std::string& userID) {
  if (DataManager* store = StoreFor("SaveUserID")) store->SaveUserID(userID);
}

const std::string& LobbyManager::GetUserID() {
  // Static, because the method returns a reference that has to stay valid after the call when
  // there is no store.
  static const std::string none;
  DataManager* store = StoreFor("GetUserID");
  if (!store) return none;
  if (store->userID.empty()) store->LoadKeyUserID();
  return store->userID;
}

const game::PlayerDataInfor& LobbyManager::PlayerInfor() const {
  static const game::PlayerDataInfor none;
  DataManager* store = StoreFor("PlayerInfor");
  return store ? store->playerDataInfor : none;
}

void LobbyManager::SaveSetting(float dataQuality, float dataAudioBackground, float dataAudioEffect,
                               std::int32_t language) {
  if (DataManager* store = StoreFor("SaveSetting"))
    store->SaveDataSetting(dataQuality, dataAudioBackground, dataAudioEffect, language);
}

bool LobbyManager::CheckUserID() const {
  DataManager* store = StoreFor("CheckUserID");
  return store && store->CheckUserID();
}

bool LobbyManager::CheckUserADS() const {
  DataManager* store = StoreFor("CheckUserADS");
  return store && store->CheckUserADS();
}

bool LobbyManager::CheckUserName() {
  DataManager* store = StoreFor("CheckUserName");
  return store && store->CheckUserName();
}

bool LobbyManager::CheckUserAge() {
  DataManager* store = StoreFor("CheckUserAge");
  return store && store->CheckUserAge();
}

void LobbyManager::SaveADS() {
  if (DataManager* store = StoreFor("SaveADS")) store->SaveADSStart();
}

void LobbyManager::SaveUserIP() {
  if (DataManager* store = StoreFor("SaveUserIP")) store->SaveUserIP(Application::DeviceUniqueIdentifier());
}

void LobbyManager::ResetDataLocale() {
  if (DataManager* store = StoreFor("ResetDataLocale")) store->ResetData();
}

void LobbyManager::LogoutData() {
  if (DataManager* store = StoreFor("LogoutData")) store->LogoutData();
}

Task<> LobbyManager::LoadData() {
  DataManager* store = StoreFor("LoadData");
  return store ? store->LoadDataFromServer() : Task<>::FromError(kNoStore);
}

Task<> LobbyManager::DeleteData() {
  DataManager* store = StoreFor("DeleteData");
  if (!store) return Task<>::FromError(kNoStore);
  Task<> out;
  // The wipe's outcome is relayed through a task of its own so that the rows are filled again
  // before out completes; a caller continuing on out therefore finds the lobby up to date.
  // Success, cancellation and error each pass on as the same outcome.
  store->DeleteAllData().ContinueWith(this, [this, out](const Task<>& wipe) mutable {
    LoadLobby();
    if (wipe.IsCompletedSuccessfully()) out.SetResult();
    else if (wipe.IsCanceled()) out.SetCanceled();
    else out.SetError(wipe.Error());
  });
  return out;
}

Task<> LobbyManager::DeleteDatabase() {
  DataManager* store = StoreFor("DeleteDatabase");
  return store ? store->DeleteDatabase() : Task<>::FromError(kNoStore);
}

Task<> LobbyManager::AccountLink(const std::string& oldValue, const std::string& newValue) {
  DataManager* store = StoreFor("AccountLink");
  return store ? store->AccountLink(oldValue, newValue) : Task<>::FromError(kNoStore);
}

Task<bool> LobbyManager::CheckAccount(const std::string& idNew) {
  DataManager* store = StoreFor("CheckAccount");
  // Without a store this is a fault, not the answer false, so callers must look at the status
  // before the result.
  return store ? store->CheckAccount(idNew) : Task<bool>::FromError(kNoStore);
}

Task<> LobbyManager::DeleteAccountOld(const std::string& idOld) {
  DataManager* store = StoreFor("DeleteAccountOld");
  return store ? store->DeleteAccountOld(idOld) : Task<>::FromError(kNoStore);
}

}  // namespace game
