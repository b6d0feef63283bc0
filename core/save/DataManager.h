#pragma once
// The save store: the single owner of everything the game saves. In a
// gameplay scene it loads every record of the current slot when it is
// created, writing a default for each key that does not exist yet; the rest
// of the game reads the record fields directly and changes them only through
// the save operations, each of which writes its whole record locally and
// hands the same text to the cloud mirror. The menu scenes hold an inactive
// store that their own code drives with direct calls.
//
// A stored value that cannot be read back or parsed leaves the record's
// default in memory, is kept under its key followed by ".damaged" and logged
// once; loading goes on with the next key. Nothing here throws.
//
// The cloud operations that wait for the database are chains of tasks, not
// routines of the store: the menu scenes' store is inactive and runs none.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/foundation/Enums.h"
#include "core/foundation/Singleton.h"
#include "core/save/BossData.h"
#include "core/save/FinishGame.h"
#include "core/save/GiftfFestival.h"
#include "core/save/KeyData.h"
#include "core/save/LoadSceneData.h"
#include "core/save/PlayerDataInfor.h"
#include "core/save/PositionPlayer.h"
#include "core/save/SettingPara.h"
#include "core/save/StoneData.h"
#include "core/save/TelePost.h"
#include "core/save/TypeDutyManager.h"
#include "core/save/UIItemData.h"
#include "core/save/UIResourcesData.h"
#include "engine/cloud/DatabaseReference.h"
#include "engine/runtime/Event.h"

namespace game {
using namespace engine;

class DataManager : public Singleton<DataManager> {
 public:
  static constexpr const char* kSlotPlaceholder = "Key_Slot";
  static constexpr const char* kTestUserID = "_TestUserID";
  static constexpr const char* kDamagedSuffix = ".damaged";

  // Record types are named with game:: inside the class, where the
  // accessors of the same names hide them.
  DatabaseReference reference;  // the database root; none until ReferenceToServer sets it
  bool adsStart = false;
  std::string userID;
  game::PlayerDataInfor playerDataInfor;
  std::string slot;  // "0", "1", "2" or the placeholder "Key_Slot"
  std::int64_t timePlayGame = 0;
  game::SettingPara settingPara;
  game::UIResourcesData uIResourcesData;
  game::UIItemData uIItemData;
  Event<TypeResourcesUIItem> actionChest;  // an inventory tab changed
  Event<> actionShop;                      // gold changed outside the shop
  game::PositionPlayer positionPlayer;
  game::BossData bossData;
  game::StoneData stoneData;
  game::TelePost telePost;
  game::LoadSceneData loadSceneData;
  game::TypeDutyManager typeDutyManager;
  game::BossData dutyScene;
  game::KeyData keyData;
  game::FinishGame finishGame;
  game::GiftfFestival giftfFestival;

  bool AdsStart() const { return adsStart; }
  const std::string& UserID() const { return userID; }
  const game::PlayerDataInfor& PlayerDataInfor() const { return playerDataInfor; }
  const std::string& Slot() const { return slot; }
  std::int64_t TimePlayGame() const { return timePlayGame; }
  const game::SettingPara& SettingPara() const { return settingPara; }
  const game::UIResourcesData& UIResourcesData() const { return uIResourcesData; }
  const game::UIItemData& UIItemData() const { return uIItemData; }
  const game::PositionPlayer& PositionPlayer() const { return positionPlayer; }
  const std::vector<TypeResourcesScenes>& BossData() const { return bossData.typeResourcesScenes; }
  const game::StoneData& StoneData() const { return stoneData; }
  const game::TelePost& TelePost() const { return telePost; }
  const game::LoadSceneData& LoadSceneData() const { return loadSceneData; }
  const game::TypeDutyManager& TypeDutyManager() const { return typeDutyManager; }
  const std::vector<TypeResourcesScenes>& DutyScene() const { return dutyScene.typeResourcesScenes; }
  const game::KeyData& KeyData() const { return keyData; }
  const game::FinishGame& FinishGame() const { return finishGame; }
  const game::GiftfFestival& GiftfFestival() const { return giftfFestival; }

  // Creation: register, connect to the cloud, load everything.
  void Awake() override;
  // The store cannot stay disabled.
  void OnDisable() override;

