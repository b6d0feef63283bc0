// The save store's cloud operations: the mirror's reads and the device
// record, the restore at launch, the account link and the wipes. Whatever
// waits for the database is a chain of tasks continued on the store's
// object, which runs while the object lives, active or not.
#include <algorithm>

#include "core/save/DataManager.h"
#include "core/save/SaveGame.h"
#include "core/save/SaveJson.h"
#include "core/save/UserIP.h"
#include "engine/cloud/CloudServices.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Log.h"
#include "engine/store/Preferences.h"

namespace game {
namespace {

using enum TypeResourcesKey;
using OptionalText = std::optional<std::string>;

// Built from ToString, as the restore's keys and the mirrored children both are, so a change in
// that text would leave earlier saves under names nobody asks for.
std::string Name(TypeResourcesKey key) { return std::string(ToString(key)); }
std::string NodeOf(const std::string& id) { return DataManager::kUserNodePrefix + id; }

constexpr const char* kNoDatabase = "no cloud database is set";

// Why a task did not end done, for the one that follows from it.
template <typename T>
std::string FailureOf(const Task<T>& task) {
  // Meant for a task already known not to have succeeded. A cancelled one gets a fixed word, so
  // Error() is asked only of a task that was not cancelled.
  return task.IsCanceled() ? std::string("cancelled") : task.Error();
}

// What the restore reads, in its order: the global keys, then every per-slot
// key of slots 0, 1 and 2.
std::vector<std::string> RestoreKeys() {
  // Four global keys plus twelve per-slot keys for three slots make 40. KeepLocalSave walks the
  // same list, so a key added here is both restored and covered by the undo; a key left out gets
  // neither.
  static constexpr TypeResourcesKey kGlobal[] = {Key_Setting, Key_Slot, Key_UserInfor, Key_TimeFinishGame};
  static constexpr TypeResourcesKey kPerSlot[] = {Key_Resources, Key_Item,     Key_PositionPlayer, Key_BossData,
                                                  Key_StoneData, Key_TelePost, Key_TimePlayGame,   Key_LoadScene,
                                                  Key_Duty,      Key_DutyScene, Key_Gift,          Key_Controller};
  std::vector<std::string> keys;
  for (TypeResourcesKey key : kGlobal) keys.push_back(Name(key));
  // Each key is the name with the slot text appended, the spelling KeyFor gives for that slot, so
  // the restored text lands where the slot's loader looks for it.
  for (const char* slotText : {"0", "1", "2"})
    for (TypeResourcesKey key : kPerSlot) keys.push_back(Name(key) + slotText);
  return keys;
}

bool IsIdChar(char c) {
  // Plain ranges do not depend on the locale, and the bytes of a non-ASCII character match none of
  // them whether char is signed or not.
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
}

}  // namespace

// ---- the mirror ----

bool DataManager::IsCloudUserID(const std::string& id) {
  // The empty test is needed because all_of is true for an empty range. The placeholder needs its
  // own test because its letters and underscore would all pass IsIdChar.
  return !id.empty() && id != kTestUserID && std::all_of(id.begin(), id.end(), IsIdChar);
}

void DataManager::ReferenceToServer() {
  // A root once set is kept. While none is set, each call asks again.
  if (!reference) reference = CloudServices::RootReference();
}

DatabaseReference DataManager::UserChild(const std::string& key) const {
  // The id is checked on each call, so a change of userID takes effect at the next read or write.
  // The empty reference returned here is what SaveRealtimeDataBase tests before writing.
  if (!reference || !IsCloudUserID(userID)) return {};
  return reference.Child(NodeOf(userID)).Child(key);
}

void DataManager::SaveRealtimeDataBase(const std::string& key, const std::string& value) {
  DatabaseReference child = UserChild(key);
  if (!child) return;
  // The catch covers only what is thrown while the write is being started; a failure that comes
  // later stays in the discarded task.
  try {
    (void)child.SetRawJsonValueAsync(value);  // queued; never awaited
  } catch (const std::exception&) {
    // Cloud writes are never awaited and their failures are dropped.
  }
}

void DataManager::SaveUserIP(const std::string& ip) {
  Log::Info("<Color=red>UserID: {}</Color>", userID);
  Log::Info("<Color=red>UserIP: {}</Color>", ip);
  SaveRealtimeDataBase(Name(Key_UserIP), SaveJson::Write(UserIP(ip)));
}

Task<OptionalText> DataManager::ReadUserChild(const std::string& key, bool log) {
  // The two refusals differ on purpose: no database faults, while an id that names no node answers
  // missing, which callers treat as a normal result.
  if (!reference) return Task<OptionalText>::FromError(kNoDatabase);
  // No node may be named by such an id, so nothing is asked for.
  if (!IsCloudUserID(userID)) return Task<OptionalText>::FromResult(std::nullopt);
  // The continuation's copy and the returned one stand for the same pending result, so each path
  // through the continuation has to end it or the caller waits forever.
  Task<OptionalText> out;
  reference.Child(NodeOf(userID)).Child(key).GetValueAsync().ContinueWith(
      this, [out, log](const Task<DataSnapshot>& read) mutable {
        if (!read.IsCompletedSuccessfully()) {
          out.SetError(FailureOf(read));
          return;
        }
        // Missing is a success without text. The restore relies on this to tell an absent key,
        // which it passes over, from a failed read, which makes it undo everything.
        if (!read.Result().Exists()) {
          out.SetResult(std::nullopt);
          return;
        }
        std::string json = read.Result().GetRawJsonValue();
        // Logged before the move, which gives the text away.
        if (log) Log::Info("{}", json);
        out.SetResult(std::move(json));
      });
  return out;
}

Task<OptionalText> DataManager::LoadDataRealtimeDataBase(const std::string& key) { return ReadUserChild(key, true); }

Task<OptionalText> DataManager::CheckUserIP(const std::string& key) { return ReadUserChild(key, false); }

Task<bool> DataManager::CheckAccount(const std::string& idNew) {
  if (!reference) return Task<bool>::FromError(kNoDatabase);
  // An unusable id is answered without a request, since no node can have that name. A failed read
  // must not end as false, or the caller would take an existing account for a missing one.
  if (!IsCloudUserID(idNew)) return Task<bool>::FromResult(false);
  Task<bool> out;
  reference.Child(NodeOf(idNew)).GetValueAsync().ContinueWith(
      this, [out, idNew](const Task<DataSnapshot>& read) mutable {
        if (!read.IsCompletedSuccessfully()) {
          Log::Warning("CheckAccount {}: the read failed: {}", NodeOf(idNew), FailureOf(read));
          out.SetError(FailureOf(read));
          return;
        }
        const bool exists = read.Result().Exists();
        Log::Info("CheckAccount {}: {}", NodeOf(idNew), exists ? "exists" : "missing");
        out.SetResult(exists);
      });
  return out;
}

// ---- the restore ----

struct DataManager::Restore {
  std::vector<std::string> keys = RestoreKeys();
  // Index of the next key to read; equal to the number of keys once all have been read.
  std::size_t next = 0;
  std::optional<std::string> profile;  // held back and written last
  LocalSave earlier;                   // what each written key held before
  Task<> done;

