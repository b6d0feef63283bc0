#pragma once
// The lobby: the main menu, the three save slots with the play time of each,
// and the start of the chosen slot. The lobby's save store object stays
// inactive (it never registers), so the lobby drives it through a direct
// reference and offers its operations, as thin wrappers, to the sign-in,
// account and leaderboard flows. When the lobby opens, a black cover fades
// out once per physics step.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/foundation/Singleton.h"
#include "core/save/DataManager.h"
#include "core/services/ILobbySetting.h"
#include "core/services/SettingManager.h"
#include "engine/runtime/Task.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"
#include "meta/lobby/ListSelect.h"
#include "meta/lobby/ListSlot.h"

namespace game {
using namespace engine;

class LobbyManager : public Singleton<LobbyManager>, public ILobbySetting {
 public:
  static constexpr Color kLabelMarked{0.5f, 0.5f, 0.5f, 1};
  static constexpr Color kLabelPlain{1, 1, 1, 1};

  bool loading = false;  // a slot is being started; later choices are ignored
  Ref<DataManager> dataManager;  // the lobby's inactive store
  std::vector<ListSlot> slots;   // the row index is the slot id
  Ref<GameObject> uiDefault;     // the main menu
  Ref<GameObject> uiSelect;      // the slot menu
  Ref<UiImage> imageLoading;     // the cover that fades out when the lobby opens
  float speed = 1;               // the cover's fade, in alpha per second
  std::vector<ListSelect> select;
  Ref<RectTransform> rectTransformSelect;  // the marker
  Ref<GameObject> selectAccount;
  Ref<SettingManager> settingManager;  // the lobby's settings panel

  // h:m:s, hours with at least two digits, minutes and seconds with two.
  static std::string FormatPlayTime(std::int64_t seconds);

  void Fields(FieldSet& f) override;
  void Methods(MethodSet& m) override;
  void OnLoaded(LoadContext& ctx) override;

  // Registers (also as the settings panel's lobby), connects the store to the cloud, loads the stored user id
  // (only when there is one), the settings, and fills the slot rows.
  void Awake() override;
  // The cover fade.
  void Start() override;

  // ---- the menus, bound to the lobby's controls ----
  void LoadLobby();
  // Starts slot `index` once: stores the slot, reads its position record
  // and has the hub load the scene named there.
  void LoadSlot(int index);
  void ActiveUIDefault();
  void ActiveUISelect();
  void ActiveUISetting();
  void QuitGame();
  void EnableSelect(int index);
  void DisableSelect();
  void SetPositionSelect(Vector2 position, bool active);
  void ActiveSelectAccount(bool active);

  // ---- the store's operations for the account flows ----
  void ResetLoad();
  // No name or age keeps the stored one; a negative avatar keeps the kind.
  void SaveUserInfor(const std::optional<std::string>& name, const std::optional<std::string>& age, int avatar);
  void SaveUserID(const std::string& userID);
  const std::string& GetUserID();
  const game::PlayerDataInfor& PlayerInfor() const;
  void SaveSetting(float dataQuality, float dataAudioBackground, float dataAudioEffect,
                   std::int32_t language) override;
  bool CheckUserID() const;
  bool CheckUserADS() const;
  bool CheckUserName();
  bool CheckUserAge();
  void SaveADS();
  void SaveUserIP();  // names this device in the user's cloud node
  void ResetDataLocale();
  void LogoutData();
  // The awaitable wrappers end when the store's task ends and pass its
  // failure on; without a store they end faulted at once.
  Task<> LoadData();
  // Clears every slot, keeping the account, then fills the rows again
  // (also after a failure, which changes nothing).
  Task<> DeleteData();
  Task<> DeleteDatabase();
  Task<> AccountLink(const std::string& oldValue, const std::string& newValue);
  Task<bool> CheckAccount(const std::string& idNew);
  Task<> DeleteAccountOld(const std::string& idOld);

 private:
  Routine Loading();
  void SetCoverAlpha(float alpha);
  void ShowMenus(bool mainMenu, bool slotMenu);
  // Each marked entry's label in one colour.
  void ColourEntries(Color color);
  // The store, or none with an error naming the operation skipped.
  DataManager* StoreFor(const char* operation) const;
};

}  // namespace game