  // ---- play time: counted once per real second from the store's start
  // (saturating at the top of its range) and saved every 5 to 10 real
  // seconds, when the application goes to the background or quits, and when
  // the store is destroyed ----
  static constexpr float kPlayTimeSaveMin = 5, kPlayTimeSaveMax = 10;  // real seconds
  void Start() override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationQuit() override;
  void OnDestroy() override;
  // Writes the count locally (flushed) and to the cloud; nothing while it is
  // 0 or less, nor once the account has left this store (LogoutData,
  // DeleteDatabase), so that no stray slot is written at quit.
  void SaveDataTimePlayGame();

  // The key of the local store and the cloud child: the key's name, followed
  // by the current slot text for a per-slot key.
  std::string KeyFor(TypeResourcesKey key) const;
  static bool IsPerSlot(TypeResourcesKey key);

  // ---- loading ----
  void LoadAllData();
  void LoadKeyUserID();
  void LoadKeyPlayerDataInfor();
  void LoadDataSlot();
  void LoadDataSetting();
  void LoadDataUIResources();
  void LoadDataUIItem();
  void LoadDataPositionPlayer();
  void LoadDataBossData();
  void LoadDataGift();
  void LoadDataStone();
  void LoadDataTelePost();
  void LoadDataTime();
  void LoadDataLoadScene();
  void LoadDuty();
  void LoadDutyScene();
  void LoadInputKey();
  void LoadTimeFinish();

  // ---- checks ----
  bool CheckKey(const std::string& id) const;  // that slot is in use on this device
  bool CheckUserID() const;
  bool CheckUserName();
  bool CheckUserAge();
  bool CheckUserADS() const;
  // Whether a profile has been loaded into playerDataInfor (the menu
  // scenes' store loads it only once the player is signing in).
  bool HasPlayerDataInfor() const { return hasPlayerDataInfor_; }
  // The stored play time of slot `id`; 0 (logged) when it is not a number,
  // is negative or is outside the counter's range.
  std::int64_t GetTimePlayed(const std::string& id) const;

  // ---- save operations: the whole record, locally (flushed unless noted)
  // and to the cloud mirror ----
  void SaveUserID(const std::string& newUserID);  // local only
  void SaveADSStart();                            // local only
  // Empty optionals keep the name and the age; a negative avatar keeps it.
  void SaveUserInfor(const std::optional<std::string>& name, const std::optional<std::string>& age, int avatar);
  void SaveDataSlot(const std::string& newSlot);
  void SaveDataSetting(float dataQuality, float dataAudioBackground, float dataAudioEffect, int language);
  // A negative argument keeps the stored value.
  void SaveDataUIResources(int gold, float hp, float mana, float damage);
  void EndStart();
  void UpDateUIResources(TypeResourcesItemData typeResourcesItemData);
  void UpDateUIResourcesPet(TypeResourcesItemData typeResourcesItemData);
  // Callers raise actionChest themselves when the panels must refresh.
  void SaveDataUIItem(TypeResourcesUIItem typeResourcesUIItem, TypeResourcesItemData typeResourcesItemData, int count,
                      bool add);
  // No_Scene stores only the facing.
  void SaveDataPositionPlayer(TypeResourcesScenes typeResourcesScenes, Vector2 newPosition, float direction);
  void SaveDataBoss(TypeResourcesScenes typeResourcesScenes);
  void SaveDataStone(int id, TypeResourcesScenes typeResourcesScenes, std::int64_t time);
  void RemoveDataStone(int id, TypeResourcesScenes typeResourcesScenes);
  void SaveDataTelePost(TypeResourcesScenes typeResourcesScenes, Vector2 position);
  void SaveDataTelePostMove(bool move);  // not flushed
  void SavaDataLoadScene(TypeResourcesScenes typeResourcesScenes, bool load, bool start);  // not flushed
  void SaveDuty(TypeResourcesDuty typeResources, int process, int processMax);
  void RemoveDuty(TypeResourcesDuty typeResources, int processMax);
  void SaveDutyScene(TypeResourcesScenes typeResourcesScenes);
  void SaveInputKey(const std::vector<KeyInfor>& keyInfors);
  // Records the current play time when it is positive and no slower than
  // the stored finish.
  void SaveFinishGame();
  void SaveGift(TypeResourcesGift typeResourcesGift);
  void SaveNewDuty(TypeResourcesGift typeResourcesGift, const std::vector<int>& proccess, bool finish);

  // ---- notifications, raised by the code that changed the inventory or
  // the gold; the save operations never raise them ----
  void InvokeActionChest(TypeResourcesUIItem typeResourcesUIItem);
  void InvokeActionShop();

