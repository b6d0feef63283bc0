// The launch: a start-up scene with the hub, its inactive store and the
// launch aimed at Empty, run on the embedded cloud database (the device's
// own cloud.db) or on one in memory. Each road ends in the target scene with
// the local store as the road leaves it, and the overlay down before the
// target's load starts.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <thread>
#include <fstream>
#include <set>

#include "core/save/SaveJson.h"
#include "core/save/UserIP.h"
#include "core/services/GameManager.h"
#include "engine/cloud/CloudServices.h"
#include "engine/data/TypeRegistry.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Log.h"
#include "meta/RegisterMetaTypes.h"
#include "play/RegisterPlayTypes.h"
#include "tests/core/save/DataManagerFixture.h"
#include "tests/support/LoopbackServer.h"

namespace game::test {
namespace {

using namespace engine;
using engine::test::MemoryAnswer;
using engine::test::MemoryDatabase;

// The numbers given for dataManager and loading are the ids of the first and last object. Both
// begin inactive, and the launch turns on the overlay itself, which is what the probe counts.
constexpr const char* kLoader = R"({"objects":[
  {"id":1,"name":"DataManager","active":false,"components":[{"type":"DataManager"}]},
  {"template":"GameManager","id":2},
  {"id":3,"name":"LoadScene","components":[{"type":"LoadScene","typeResourcesScenes":1,"dataManager":1,"loading":4}]},
  {"id":4,"name":"Overlay","active":false,"components":[{"type":"OverlayProbe"}]}]})";

// Notes how the overlay was shown and hidden, and whether the hub's loading
// bar was already up when it went.
struct OverlayLog {
  int shown = 0, hidden = 0, hiddenBehindTheBar = 0;
};
// Global because the scene loader makes the probe from its type name and a test cannot hand it a
// counter. It has to be reset before each launch, since Launch expects exactly one show and one
// hide.
OverlayLog overlay;

class OverlayProbe : public Behaviour {
 public:
  void OnEnable() override { ++overlay.shown; }
  // Looks at the hub's loading bar in the moment the overlay goes: a bar that is already up means
  // that the target's load began too early. The hub or its bar may be absent, hence the null
  // checks.
  void OnDisable() override {
    ++overlay.hidden;
    GameManager* hub = GameManager::Instance();
    GameObject* bar = hub ? hub->uILoadScene.uiGameObject.get() : nullptr;
    if (bar && bar->activeSelf()) ++overlay.hiddenBehindTheBar;
  }
};

// Stems of the twelve records kept per slot; the slot is appended to form the full key.
const char* const kPerSlot[] = {"Key_Resources", "Key_Item",      "Key_PositionPlayer", "Key_BossData",
                                "Key_StoneData", "Key_TelePost",  "Key_TimePlayGame",   "Key_LoadScene",
                                "Key_Duty",      "Key_DutyScene", "Key_Gift",           "Key_Controller"};

// Asks for each known key in turn: 7 global ones and 12 for each of four suffixes, 55 in all. A
// key missing from these lists would go unnoticed, so a new saved record has to be added here.
std::set<std::string> LocalKeys() {
  std::vector<std::string> all = {"Key_Slot",    "Key_Setting",        "Key_UserID", "Key_UserInfor",
                                  "Key_UserADS", "Key_TimeFinishGame", "Key_UserIP"};
  for (const char* slot : {"0", "1", "2", "Key_Slot"})
    for (const char* key : kPerSlot) all.push_back(std::string(key) + slot);
  std::set<std::string> out;
  for (const std::string& key : all)
    if (Preferences::HasKey(key)) out.insert(key);
  return out;
}

// What is left of the save after it has been cleared.
const std::set<std::string> kNoticeOnly = {"Key_UserADS"};

class LaunchTest : public DataManagerTest {
 protected:
  // The base fixture comes first, and the types are registered before a launch loads the hub's
  // template. The notice is planted in every test so that a clearing has something it must spare.
  void SetUp() override {
    DataManagerTest::SetUp();
    // The hub's template carries the dialogue book and the teleport map of the meta layer.
    RegisterPlayTypes();
    RegisterMetaTypes();
    TypeRegistry::Instance().Register<OverlayProbe>("OverlayProbe");
    overlay = {};
    Plant("Key_UserADS", "True");
  }
  void TearDown() override {
    // The embedded database has a thread of its own, so the cloud is shut down before the base
    // fixture takes down its part.
    CloudServices::Shutdown();
    DataManagerTest::TearDown();
  }

