// The store's cloud operations against a database in memory: which ids may
// name a node, reads that end exists, missing or faulted, the device record,
// the restore with its roll-back, the account link, the node removals and
// the local wipes.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>

#include "core/save/SaveJson.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Log.h"
#include "tests/core/save/DataManagerFixture.h"

namespace game::test {
namespace {

using namespace engine;
using engine::test::MemoryAnswer;
using engine::test::MemoryDatabase;

// Key names that take the slot text as a suffix, as in Key_Resources0. The order matters: the
// restore test expects the reads in exactly this sequence.
const char* const kPerSlot[] = {"Key_Resources", "Key_Item",      "Key_PositionPlayer", "Key_BossData",
                                "Key_StoneData", "Key_TelePost",  "Key_TimePlayGame",   "Key_LoadScene",
                                "Key_Duty",      "Key_DutyScene", "Key_Gift",           "Key_Controller"};

// Every key the game can leave on the device.
std::vector<std::string> AllLocalKeys() {
  // Seven global keys and twelve per-slot keys for each of four suffixes, 55 in all. The suffix
  // "Key_Slot" covers keys written while no slot has been chosen, such as
  // Key_TimePlayGameKey_Slot.
  std::vector<std::string> keys = {"Key_Slot",   "Key_Setting",     "Key_UserID", "Key_UserInfor",
                                   "Key_UserADS", "Key_TimeFinishGame", "Key_UserIP"};
  for (const char* slot : {"0", "1", "2", "Key_Slot"})
    for (const char* key : kPerSlot) keys.push_back(std::string(key) + slot);
  return keys;
}

// The stored subset of that list. A key missing from the list would be invisible to every test
// that compares sets, so new keys have to be added there.
std::set<std::string> LocalKeys() {
  std::set<std::string> out;
  for (const std::string& key : AllLocalKeys())
    if (Preferences::HasKey(key)) out.insert(key);
  return out;
}

class CloudStoreTest : public DataManagerTest {
 protected:
  // The store is inactive from the start, so stepping frames does not set off saves of its own and
  // the recorded requests are those a test caused.
  void SetUp() override {
    DataManagerTest::SetUp();
    store = StartScene(false, "Menu");
    db = Mirror(store);
  }
  // Steps frames until the task ends, for at most 600, so a task that never ends fails the test
  // instead of hanging it. The task is handed back either way. The check inside is an expectation
  // because an assertion cannot be used in a function that returns a value.
  template <typename T>
  Task<T> Wait(Task<T> task) {
    for (int i = 0; i < 600 && !task.IsCompleted(); ++i) Step();
    EXPECT_TRUE(task.IsCompleted());
    return task;
  }
  // A node with the four global keys, slots 0 and 2, and the device record.
  void PlantNode(const std::string& id = kPlayerID) {
    // Slots 0 and 2 get different values, gold 7 and 3725 seconds against gold 9 and 60 seconds,
    // so a mix-up between slots shows. Slot 1 is left out to stand for a free slot. Planting is
    // not recorded as a request, so request numbers start with the store's own first call.
    const std::string node = "UserID: " + id + "/";
    db->Plant(node + "Key_Setting", R"({"quality":2,"audioBackground":0.5,"audioEffect":0.25,"language":1})");
    db->Plant(node + "Key_Slot", "2");
    db->Plant(node + "Key_UserInfor", R"({"Name":"Ann","Age":"12","avatar":1,"id":"p1","token":""})");
    db->Plant(node + "Key_TimeFinishGame", R"({"finish":true,"numberLeaderBoard":355405,"name":"Ann","time":1000})");
    // Another device's record, so a test can tell when the store has replaced it.
    db->Plant(node + "Key_UserIP", R"({"ip":"other-device"})");
    for (const char* slot : {"0", "2"}) {
      db->Plant(node + "Key_Resources" + slot, std::string(R"({"gold":)") + (slot[0] == '0' ? "7" : "9") + "}");
      db->Plant(node + "Key_TimePlayGame" + slot, slot[0] == '0' ? "3725" : "60");
      db->Plant(node + "Key_BossData" + slot, R"({"typeResourcesScenes":[25]})");
    }
  }
  // The local side after a ResetData: the id and the notice flag.
  void SignedInDevice() {
    Plant("Key_UserID", kPlayerID);
    Plant("Key_UserADS", "True");
  }