  // ---- cloud mirror: one node per user, "UserID: " + the user id, with one
  // child per storage key holding the plain text saved locally ----
  static constexpr const char* kUserNodePrefix = "UserID: ";
  // Whether `id` may name a cloud node: not empty, not the placeholder, and
  // only ASCII letters, digits, "-" and "_". Devices without an account would
  // otherwise share one node, and an edited id could reach another path; for
  // any other id nothing is read or written (reads answer missing).
  static bool IsCloudUserID(const std::string& id);
  // Sets `reference` to the root of the default database once.
  void ReferenceToServer();
  // Starts writing the plain text at "UserID: " + userID + "/" + key without
  // waiting; nothing without a reference, and failures are dropped.
  void SaveRealtimeDataBase(const std::string& key, const std::string& value);
  // Mirrors the device record naming `ip` (cloud only) and logs both ids.
  void SaveUserIP(const std::string& ip);
  // The raw JSON of the user's child `key` (logged), no text when it is
  // missing; faulted when the read fails or no database is set.
  Task<std::optional<std::string>> LoadDataRealtimeDataBase(const std::string& key);
  // The same read without the log.
  Task<std::optional<std::string>> CheckUserIP(const std::string& key);
  // Whether the node of user `idNew` exists; faulted when the read fails or
  // no database is set, so false always means missing.
  Task<bool> CheckAccount(const std::string& idNew);

  // ---- cloud restore, account link and wipes; none of them reloads the
  // records in memory ----
  // Replaces the local save with the user's cloud node: the four global keys,
  // then the twelve per-slot keys of slots 0, 1 and 2, one read at a time.
  // A failed read stops it: every key it wrote goes back to what was stored
  // before, and it ends faulted. The profile is written last, so a restore
  // cut short never passes for a local save at the next launch.
  Task<> LoadDataFromServer();
  // Copies the node of user `oldValue` to user `newValue`; faulted, writing
  // nothing, when the old node is missing or a request fails.
  Task<> AccountLink(const std::string& oldValue, const std::string& newValue);
  // Removes the node of user `idOld`; a failed removal is dropped.
  Task<> DeleteAccountOld(const std::string& idOld);
  // Removes the current user's node; faulted when that fails.
  Task<> DeleteDataFromServer();
  // Removes the user's node, then wipes locally keeping only the notice flag;
  // a failed removal ends faulted with the local store untouched.
  Task<> DeleteDatabase();
  // Removes the user's node, then wipes every slot locally, keeping the user
  // id, the profile, the settings and the notice flag, and mirrors the
  // profile and the settings again; a failed removal changes nothing.
  Task<> DeleteAllData();
  // Wipes locally keeping the user id and the notice flag (nothing survives
  // without a stored id).
  void ResetData();
  // The same wipe, storing the placeholder id first when none is stored.
  void LoginAccount();
  // Wipes locally, then stores the notice flag; no play time is saved after.
  void LogoutData();

  // The local save as stored (every key a cloud restore writes), kept so a
  // wipe or a restore that cannot finish can be undone.
  struct LocalSave {
    std::vector<std::pair<std::string, std::optional<std::string>>> keys;  // none: the key was absent
    void Keep(const std::string& key);
    // Each kept key as it was, flushed at once.
    void PutBack() const;
  };
  static LocalSave KeepLocalSave();
  // Puts a kept save back and reads its profile again.
  void PutBackLocalSave(const LocalSave& save);

 private:
  template <typename R>
  void WriteRecord(TypeResourcesKey key, const R& record, bool flush = true);
  void WriteText(TypeResourcesKey key, const std::string& text, bool flush, bool mirror);

  Routine CountPlayTime();
  Routine SavePlayTimeRegularly();
  void StopPlayTime();

  // The user's child `key`, or no place when there is no database or the
  // current user id names no node.
  DatabaseReference UserChild(const std::string& key) const;
  Task<std::optional<std::string>> ReadUserChild(const std::string& key, bool log);
  struct Restore;
  void RestoreNext(std::shared_ptr<Restore> restore);
  // Every local key goes, flushed at once.
  static void DeleteAllLocal();

  bool hasPlayerDataInfor_ = false;  // a profile has been loaded
  bool playTimeStopped_ = false;     // the account has left: no play time is saved
};

}  // namespace game