  // Runs the start-up scene until the target is there.
  void Launch() {
    ASSERT_NE(LoadSceneJson(kLoader, "Loader"), nullptr);
    StepUntil([] { return SceneManager::GetActiveScene()->name() == "Empty"; });
    // StepUntil also returns when its time is up, so the target is checked again here.
    ASSERT_EQ(SceneManager::GetActiveScene()->name(), "Empty");
    EXPECT_EQ(overlay.shown, 1);
    EXPECT_EQ(overlay.hidden, 1);
    EXPECT_EQ(overlay.hiddenBehindTheBar, 0) << "the overlay goes before the load starts";
  }
  // The embedded database works on its own thread: frames run until the
  // condition holds, each after a short pause.
  void StepUntil(const std::function<bool()>& done) {
    // Measured on the real clock, because the database thread does not follow the engine's frames.
    // After 20 s the loop ends without a failure of its own, and the caller has to check the
    // condition.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!done() && std::chrono::steady_clock::now() < giveUp) {
      Step();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }
  // Keeps frames running while the task is under way and hands it back completed, so that Result
  // can be read right after. A task that failed is reported and still returned.
  template <typename T>
  Task<T> Wait(Task<T> task) {
    StepUntil([&] { return task.IsCompleted(); });
    EXPECT_TRUE(task.IsCompletedSuccessfully());
    return task;
  }
  // Writes into the default database, as an earlier session left it.
  void PlantCloud(const std::string& key, const std::string& json) {
    // Waits for the write to finish, so that a launch started next finds the value.
    Wait(CloudServices::RootReference().Child(NodePath(key)).SetRawJsonValueAsync(json));
  }
  std::string CloudValue(const std::string& key) {
    return Wait(CloudServices::RootReference().Child(NodePath(key)).GetValueAsync()).Result().GetRawJsonValue();
  }
  // A node with the global keys and slots 0 and 2.
  void PlantNodeWithSlots0And2() {
    // Slot 1 is absent from the node on purpose, and slots 0 and 2 hold just some of their
    // records. A restore can thus be checked for leaving out what the cloud does not have.
    PlantCloud("Key_UserInfor", R"({"Name":"Ann","Age":"12","avatar":1,"id":"p1","token":""})");
    PlantCloud("Key_Setting", R"({"quality":2,"audioBackground":0.5,"audioEffect":0.25,"language":1})");
    PlantCloud("Key_Slot", "2");
    PlantCloud("Key_TimeFinishGame", R"({"finish":true,"numberLeaderBoard":355405,"name":"Ann","time":1000})");
    PlantCloud("Key_Resources0", R"({"gold":7,"hp":50})");
    PlantCloud("Key_TimePlayGame0", "3725");
    PlantCloud("Key_Resources2", R"({"gold":9})");
    PlantCloud("Key_TimePlayGame2", "60");
    PlantCloud("Key_BossData2", R"({"typeResourcesScenes":[25,30]})");
  }
};

// ---- the roads on the embedded database ----

TEST_F(LaunchTest, WithoutAUserIdTheTargetLoadsAndTheSaveIsLeftAlone) {
  Plant("Key_Resources0", R"({"gold":7})");
  // Compared as a set before and after, which shows both a record removed and a default newly
  // written.
  const std::set<std::string> before = LocalKeys();
  Launch();
  EXPECT_EQ(LocalKeys(), before);
}

TEST_F(LaunchTest, ALocalProfileIsKeptAndLoadedWithoutAskingTheCloudEvenOffline) {
  Plant("Key_UserID", kPlayerID);
  Plant("Key_UserInfor", R"({"Name":"Ann","Age":"12","avatar":1,"id":"p1","token":""})");
  Plant("Key_Slot", "2");
  Application::SetInternetReachability(NetworkReachability::NotReachable);  // a cloud read would fail and clear
  Launch();
  EXPECT_EQ(Stored("Key_UserID"), kPlayerID);
  EXPECT_EQ(SaveJson::Read<PlayerDataInfor>(Stored("Key_UserInfor")).Name, "Ann");
  EXPECT_EQ(Stored("Key_TimePlayGame2"), "0") << "every record of the stored slot loaded, defaults written";
  // A record that was not planted: loading the slot wrote its default.
  EXPECT_TRUE(Preferences::HasKey("Key_Controller2"));
}