  void Write(const std::string& key, const std::string& text) {
    // Must come before the write, otherwise the value kept for the rollback would be the new one.
    earlier.Keep(key);
    SaveGame::SaveData(text, key, false);
  }
  void RollBack() const { earlier.PutBack(); }
};

void DataManager::LocalSave::Keep(const std::string& key) {
  // HasKey separates an absent key from one holding an empty string, so PutBack can delete the
  // first and rewrite the second.
  keys.push_back({key, Preferences::HasKey(key) ? std::optional(Preferences::GetString(key)) : std::nullopt});
}

void DataManager::LocalSave::PutBack() const {
  // Backwards, so that a key kept twice ends with its oldest value: kept as "a", then as "b", it
  // is set to "b" first and to "a" last.
  for (auto it = keys.rbegin(); it != keys.rend(); ++it) {
    if (it->second) Preferences::SetString(it->first, *it->second);
    else Preferences::DeleteKey(it->first);
  }
  Preferences::Save();
}

DataManager::LocalSave DataManager::KeepLocalSave() {
  LocalSave save;
  // Only reads the store. Keys outside RestoreKeys are not kept, so putting the save back leaves
  // them as they are.
  for (const std::string& key : RestoreKeys()) save.Keep(key);
  return save;
}

void DataManager::PutBackLocalSave(const LocalSave& save) {
  save.PutBack();
  // Only the profile is read again; the other records in memory keep their values until their own
  // loaders run.
  LoadKeyPlayerDataInfor();
}

Task<> DataManager::LoadDataFromServer() {
  // The order matters: without a reference the reads fault, and the device record and each read
  // build their node from userID, so the stored id is loaded before either.
  ReferenceToServer();
  LoadKeyUserID();
  SaveUserIP(Application::DeviceUniqueIdentifier());
  auto restore = std::make_shared<Restore>();
  // Taken before the call because the move leaves restore null.
  Task<> done = restore->done;
  RestoreNext(std::move(restore));
  return done;
}

// Each call handles one key and its continuation calls again, so a read starts only after the
// previous one has ended. The lambda's shared pointer keeps the state alive between reads. With a
// user id that names no node, each read answers missing and the chain ends done with nothing
// written.
void DataManager::RestoreNext(std::shared_ptr<Restore> restore) {
  if (restore->next == restore->keys.size()) {
    // The profile needs no kept copy, since no read that could fail follows it. When the cloud has
    // none, the local profile stays.
    if (restore->profile) SaveGame::SaveData(*restore->profile, Name(Key_UserInfor), false);
    restore->done.SetResult();
    return;
  }
  const std::string key = restore->keys[restore->next++];
  LoadDataRealtimeDataBase(key).ContinueWith(this, [this, restore, key](const Task<OptionalText>& read) {
    if (!read.IsCompletedSuccessfully()) {
      // Undone before the task is faulted, so whoever waits on it already finds the earlier save.
      restore->RollBack();
      Log::Warning("DataManager: the cloud restore stopped at {} ({}); what it had written is undone", key,
                   FailureOf(read));
      restore->done.SetError("the read of " + key + " failed: " + FailureOf(read));
      return;
    }
    // A key missing from the cloud writes nothing and keeps its local value.
    if (const OptionalText& text = read.Result()) {
      if (key == Name(Key_UserInfor)) restore->profile = *text;
      else restore->Write(key, *text);
    }
    RestoreNext(restore);
  });
}

// ---- account link and node removals ----

Task<> DataManager::AccountLink(const std::string& oldValue, const std::string& newValue) {
  Log::Info("{}", oldValue);
  if (!reference) return Task<>::FromError(kNoDatabase);
  // Both ids are checked before the first request, so a bad target is refused without reading the
  // source.
  for (const std::string* id : {&oldValue, &newValue})
    if (!IsCloudUserID(*id)) return Task<>::FromError("'" + *id + "' names no cloud node, so nothing is copied");
  Task<> out;
  DatabaseReference root = reference;
  root.Child(NodeOf(oldValue)).GetValueAsync().ContinueWith(
      this, [this, out, root, oldValue, newValue](const Task<DataSnapshot>& read) mutable {
        if (!read.IsCompletedSuccessfully()) {
          out.SetError("the read of " + NodeOf(oldValue) + " failed: " + FailureOf(read));
          return;
        }
        // Unlike in the key reads, missing is a failure here, so the caller cannot take an account
        // that was not copied for a linked one.
        if (!read.Result().Exists()) {
          out.SetError(NodeOf(oldValue) + " is missing, so nothing is copied");
          return;
        }
        const std::string json = read.Result().GetRawJsonValue();
        Log::Info("{}", json);
        // The result waits for this second request. The old node stays; removing it is
        // DeleteAccountOld's job, to be called once the copy has succeeded.
        root.Child(NodeOf(newValue)).SetRawJsonValueAsync(json).ContinueWith(this, [out](const Task<>& write) mutable {
          if (write.IsCompletedSuccessfully()) out.SetResult();
          else out.SetError("the copy failed: " + FailureOf(write));
        });
      });
  return out;
}

Task<> DataManager::DeleteAccountOld(const std::string& idOld) {
  // Each path ends done, even without a database, so a caller's chain always goes on.
  if (!reference) return Task<>::FromResult();
  Log::Info("Delete: {}", idOld);
  if (!IsCloudUserID(idOld)) return Task<>::FromResult();  // no node can have that name
  Task<> out;
  reference.Child(NodeOf(idOld)).RemoveValueAsync().ContinueWith(this, [out, idOld](const Task<>& removal) mutable {
    if (!removal.IsCompletedSuccessfully())
      Log::Warning("DataManager: the removal of {} failed ({}); going on", NodeOf(idOld), FailureOf(removal));
    out.SetResult();
  });
  return out;
}

Task<> DataManager::DeleteDataFromServer() {
  // A fault here, unlike in DeleteAccountOld, because DeleteDatabase and DeleteAllData wipe
  // locally only after success: without a database they change nothing.
  if (!reference) return Task<>::FromError(kNoDatabase);
  if (!IsCloudUserID(userID)) return Task<>::FromResult();  // nothing was ever mirrored for it
  Task<> out;
  reference.Child(NodeOf(userID)).RemoveValueAsync().ContinueWith(this, [out](const Task<>& removal) mutable {
    if (removal.IsCompletedSuccessfully()) out.SetResult();
    else out.SetError("the removal of the user's node failed: " + FailureOf(removal));
  });
  return out;
}

// ---- wipes ----

void DataManager::DeleteAllLocal() {
  Preferences::DeleteAll();
  Preferences::Save();
}

Task<> DataManager::DeleteDatabase() {
  Task<> out;
  DeleteDataFromServer().ContinueWith(this, [this, out](const Task<>& removal) mutable {
    if (!removal.IsCompletedSuccessfully()) {
      out.SetError(FailureOf(removal));  // the local store is untouched
      return;
    }
    DeleteAllLocal();
    // Stored after the wipe, which would otherwise remove it. Play time stops so that a save at
    // quit cannot put a key back into the emptied store.
    SaveADSStart();
    StopPlayTime();
    out.SetResult();
  });
  return out;
}

Task<> DataManager::DeleteAllData() {
  // The removal takes its node from userID, so the stored id is loaded first. Everything to
  // survive is then copied by value, as the continuation runs later. The settings come from
  // memory, the profile from a fresh load.
  LoadKeyUserID();
  const std::string id = userID;
  const game::SettingPara settings = settingPara;
  LoadKeyPlayerDataInfor();
  const std::string name = playerDataInfor.Name, age = playerDataInfor.Age;
  const bool notice = CheckUserADS();
  Task<> out;
  // The node goes first: a failed removal leaves both sides as they were.
  DeleteDataFromServer().ContinueWith(
      this, [this, out, id, settings, name, age, notice](const Task<>& removal) mutable {
        if (!removal.IsCompletedSuccessfully()) {
          out.SetError(FailureOf(removal));
          return;
        }
        DeleteAllLocal();
        if (notice) SaveADSStart();
        // The id goes back before the profile and the settings, whose saves also mirror to the
        // user's node and so start it anew.
        SaveUserID(id);
        SaveUserInfor(name, age, -1);  // the profile in memory keeps its id and avatar
        SaveDataSetting(settings.quality, settings.audioBackground, settings.audioEffect, settings.language);
        out.SetResult();
      });
  return out;
}

void DataManager::ResetData() {
  // Without this branch LoginAccount would store the placeholder id on a device that had none.
  if (!CheckUserID()) {
    DeleteAllLocal();  // not even the notice flag survives
    return;
  }
  LoginAccount();
}

void DataManager::LoginAccount() {
  // The id and the notice are picked up before the wipe and stored after it. The cloud node is not
  // touched.
  LoadKeyUserID();
  const std::string id = userID;
  const bool notice = CheckUserADS();
  DeleteAllLocal();
  if (notice) SaveADSStart();
  SaveUserID(id);
}

void DataManager::LogoutData() {
  DeleteAllLocal();
  // Stored whether or not it was set before, unlike in LoginAccount, and no user id is put back.
  SaveADSStart();
  StopPlayTime();
}

}  // namespace game