  DataManager* store = nullptr;
  std::shared_ptr<MemoryDatabase> db;
};

// ---- which ids name a node ----

TEST(CloudUserID, OnlyAPlainIdOfLettersDigitsDashAndUnderscoreNamesANode) {
  // "_TestUserID" is made of allowed characters only and is still refused, since it is the
  // placeholder for a player who has not signed in. The slash and dot cases matter because the id
  // becomes part of a database path.
  const std::pair<const char*, bool> kCases[] = {
      {"abc", true},          {"A-b_9", true},        {"Xy7Kq2mN9pW4", true}, {"", false},
      {"_TestUserID", false}, {"a/b", false},         {"../x", false},        {"a b", false},
      {"a.b", false},         {"UserID: a", false},   {"caf\xc3\xa9", false}, {"a$b", false},
  };
  for (const auto& [id, valid] : kCases) EXPECT_EQ(DataManager::IsCloudUserID(id), valid) << "'" << id << "'";
}

// Reads must end as completed with no value and not as faulted: having no node is a normal state
// for a player without an account, and a caller treats a fault as a failed connection. Saves are
// dropped without a request.
TEST_F(CloudStoreTest, AnIdThatNamesNoNodeSendsNothingAndReadsAnswerMissing) {
  for (const char* id : {"", "_TestUserID", "a/b", "../other"}) {
    store->userID = id;
    store->SaveDataSlot("1");
    store->SaveUserIP("dev-A");
    EXPECT_FALSE(Wait(store->LoadDataRealtimeDataBase("Key_Slot")).Result().has_value()) << id;
    EXPECT_TRUE(Wait(store->LoadDataRealtimeDataBase("Key_Slot")).IsCompletedSuccessfully()) << id;
    EXPECT_FALSE(Wait(store->CheckUserIP("Key_UserIP")).Result().has_value()) << id;
    Task<bool> account = Wait(store->CheckAccount(id));
    EXPECT_TRUE(account.IsCompletedSuccessfully() && !account.Result()) << id;
  }
  EXPECT_TRUE(db->requests.empty());
}

// ---- reads ----

TEST_F(CloudStoreTest, ReadsEndWithTheValueMissingOrFaultedAndNeverConfuseTheLastTwo) {
  struct Case {
    const char* what;
    bool planted;
    MemoryAnswer answer;
    bool reference;
    // The expected status and whether a value is present are separate columns, because "missing"
    // and "failed" both come without text and differ only in status.
    TaskStatus status;
    bool text;
  };
  const Case kCases[] = {
      {"a value", true, MemoryAnswer::Value, true, TaskStatus::Done, true},
      {"no value", false, MemoryAnswer::Value, true, TaskStatus::Done, false},
      {"a failed read", true, MemoryAnswer::Fail, true, TaskStatus::Faulted, false},
      {"no database", true, MemoryAnswer::Value, false, TaskStatus::Faulted, false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    // A fresh database for each case, so neither planted values nor the chosen answer carry over.
    db = MemoryDatabase::Make();
    // A default reference stands for having no database at all.
    store->reference = c.reference ? db->RootReference() : DatabaseReference();
    if (c.planted) db->Plant(NodePath("Key_Setting"), R"({"quality":2})");
    db->AnswerAll(c.answer);
    LogCapture log;
    Task<std::optional<std::string>> read = Wait(store->LoadDataRealtimeDataBase("Key_Setting"));
    EXPECT_EQ(read.Status(), c.status);
    // The result of a faulted task can still be read and is empty, so callers have to look at the
    // status to tell a failure from a missing value.
    EXPECT_EQ(read.Result().has_value(), c.text);
    EXPECT_EQ(log.Contains(R"({"quality":2})"), c.text) << "the value is logged, and only a value";
    Task<std::optional<std::string>> quiet = Wait(store->CheckUserIP("Key_Setting"));
    EXPECT_EQ(quiet.Status(), c.status);
    EXPECT_EQ(quiet.Result(), read.Result());
    // The count is still 1 after the second read, and that one line came from the first.
    EXPECT_EQ(log.Count(R"({"quality":2})"), c.text ? 1 : 0) << "the device check's read logs nothing";
    // The account check follows the same three outcomes: true when the node holds anything, false
    // when it holds nothing, and faulted when the answer is unknown. Taking a fault for "no
    // account" could make a caller start a new one over existing data.
    Task<bool> account = Wait(store->CheckAccount(kPlayerID));
    EXPECT_EQ(account.Status(), c.status);
    EXPECT_EQ(account.Result(), c.text);
  }
}

TEST_F(CloudStoreTest, TheDeviceRecordIsMirroredOnlyAndBothIdsAreLogged) {
  LogCapture log;
  store->SaveUserIP("dev-A");
  EXPECT_TRUE(log.Contains("<Color=red>UserID: player-1</Color>"));
  EXPECT_TRUE(log.Contains("<Color=red>UserIP: dev-A</Color>"));
  // The write is issued within the call, before any frame is stepped.
  ASSERT_EQ(db->Writes().size(), 1u);
  EXPECT_EQ(db->Writes()[0].path, NodePath("Key_UserIP"));
  EXPECT_EQ(db->Writes()[0].json, R"({"ip":"dev-A"})");
  EXPECT_FALSE(Preferences::HasKey("Key_UserIP"));
}

TEST_F(CloudStoreTest, TheSlotAndThePlayTimeAreNumbersInTheNode) {
  // This also selects the slot, which is why the play time saved next lands under
  // Key_TimePlayGame2. Both values arrive as bare numbers, without quotes.
  store->SaveDataSlot("2");
  store->timePlayGame = 3725;
  store->SaveDataTimePlayGame();
  Step(2);
  EXPECT_EQ(db->ValueAt(NodePath("Key_Slot")), "2");
  EXPECT_EQ(db->ValueAt(NodePath("Key_TimePlayGame2")), "3725");
}

// ---- the restore ----

TEST_F(CloudStoreTest, TheRestoreReadsFortyKeysInTurnAndWritesWhatTheNodeHolds) {
  // The device starts with only its id and the notice flag, so whatever else is found later came
  // from the node.
  SignedInDevice();
  PlantNode();
  store->userID = "";  // the restore loads the stored id itself
  Task<> restore = Wait(store->LoadDataFromServer());
  ASSERT_TRUE(restore.IsCompletedSuccessfully()) << restore.Error();

  // Four global keys, then twelve keys for each of three slots: 4 + 3 * 12 = 40 reads, in this
  // order.
  std::vector<std::string> expected = {NodePath("Key_Setting"), NodePath("Key_Slot"), NodePath("Key_UserInfor"),
                                       NodePath("Key_TimeFinishGame")};
  for (const char* slot : {"0", "1", "2"})
    for (const char* key : kPerSlot) expected.push_back(NodePath(std::string(key) + slot));
  std::vector<std::string> reads;
  for (const auto& r : db->Reads()) reads.push_back(r.path);
  EXPECT_EQ(reads, expected);
  ASSERT_FALSE(db->requests.empty());
  // The device record is request 0, ahead of the first read. It replaces the planted
  // "other-device", so from then on the node names this device as the one in use.
  EXPECT_EQ(db->requests[0].path, NodePath("Key_UserIP")) << "the device record names this device first";
  EXPECT_EQ(db->ValueAt(NodePath("Key_UserIP")), R"({"ip":")" + Application::DeviceUniqueIdentifier() + R"("})");

  // Every key the node holds, as the database renders it; slot 1 stays free.
  for (const std::string& key : AllLocalKeys()) {
    // These three do not come from the node: the id and the notice flag belong to the device, and
    // the device record is kept in the cloud only.
    if (key == "Key_UserID" || key == "Key_UserADS" || key == "Key_UserIP") continue;
    const std::string cloud = db->ValueAt(NodePath(key));
    // Checked in both directions, so a key the node lacks must not appear on the device as an
    // empty entry. That matters for slot 1, which would otherwise look taken.
    EXPECT_EQ(Preferences::HasKey(key), !cloud.empty()) << key;
    if (!cloud.empty()) {
      EXPECT_EQ(Stored(key), cloud) << key;
    }
  }
  EXPECT_EQ(Stored("Key_UserID"), kPlayerID);
  EXPECT_FALSE(Preferences::HasKey("Key_UserIP"));

  // The records read back from the rendered texts.
  store->LoadAllData();
  // The restored slot decides which records are loaded: slot 2 gives 60 seconds and gold 9, while
  // slot 0's 3725 seconds remain reachable by asking for that slot.
  EXPECT_EQ(store->slot, "2");
  EXPECT_EQ(store->timePlayGame, 60);
  EXPECT_EQ(store->uIResourcesData.gold, 9);
  EXPECT_EQ(store->playerDataInfor.Name, "Ann");
  EXPECT_EQ(store->GetTimePlayed("0"), 3725);
  EXPECT_FALSE(store->CheckKey("1"));
}

TEST_F(CloudStoreTest, AFailedReadUndoesTheRestoreAndTheProfileIsNeverWritten) {
  // With the device record as request 0, these numbers are also the positions of the reads. 1 is
  // the first read and 40 the last, Key_Controller2. Number 20 is Key_BossData1: four globals,
  // twelve keys of slot 0 and the fourth of slot 1. By then Key_Resources1 has already been read,
  // as number 17.
  for (int failing : {1, 3, 20, 40}) {
    SCOPED_TRACE(failing);
    Preferences::DeleteAll();
    SignedInDevice();
    Plant("Key_Resources1", R"({"gold":5})");  // stored before: it must survive as it was
    // The raw stored text is kept for the comparison, so the entry must survive unchanged and not
    // merely decode to the same value.
    const std::string before = Preferences::GetString("Key_Resources1");
    db = MemoryDatabase::Make();
    store->reference = db->RootReference();
    PlantNode();
    // The node holds a different amount, so a restore that wrote it and did not put the old value
    // back would be caught.
    db->Plant(NodePath("Key_Resources1"), R"({"gold":6})");
    db->AnswerAt(static_cast<std::size_t>(failing), MemoryAnswer::Fail);  // request 0 is the device record
    Task<> restore = Wait(store->LoadDataFromServer());
    EXPECT_TRUE(restore.IsFaulted());
    EXPECT_EQ(db->Reads().size(), static_cast<std::size_t>(failing)) << "no read after the failed one";
    // No key of a half-finished restore may remain, and a key that existed before must not be
    // removed along with the new ones.
    EXPECT_EQ(LocalKeys(), (std::set<std::string>{"Key_UserID", "Key_UserADS", "Key_Resources1"}));
    EXPECT_EQ(Preferences::GetString("Key_Resources1"), before);
  }
}

// ---- the account link and the node removals ----

TEST_F(CloudStoreTest, TheLinkCopiesTheOldNodeAndLogsTheOldIdThenTheCopy) {
  PlantNode("guest-1");
  LogCapture log;
  Task<> link = Wait(store->AccountLink("guest-1", "acct-9"));
  ASSERT_TRUE(link.IsCompletedSuccessfully()) << link.Error();
  // The node is compared as one text, so every child has to be copied, including the ones a
  // restore would not read.
  const std::string copied = db->ValueAt("UserID: guest-1");
  EXPECT_EQ(db->ValueAt("UserID: acct-9"), copied);
  std::vector<std::string> lines;
  // Other log lines are left out, and the order of these two is what counts.
  for (const LogLine& line : log.Lines())
    if (line.text == "guest-1" || line.text == copied) lines.push_back(line.text);
  EXPECT_EQ(lines, (std::vector<std::string>{"guest-1", copied}));
}

TEST_F(CloudStoreTest, ALinkThatCannotReadTheOldNodeFaultsAndWritesNothing) {
  struct Case {
    // One row for each point where the link can stop. Request 0 is the read of the old node and
    // request 1 the write of the copy, so each answer is set by its position.
    const char* what;
    bool planted;
    MemoryAnswer read, write;
    const char* oldId;
  };
  const Case kCases[] = {
      {"the old node is missing", false, MemoryAnswer::Value, MemoryAnswer::Value, "guest-1"},
      {"the read fails", true, MemoryAnswer::Fail, MemoryAnswer::Value, "guest-1"},
      {"the copy fails", true, MemoryAnswer::Value, MemoryAnswer::Fail, "guest-1"},
      {"the old id names no node", true, MemoryAnswer::Value, MemoryAnswer::Value, "_TestUserID"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    db = MemoryDatabase::Make();
    store->reference = db->RootReference();
    // Data is planted under the placeholder id as well, so in that case the fault comes from the
    // id being refused and not from an empty node.
    if (c.planted) PlantNode(c.oldId);
    db->AnswerAt(0, c.read);
    db->AnswerAt(1, c.write);
    EXPECT_TRUE(Wait(store->AccountLink(c.oldId, "acct-9")).IsFaulted());
    // The new account's node must stay empty after each failure, so the link can be tried again.
    EXPECT_EQ(db->ValueAt("UserID: acct-9"), "");
  }
  db = MemoryDatabase::Make();
  store->reference = DatabaseReference();
  EXPECT_TRUE(Wait(store->AccountLink("guest-1", "acct-9")).IsFaulted()) << "no database";
}

TEST_F(CloudStoreTest, TheOldNodeIsRemovedAndAFailedRemovalIsDropped) {
  PlantNode("guest-1");
  LogCapture log;
  EXPECT_TRUE(Wait(store->DeleteAccountOld("guest-1")).IsCompletedSuccessfully());
  EXPECT_TRUE(log.Contains("Delete: guest-1"));
  EXPECT_EQ(db->ValueAt("UserID: guest-1"), "");
  PlantNode("guest-2");
  // A failed removal is not reported to the caller: the task completes as if it had succeeded.
  // Whoever calls this cannot rely on the old node being gone.
  db->AnswerAll(MemoryAnswer::Fail);
  EXPECT_TRUE(Wait(store->DeleteAccountOld("guest-2")).IsCompletedSuccessfully());

  store->reference = DatabaseReference();
  log.Clear();
  // Without a database the task is already complete when it is returned, with no frame stepped and
  // no line logged.
  Task<> none = store->DeleteAccountOld("guest-2");
  EXPECT_TRUE(none.IsCompletedSuccessfully()) << "at once";
  EXPECT_FALSE(log.Contains("Delete:"));
}

// ---- wipes ----

struct Wipe {
  const char* what;
  // What is stored before the wipe, next to the set of keys expected after it.
  bool storedId, notice;
  std::function<void(DataManager&)> run;
  std::set<std::string> left;
};

TEST_F(CloudStoreTest, EachLocalWipeLeavesItsKeys) {
  const std::set<std::string> kIdAndNotice = {"Key_UserID", "Key_UserADS"};
  // The id decides what ResetData keeps: with one, the id and the notice flag survive; without
  // one, everything goes. LoginAccount without an id stores the placeholder and keeps the flag.
  // LogoutData removes the id and leaves the flag set even when it was not there before.
  const Wipe kWipes[] = {
      {"ResetData with an id", true, true, [](DataManager& s) { s.ResetData(); }, kIdAndNotice},
      {"ResetData with an id, no notice", true, false, [](DataManager& s) { s.ResetData(); }, {"Key_UserID"}},
      {"ResetData without an id", false, true, [](DataManager& s) { s.ResetData(); }, {}},
      {"LoginAccount without an id", false, true, [](DataManager& s) { s.LoginAccount(); }, kIdAndNotice},
      {"LogoutData", true, false, [](DataManager& s) { s.LogoutData(); }, {"Key_UserADS"}},
  };
  for (const Wipe& w : kWipes) {
    SCOPED_TRACE(w.what);
    Preferences::DeleteAll();
    for (const char* key : {"Key_Slot", "Key_Setting", "Key_UserInfor", "Key_Resources0", "Key_TimePlayGame2"})
      Plant(key, "1");
    if (w.storedId) Plant("Key_UserID", kPlayerID);
    if (w.notice) Plant("Key_UserADS", "True");
    w.run(*store);
    EXPECT_EQ(LocalKeys(), w.left);
    // Where an id is left, it is either the one stored before or the placeholder, never an empty
    // text.
    if (w.left.contains("Key_UserID")) {
      EXPECT_EQ(Stored("Key_UserID"), w.storedId ? kPlayerID : "_TestUserID");
    }
  }
  EXPECT_TRUE(db->requests.empty()) << "local wipes leave the cloud alone";
}

TEST_F(CloudStoreTest, DeleteDatabaseRemovesTheNodeFirstAndAFailureLeavesTheDeviceAlone) {
  // The failing round comes first and the device and node are planted again in each round, so the
  // second starts from the same state.
  for (bool fails : {true, false}) {
    SCOPED_TRACE(fails ? "the removal fails" : "the removal succeeds");
    SignedInDevice();
    Plant("Key_UserInfor", "{}");
    PlantNode();
    db->AnswerAll(fails ? MemoryAnswer::Fail : MemoryAnswer::Value);
    Task<> deletion = Wait(store->DeleteDatabase());
    EXPECT_EQ(deletion.IsFaulted(), fails);
    // The node is removed first and the device is wiped only after that succeeds. In the other
    // order a failure would leave a cloud copy that the device no longer has the id for.
    EXPECT_EQ(db->ValueAt("UserID: player-1").empty(), !fails);
    // The notice flag outlives even a complete deletion, since it belongs to the device and not to
    // the account.
    const std::set<std::string> kept = {"Key_UserID", "Key_UserADS", "Key_UserInfor"}, notice = {"Key_UserADS"};
    EXPECT_EQ(LocalKeys(), fails ? kept : notice);
  }
}

TEST_F(CloudStoreTest, DeleteAllDataKeepsTheAccountOnBothSidesAndAFailureChangesNothing) {
  SignedInDevice();
  // The avatar is 2 here and 1 in the planted node, so the profile read back later shows which
  // copy was kept.
  Plant("Key_UserInfor", R"({"Name":"Ann","Age":"12","avatar":2,"id":"p1","token":""})");
  Plant("Key_Resources0", R"({"gold":7})");
  Plant("Key_TimePlayGame0", "3725");
  Plant("Key_TimeFinishGame", "{}");
  // The second argument is the background volume, 0.25, while the planted node has 0.5, again to
  // tell the two copies apart.
  store->SaveDataSetting(0.5f, 0.25f, 1, 1);
  PlantNode();
  const std::set<std::string> before = LocalKeys();
  const std::string nodeBefore = db->ValueAt("UserID: player-1");
  db->AnswerAll(MemoryAnswer::Fail);
  EXPECT_TRUE(Wait(store->DeleteAllData()).IsFaulted());
  EXPECT_EQ(LocalKeys(), before);
  EXPECT_EQ(db->ValueAt("UserID: player-1"), nodeBefore);

  db->AnswerAll(MemoryAnswer::Value);
  // Remembers how many requests exist so far, so that the first one of the successful attempt can
  // be found by index. The size check further down guards that access.
  const std::size_t issued = db->requests.size();
  ASSERT_TRUE(Wait(store->DeleteAllData()).IsCompletedSuccessfully());
  EXPECT_EQ(LocalKeys(), (std::set<std::string>{"Key_UserID", "Key_UserADS", "Key_UserInfor", "Key_Setting"}));
  const PlayerDataInfor profile = SaveJson::Read<PlayerDataInfor>(Stored("Key_UserInfor"));
  EXPECT_EQ(profile.Name, "Ann");
  EXPECT_EQ(profile.avatar, 2);
  EXPECT_EQ(profile.id, "p1");
  EXPECT_EQ(SaveJson::Read<SettingPara>(Stored("Key_Setting")).audioBackground, 0.25f);
  ASSERT_GT(db->requests.size(), issued);
  EXPECT_EQ(db->requests[issued].op, DataOp::Remove) << "the node goes before anything is written back";
  // The profile and settings are written back to the node after the removal, and those writes need
  // frames to arrive.
  Step(2);
  EXPECT_EQ(SaveJson::Read<PlayerDataInfor>(db->ValueAt(NodePath("Key_UserInfor"))).id, "p1");
  // 0.25 is the device's value. The node's own 0.5 went with the removal.
  EXPECT_EQ(SaveJson::Read<SettingPara>(db->ValueAt(NodePath("Key_Setting"))).audioBackground, 0.25f);
  EXPECT_EQ(db->ValueAt(NodePath("Key_TimeFinishGame")), "") << "the finish leaves the leaderboard";
  EXPECT_EQ(db->ValueAt(NodePath("Key_Resources0")), "");
}

// ---- no play time once the account has left ----

TEST_F(DataManagerTest, OnceTheAccountHasLeftThePlayTimeIsNoLongerSaved) {
  // LogoutData finishes within the call, so it is wrapped in a completed task to let both ways of
  // leaving share one loop.
  const std::pair<const char*, std::function<Task<>(DataManager&)>> kLeaving[] = {
      {"LogoutData", [](DataManager& s) { s.LogoutData(); return Task<>::FromResult(); }},
      {"DeleteDatabase", [](DataManager& s) { return s.DeleteDatabase(); }},
  };
  for (const auto& [what, leave] : kLeaving) {
    SCOPED_TRACE(what);
    Preferences::DeleteAll();
    // Unlike in the tests above the store is active, so it counts play time and its own saver
    // runs.
    DataManager* store = StartScene();
    auto db = Mirror(store);
    StepSeconds(3.05f);
    // Without some play time counted, the absence of a save later would prove nothing.
    ASSERT_GT(store->timePlayGame, 0);
    Task<> left = leave(*store);
    for (int i = 0; i < 60 && !left.IsCompleted(); ++i) Step();
    ASSERT_TRUE(left.IsCompletedSuccessfully());
    // Taken once leaving has finished, so writes made before or during it do not count against the
    // store.
    const std::size_t writes = db->Writes().size();
    StepSeconds(12);  // past the saver's longest wait
    store->SaveDataTimePlayGame();
    SceneManager::UnloadAll();  // the save on destruction
    // No slot was chosen in this scene, so the key ends in the suffix "Key_Slot".
    EXPECT_FALSE(Preferences::HasKey("Key_TimePlayGameKey_Slot"));
    EXPECT_EQ(db->Writes().size(), writes);
  }
}

}  // namespace
}  // namespace game::test