TEST_F(LaunchTest, ACloudProfileIsRestoredOverTheLocalSaveWithBothSlots) {
  PlantNodeWithSlots0And2();
  Plant("Key_UserID", kPlayerID);
  Plant("Key_Resources1", R"({"gold":1})");  // a stray slot of this device goes
  Launch();
  // Exactly the planted node plus the id and the notice. No defaults are filled in for the missing
  // records of slots 0 and 2, unlike on the road with a local profile, and the device record is
  // written to the cloud but not here.
  EXPECT_EQ(LocalKeys(), (std::set<std::string>{"Key_UserID", "Key_UserADS", "Key_UserInfor", "Key_Setting",
                                                "Key_Slot", "Key_TimeFinishGame", "Key_Resources0",
                                                "Key_TimePlayGame0", "Key_Resources2", "Key_TimePlayGame2",
                                                "Key_BossData2"}));
  // Compared as text, so the restore has to store the cloud's JSON as it came, without reading and
  // rewriting it.
  for (const char* key : {"Key_UserInfor", "Key_Setting", "Key_Slot", "Key_Resources0", "Key_TimePlayGame0",
                          "Key_Resources2", "Key_TimePlayGame2", "Key_BossData2"})
    EXPECT_EQ(Stored(key), CloudValue(key)) << key;
  EXPECT_EQ(Stored("Key_UserID"), kPlayerID);
  // The restore also enters this device in the cloud node.
  EXPECT_EQ(SaveJson::Read<UserIP>(CloudValue("Key_UserIP")).ip, Application::DeviceUniqueIdentifier());
  EXPECT_EQ(SaveJson::Read<UIResourcesData>(Stored("Key_Resources0")).hp, 50);
}

TEST_F(LaunchTest, WithoutACloudProfileOrWhenTheReadFailsOnlyTheNoticeStays) {
  struct Case {
    const char* what;
    bool profile, offline;
  };
  for (const Case& c : {Case{"no cloud profile", false, false}, Case{"offline", true, true}}) {
    SCOPED_TRACE(c.what);
    PlantCloud("Key_Setting", R"({"quality":2})");
    // The offline case does have a profile in the cloud, so the clearing there can come from
    // nothing but the failed read.
    if (c.profile) PlantCloud("Key_UserInfor", R"({"Name":"Ann","avatar":1})");
    Plant("Key_UserID", kPlayerID);
    Plant("Key_Resources0", R"({"gold":7})");
    Application::SetInternetReachability(c.offline ? NetworkReachability::NotReachable
                                                   : NetworkReachability::ReachableViaLocalAreaNetwork);
    overlay = {};
    Launch();
    EXPECT_EQ(LocalKeys(), kNoticeOnly);
    // Back online before the cloud is read for the check, and for the planting of the next case.
    Application::SetInternetReachability(NetworkReachability::ReachableViaLocalAreaNetwork);
    EXPECT_EQ(CloudValue("Key_Setting"), R"({"quality":2})") << "the cloud is left alone";
    Plant("Key_UserADS", "True");
  }
}

// ---- the restore on the REST backend, through a server on the loopback interface ----

TEST_F(LaunchTest, ACloudProfileIsRestoredFromAHostedService) {
  engine::test::LoopbackServer server;
  const std::string services = saveDir + "/services.json";
  // The temporary stream closes at the end of this statement, so the file is complete when
  // Configure reads it.
  std::ofstream(services) << server.ServicesJson();
  ASSERT_TRUE(CloudServices::Configure(services));
  // Signing in comes before the planting, because the node is named after the user's id.
  Task<AuthUser> user = Wait(CloudServices::DefaultAuth()->SignInAnonymouslyAsync());
  const std::string id = user.Result().UserId;
  const std::string node = "UserID: " + id + "/";
  server.Plant(node + "Key_UserInfor", R"({"Name":"Ann","Age":"12","avatar":1,"id":"p1","token":""})");
  server.Plant(node + "Key_Slot", "2");
  server.Plant(node + "Key_Resources0", R"({"gold":7})");
  server.Plant(node + "Key_TimePlayGame2", "60");
  // The same id as the signed-in user's, so the launch looks under the node planted above.
  Plant("Key_UserID", id);
  Launch();
  for (const char* key : {"Key_UserInfor", "Key_Slot", "Key_Resources0", "Key_TimePlayGame2"})
    EXPECT_EQ(Stored(key), server.ValueAt(node + key)) << key;
  // Four restored records with the id and the notice, from a node that has neither settings nor a
  // finish time.
  EXPECT_EQ(LocalKeys(), (std::set<std::string>{"Key_UserID", "Key_UserADS", "Key_UserInfor", "Key_Slot",
                                                "Key_Resources0", "Key_TimePlayGame2"}));
  EXPECT_EQ(SaveJson::Read<UserIP>(server.ValueAt(node + "Key_UserIP")).ip, Application::DeviceUniqueIdentifier());
}

