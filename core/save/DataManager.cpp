/*
 * Holds the player's saved state in memory and writes it to the local store and a cloud copy.
 * Awake registers the instance and fills the records from Preferences, storing defaults for absent
 * keys. The save methods change a record first and then write the whole of it through WriteText,
 * which adds the slot to per-slot keys. Two routines count the play time and store it at
 * intervals, with further saves on pause, quit and destruction.
 */
#include "core/save/DataManager.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "core/save/SaveGame.h"
#include "core/save/SaveJson.h"
#include "engine/runtime/Random.h"
#include "engine/store/Preferences.h"

namespace game {
namespace {

using enum TypeResourcesKey;

std::string Name(TypeResourcesKey key) { return std::string(ToString(key)); }

// Keeps an unreadable stored value beside its key for inspection.
void KeepDamaged(const std::string& key, const std::string& reason) {
  // The copy is the raw stored text, and the original stays under its key until a save replaces
  // it. A later failure for the same key overwrites the earlier copy.
  const std::string aside = key + DataManager::kDamagedSuffix;
  Preferences::SetString(aside, Preferences::GetString(key));
  Preferences::Save();
  Log::Error("DataManager: the value of {} cannot be read ({}); kept as {}, using the default", key, reason, aside);
}

// The loaders' pattern: write the default when the key is absent, then read
// the key back and parse it. A value that cannot be read or parsed yields
// the fallback.
template <typename T, typename Text, typename Parse>
T LoadStored(const std::string& key, const T& fallback, Text fallbackText, Parse parse) {
  try {
    // The default goes to SaveData directly, not through WriteText, so filling an absent key makes
    // no SaveRealtimeDataBase call here. Reading it back sends a first run down the same
    // unscramble and parse path as later ones.
    if (!Preferences::HasKey(key)) SaveGame::SaveData(fallbackText(), key, false);
    return parse(SaveGame::Unscramble(Preferences::GetString(key), key));
  } catch (const std::exception& e) {
    // An absent key means the default could not be written; that is logged.
    if (Preferences::HasKey(key)) KeepDamaged(key, e.what());
    return fallback;
  }
}

template <typename R>
R LoadRecord(const std::string& key, const R& fallback = R{}) {
  return LoadStored(
      key, fallback, [&] { return SaveJson::Write(fallback); },
      [](const std::string& text) { return SaveJson::Read<R>(text); });
}

std::string LoadText(const std::string& key, const std::string& fallback) {
  return LoadStored(
      key, fallback, [&] { return fallback; }, [](const std::string& text) { return text; });
}

// Play time as stored: decimal digits, or (from a restored cloud copy) an
// integral number in another form such as 3725.0 or 3.725e3. A negative count
// is damage, and so is one outside the counter's range. The messages reach
// the log, so they never quote the text.
std::int64_t ParsePlayTime(const std::string& text) {
  const char* end = text.data() + text.size();
  std::int64_t whole = 0;
  // Taken only if the digits use up the whole text: 3725.0 stops at the point and goes on to the
  // double parse, as does a whole number too large for 64 bits.
  if (auto r = std::from_chars(text.data(), end, whole); r.ec == std::errc() && r.ptr == end) {
    if (whole < 0) throw std::out_of_range("the play time is negative");
    return whole;
  }
  double number = 0;
  auto d = std::from_chars(text.data(), end, number);
  // The empty text needs its own test, because there the parse stops at end without reading
  // anything.
  if (text.empty() || d.ptr != end || std::isnan(number)) {
    throw std::invalid_argument("the play time is not a number of seconds");
  }
  // 2^63 is exact in a double, so the bound is too.
  if (d.ec != std::errc() || number >= 9223372036854775808.0) {
    // Reached by 1e999, which the parse reports as out of range, and by 9223372036854775808, one
    // past the largest count.
    throw std::out_of_range("the play time is outside the counter's range");
  }
  if (number < 0) throw std::out_of_range("the play time is negative");
  // The cast is defined because the checks above leave only values from 0 to below 2^63; a
  // fraction is dropped, so 3725.9 gives 3725.
  return static_cast<std::int64_t>(number);
}

}  // namespace

// ---- creation ----

void DataManager::Awake() {
  Singleton<DataManager>::Awake();
  ReferenceToServer();
  LoadAllData();
}

void DataManager::OnDisable() {
  // Deactivation and destruction leave the flag set; only a switched-off
  // store switches itself back on.
  if (!enabled()) SetEnabled(true);
}

// ---- play time ----

void DataManager::Start() {
  StartRoutine(CountPlayTime());
  StartRoutine(SavePlayTimeRegularly());
}

Routine DataManager::CountPlayTime() {
  while (true) {
    co_await WaitRealSeconds(1);
    // Saturates: a count at the top of its range stays there.
    if (timePlayGame < std::numeric_limits<std::int64_t>::max()) ++timePlayGame;
  }
}

Routine DataManager::SavePlayTimeRegularly() {
  while (true) {
    co_await WaitRealSeconds(Random::Range(kPlayTimeSaveMin, kPlayTimeSaveMax));
    co_await NextFrame();
    SaveDataTimePlayGame();
  }
}

void DataManager::OnApplicationPause(bool paused) {
  if (paused) SaveDataTimePlayGame();
}

void DataManager::OnApplicationQuit() { SaveDataTimePlayGame(); }

void DataManager::OnDestroy() { SaveDataTimePlayGame(); }

void DataManager::StopPlayTime() {
  // Also blocks the saves on pause, quit and destruction, which would otherwise write the play
  // time key again after the routines have ended.
  playTimeStopped_ = true;
  StopAllRoutines();  // the counter and the saver; the cloud chains are no routines
}

void DataManager::SaveDataTimePlayGame() {
  // A count of 0 is not written, so when LoadDataTime fell back to 0 the stored text stays until a
  // first second has been counted.
  if (timePlayGame <= 0 || playTimeStopped_) return;
  WriteText(Key_TimePlayGame, std::to_string(timePlayGame), true, true);
}

// Decides which keys belong to one save slot. Key_Slot has to stay out, since its value is what
// names the slot. A key not listed is shared by all slots, so a new per-slot key must be added
// here.
bool DataManager::IsPerSlot(TypeResourcesKey key) {
  switch (key) {
    case Key_Resources:
    case Key_Item:
    case Key_PositionPlayer:
    case Key_BossData:
    case Key_StoneData:
    case Key_TelePost:
    case Key_TimePlayGame:
    case Key_LoadScene:
    case Key_Duty:
    case Key_Gift:
    case Key_DutyScene:
    case Key_Controller:
      return true;
    default:
      return false;
  }
}

std::string DataManager::KeyFor(TypeResourcesKey key) const {
  return IsPerSlot(key) ? Name(key) + slot : Name(key);
}

// ---- loading ----

void DataManager::LoadAllData() {
  // The user keys take no slot, so they can be read before it is known. Running this again after
  // SaveDataSlot brings in the new slot's records.
  LoadKeyUserID();
  LoadKeyPlayerDataInfor();
  LoadDataSlot();  // third, so that every per-slot key below uses it
  LoadDataSetting();
  LoadDataUIResources();
  LoadDataUIItem();
  LoadDataPositionPlayer();
  LoadDataBossData();
  LoadDataGift();
  LoadDataStone();
  LoadDataTelePost();
  LoadDataTime();
  LoadDataLoadScene();
  LoadDuty();
  LoadDutyScene();
  LoadInputKey();
  LoadTimeFinish();
}

void DataManager::LoadKeyUserID() { userID = LoadText(KeyFor(Key_UserID), kTestUserID); }

void DataManager::LoadKeyPlayerDataInfor() {
  playerDataInfor = LoadRecord<game::PlayerDataInfor>(KeyFor(Key_UserInfor));
  // Set even when the load fell back to the default, so CheckUserName and CheckUserAge do not load
  // again.
  hasPlayerDataInfor_ = true;
}

// Until a slot has been saved, this stores and uses kSlotPlaceholder, and the per-slot keys end in
// that text.
void DataManager::LoadDataSlot() { slot = LoadText(KeyFor(Key_Slot), kSlotPlaceholder); }

void DataManager::LoadDataSetting() { settingPara = LoadRecord<game::SettingPara>(KeyFor(Key_Setting)); }

void DataManager::LoadDataUIResources() {
  uIResourcesData = LoadRecord<game::UIResourcesData>(KeyFor(Key_Resources));
}

void DataManager::LoadDataUIItem() { uIItemData = LoadRecord<game::UIItemData>(KeyFor(Key_Item)); }

void DataManager::LoadDataPositionPlayer() {
  positionPlayer = LoadRecord<game::PositionPlayer>(KeyFor(Key_PositionPlayer));
}

void DataManager::LoadDataBossData() { bossData = LoadRecord<game::BossData>(KeyFor(Key_BossData)); }

void DataManager::LoadDataGift() { giftfFestival = LoadRecord<game::GiftfFestival>(KeyFor(Key_Gift)); }

void DataManager::LoadDataStone() { stoneData = LoadRecord<game::StoneData>(KeyFor(Key_StoneData)); }

void DataManager::LoadDataTelePost() { telePost = LoadRecord<game::TelePost>(KeyFor(Key_TelePost)); }

void DataManager::LoadDataTime() {
  timePlayGame = LoadStored(
      KeyFor(Key_TimePlayGame), std::int64_t{0}, [] { return std::string("0"); }, ParsePlayTime);
}

void DataManager::LoadDataLoadScene() {
  loadSceneData = LoadRecord<game::LoadSceneData>(KeyFor(Key_LoadScene));
}

void DataManager::LoadDuty() { typeDutyManager = LoadRecord<game::TypeDutyManager>(KeyFor(Key_Duty)); }

void DataManager::LoadDutyScene() { dutyScene = LoadRecord<game::BossData>(KeyFor(Key_DutyScene)); }

void DataManager::LoadInputKey() { keyData = LoadRecord<game::KeyData>(KeyFor(Key_Controller)); }

void DataManager::LoadTimeFinish() { finishGame = LoadRecord<game::FinishGame>(KeyFor(Key_TimeFinishGame)); }

// ---- checks ----

bool DataManager::CheckKey(const std::string& id) const { return Preferences::HasKey(Name(Key_TimePlayGame) + id); }

bool DataManager::CheckUserID() const { return Preferences::HasKey(Name(Key_UserID)); }

// Presence alone is the answer: LoadAllData stores no default for this key, and the text is not
// looked at.
bool DataManager::CheckUserADS() const { return Preferences::HasKey(Name(Key_UserADS)); }

// The loader stores a default record when there is none, so the key alone does not show that a
// name was entered; hence the test for an empty Name.
bool DataManager::CheckUserName() {
  if (!hasPlayerDataInfor_) LoadKeyPlayerDataInfor();
  return Preferences::HasKey(Name(Key_UserInfor)) && !playerDataInfor.Name.empty();
}

bool DataManager::CheckUserAge() {
  if (!hasPlayerDataInfor_) LoadKeyPlayerDataInfor();
  return Preferences::HasKey(Name(Key_UserInfor)) && !playerDataInfor.Age.empty();
}

// Reads the play time of the slot given by id without switching to it. It does not go through
// LoadStored, so a damaged value is logged and shown as 0 but not copied aside.
std::int64_t DataManager::GetTimePlayed(const std::string& id) const {
  const std::string key = Name(Key_TimePlayGame) + id;
  std::optional<std::string> text = SaveGame::LoadData(key);
  if (!text) return 0;
  try {
    return ParsePlayTime(*text);
  } catch (const std::exception& e) {
    Log::Error("DataManager: the play time under {} cannot be read ({}); showing 0", key, e.what());
    return 0;
  }
}

// ---- save operations ----

void DataManager::WriteText(TypeResourcesKey key, const std::string& text, bool flush, bool mirror) {
  // The save methods end here. The same KeyFor name serves the local store and the cloud copy, so
  // a value has one name in both.
  const std::string name = KeyFor(key);
  SaveGame::SaveData(text, name, !flush);
  if (mirror) SaveRealtimeDataBase(name, text);
}

template <typename R>
void DataManager::WriteRecord(TypeResourcesKey key, const R& record, bool flush) {
  // The whole record is written each time, so a change to one field also stores and mirrors the
  // others as they stand in memory.
  WriteText(key, SaveJson::Write(record), flush, true);
}

void DataManager::SaveUserID(const std::string& newUserID) {
  userID = newUserID;
  WriteText(Key_UserID, userID, true, false);
}

void DataManager::SaveADSStart() {
  adsStart = true;
  WriteText(Key_UserADS, "True", true, false);
}

void DataManager::SaveUserInfor(const std::optional<std::string>& name, const std::optional<std::string>& age,
                                int avatar) {
  // An absent value keeps the old one, while an empty string replaces it, after which
  // CheckUserName gives false. A negative avatar also means no change: nullopt, "30" and -1 change
  // only Age.
  if (name) playerDataInfor.Name = *name;
  if (age) playerDataInfor.Age = *age;
  if (avatar >= 0) playerDataInfor.avatar = avatar;
  WriteRecord(Key_UserInfor, playerDataInfor);
}

void DataManager::SaveDataSlot(const std::string& newSlot) {
  // Only the name of the slot changes here. The records in memory still hold the old slot's data
  // and have to be loaded again before a per-slot save, or that data goes under the new slot's
  // keys.
  slot = newSlot;
  WriteText(Key_Slot, slot, true, true);
}

void DataManager::SaveDataSetting(float dataQuality, float dataAudioBackground, float dataAudioEffect,
                                  int language) {
  // The values are matched by position, so their order has to follow the members of SettingPara.
  settingPara = {dataQuality, dataAudioBackground, dataAudioEffect, language};
  WriteRecord(Key_Setting, settingPara);
}

void DataManager::SaveDataUIResources(int gold, float hp, float mana, float damage) {
  // A negative argument means no change, while 0 is stored: 50, -1, -1, -1 sets gold to 50 and
  // leaves hp, mana and damage.
  if (gold >= 0) uIResourcesData.gold = gold;
  if (hp >= 0) uIResourcesData.hp = hp;
  if (mana >= 0) uIResourcesData.mana = mana;
  if (damage >= 0) uIResourcesData.damage = damage;
  WriteRecord(Key_Resources, uIResourcesData);
}

void DataManager::EndStart() {
  uIResourcesData.start = false;
  // The start flag and the equipped skill and pet share this record with gold and hp, so each of
  // these saves rewrites them all.
  WriteRecord(Key_Resources, uIResourcesData);
}

void DataManager::UpDateUIResources(TypeResourcesItemData typeResourcesItemData) {
  uIResourcesData.typeResourcesItemData = typeResourcesItemData;
  WriteRecord(Key_Resources, uIResourcesData);
}

void DataManager::UpDateUIResourcesPet(TypeResourcesItemData typeResourcesItemData) {
  uIResourcesData.typeResourcesItemDataPet = typeResourcesItemData;
  WriteRecord(Key_Resources, uIResourcesData);
}

void DataManager::SaveDataUIItem(TypeResourcesUIItem typeResourcesUIItem, TypeResourcesItemData typeResourcesItemData,
                                 int count, bool add) {
  if (add) {
    uIItemData.AddItem(typeResourcesUIItem, typeResourcesItemData, count);
  } else {
    uIItemData.SubItem(typeResourcesUIItem, typeResourcesItemData, count);
  }
  WriteRecord(Key_Item, uIItemData);
}

void DataManager::SaveDataPositionPlayer(TypeResourcesScenes typeResourcesScenes, Vector2 newPosition,
                                         float direction) {
  // No_Scene updates the direction alone; scene and position change together, so the point stays
  // paired with its scene.
  if (typeResourcesScenes != TypeResourcesScenes::No_Scene) {
    positionPlayer.typeResourcesScenes = typeResourcesScenes;
    positionPlayer.position = newPosition;
  }
  positionPlayer.direction = direction;
  WriteRecord(Key_PositionPlayer, positionPlayer);
}

void DataManager::SaveDataBoss(TypeResourcesScenes typeResourcesScenes) {
  bossData.Add(typeResourcesScenes);
  WriteRecord(Key_BossData, bossData);
}

void DataManager::SaveDataStone(int id, TypeResourcesScenes typeResourcesScenes, std::int64_t time) {
  stoneData.Add(id, typeResourcesScenes, time);
  WriteRecord(Key_StoneData, stoneData);
}

void DataManager::RemoveDataStone(int id, TypeResourcesScenes typeResourcesScenes) {
  stoneData.Sub(id, typeResourcesScenes);
  WriteRecord(Key_StoneData, stoneData);
}

void DataManager::SaveDataTelePost(TypeResourcesScenes typeResourcesScenes, Vector2 position) {
  telePost.Add(typeResourcesScenes, position);
  WriteRecord(Key_TelePost, telePost);
}

void DataManager::SaveDataTelePostMove(bool move) {
  telePost.SetMove(move);
  WriteRecord(Key_TelePost, telePost, false);
}

void DataManager::SavaDataLoadScene(TypeResourcesScenes typeResourcesScenes, bool load, bool start) {
  loadSceneData.Update(typeResourcesScenes, load, start);
  WriteRecord(Key_LoadScene, loadSceneData, false);
}

void DataManager::SaveDuty(TypeResourcesDuty typeResources, int process, int processMax) {
  typeDutyManager.AddDuty(typeResources, process, processMax);
  WriteRecord(Key_Duty, typeDutyManager);
}

void DataManager::RemoveDuty(TypeResourcesDuty typeResources, int processMax) {
  typeDutyManager.Remove(typeResources, processMax);
  WriteRecord(Key_Duty, typeDutyManager);
}

void DataManager::SaveDutyScene(TypeResourcesScenes typeResourcesScenes) {
  dutyScene.Add(typeResourcesScenes);
  WriteRecord(Key_DutyScene, dutyScene);
}

void DataManager::SaveInputKey(const std::vector<KeyInfor>& keyInfors) {
  keyData.ChangeSetting(keyInfors);
  WriteRecord(Key_Controller, keyData);
}

void DataManager::SaveFinishGame() {
  const std::int64_t t = timePlayGame;
  // A lower time is better and a tie counts: against a stored 500, 500 is saved and 501 is not.
  // The key takes no slot, so the best time is shared by all slots.
  if (t <= 0 || t > finishGame.time) return;
  finishGame.Save(t, playerDataInfor.Name);
  Log::Info("<Color=red>Finish Game: {}</Color>", t);
  WriteRecord(Key_TimeFinishGame, finishGame);
}

void DataManager::SaveGift(TypeResourcesGift typeResourcesGift) {
  giftfFestival.SaveGift(typeResourcesGift);
  WriteRecord(Key_Gift, giftfFestival);
}

void DataManager::SaveNewDuty(TypeResourcesGift typeResourcesGift, const std::vector<int>& proccess, bool finish) {
  giftfFestival.SaveDuty(typeResourcesGift, proccess, finish);
  WriteRecord(Key_Gift, giftfFestival);
}

// ---- notifications ----

void DataManager::InvokeActionChest(TypeResourcesUIItem typeResourcesUIItem) {
  if (actionChest.HasSubscribers()) actionChest.Invoke(typeResourcesUIItem);
}

void DataManager::InvokeActionShop() {
  if (actionShop.HasSubscribers()) actionShop.Invoke();
}

}  // namespace game