// ---- the roads on a database in memory, which shows every request ----

class LaunchOnMemoryTest : public LaunchTest {
 protected:
  void SetUp() override {
    LaunchTest::SetUp();
    db = MemoryDatabase::Make();
    // Replaces the embedded database after the base set-up, and from here on each request of the
    // launch is recorded in db.
    CloudServices::UseDatabase(db);
  }
  // The profile and 3 x 12 slot records, so reads across all three slots find something to
  // restore.
  void PlantFullNode() {
    db->Plant(NodePath("Key_UserInfor"), R"({"Name":"Ann","avatar":1})");
    for (const char* slot : {"0", "1", "2"})
      for (const char* key : kPerSlot) db->Plant(NodePath(std::string(key) + slot), R"({"a":1})");
  }
  std::shared_ptr<MemoryDatabase> db;
};

TEST_F(LaunchOnMemoryTest, WithoutAnIdOrWithALocalProfileNothingIsAsked) {
  Launch();
  Plant("Key_UserID", kPlayerID);
  Plant("Key_UserInfor", R"({"Name":"Ann"})");
  // The second launch of this test needs its own count of one show and one hide.
  overlay = {};
  Launch();
  EXPECT_TRUE(db->requests.empty());
}

TEST_F(LaunchOnMemoryTest, AnIdThatCannotBeReadBackOrNamesNoNodeClearsTheSaveWithoutAsking) {
  // Each of these is stored in readable form yet gives no node to ask for; a slash, for one,
  // separates the levels of a path.
  for (const char* stored : {"", "_TestUserID", "a/b"}) {
    SCOPED_TRACE(stored);
    Plant("Key_UserID", stored);
    Plant("Key_Resources0", R"({"gold":7})");
    overlay = {};
    Launch();
    EXPECT_EQ(LocalKeys(), kNoticeOnly);
  }
  // Written past the Plant helper, which stores values scrambled, so this one cannot be read back.
  Preferences::SetString("Key_UserID", "not a scrambled value");
  overlay = {};
  Launch();
  EXPECT_EQ(LocalKeys(), kNoticeOnly);
  // Covers all four launches: the decision to clear is made from the local value alone.
  EXPECT_TRUE(db->requests.empty());
}

TEST_F(LaunchOnMemoryTest, ARestoreCutAtItsTwentiethReadLeavesOnlyTheNotice) {
  PlantFullNode();
  Plant("Key_UserID", kPlayerID);
  // Request 0 is the profile check, 1 the device record, then the forty reads.
  db->AnswerAt(1 + 20, MemoryAnswer::Fail);
  Launch();
  // One profile check and twenty restore reads, requests 2 to 21. The device record at request 1
  // is a write and is not counted among the reads.
  EXPECT_EQ(db->Reads().size(), 1u + 20u) << "the restore stops at the failed read";
  // The nineteen reads that succeeded leave nothing behind: a restore counts in full or not at
  // all, and the id goes as well.
  EXPECT_EQ(LocalKeys(), kNoticeOnly);
}

TEST_F(LaunchOnMemoryTest, AFailedDependencyCheckIsLoggedAndTheRoadsGoOn) {
  const std::string notADirectory = saveDir + "/cloud-file";
  std::ofstream(notADirectory) << "x";
  // A plain file stands where the cloud directory should be, which makes the dependency check fail
  // while the database in memory goes on answering.
  CloudServices::SetCloudDirectory(notADirectory);
  db->Plant(NodePath("Key_UserInfor"), R"({"Name":"Ann","avatar":1})");
  Plant("Key_UserID", kPlayerID);
  LogCapture log;
  Launch();
  EXPECT_TRUE(log.Contains("the launch goes on"));
  // The profile check, then 4 global records and 3 x 12 slot records. The node holds just the
  // profile, so a record that is absent does not end the restore as a failed read does.
  EXPECT_EQ(db->Reads().size(), 1u + 40u) << "the restore ran";
  EXPECT_EQ(SaveJson::Read<PlayerDataInfor>(Stored("Key_UserInfor")).Name, "Ann");
}

}  // namespace
}  // namespace game::test
