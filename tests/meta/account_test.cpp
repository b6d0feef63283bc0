// Sign-in, the account panel and the one-device check in the shipped lobby,
// driven by touches on its real controls and typing through the real input
// layer, against a cloud database in memory and a scripted auth service.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <thread>
#include <string>

#include "core/save/SaveJson.h"
#include "engine/cloud/CloudServices.h"
#include "engine/cloud/ServiceSettings.h"
#include "engine/input/Input.h"
#include "engine/net/DeepLinks.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/Task.h"
#include "engine/store/Preferences.h"
#include "engine/ui/Text.h"
#include "meta/account/AccountInfor.h"
#include "meta/account/CheckDeviceLogin.h"
#include "meta/account/GoogleAccount.h"
#include "meta/account/LoginAccount.h"
#include "tests/meta/MetaTest.h"
#include "tests/meta/ScriptedAuth.h"
#include "tests/support/BrowserStandIn.h"
#include "tests/support/LoopbackIdentityProvider.h"
#include "tests/support/MemoryDatabase.h"

namespace game::test {
namespace {

using namespace engine;
using engine::test::MemoryAnswer;
using engine::test::MemoryDatabase;

class AccountTest : public MetaTest {
 protected:
  void SetUp() override {
    MetaTest::SetUp();
    db = MemoryDatabase::Make();
    auth = std::make_shared<ScriptedAuth>();
    CloudServices::UseDatabase(db);
    CloudServices::UseAuth(auth);
  }
  static bool Shown(const std::string& path) { return LobbyObject(path).activeInHierarchy(); }
  static std::string Label(const std::string& path) { return LobbyObject(path).GetComponent<Text>()->text; }
  static PlayerDataInfor StoredProfile() { return SaveJson::Read<PlayerDataInfor>(Stored("Key_UserInfor")); }
  // Typed text reaches the focused field through the input layer.
  void Type(const std::string& text) {
    Input::InjectText(text);
    Step(1);
  }
  void SignInAsGuest() {
    Tap("SignIn/Notice/Box/Accept");
    Tap("SignIn/Choice/Box/Guest");
    Step(3);
  }
  std::shared_ptr<MemoryDatabase> db;
  std::shared_ptr<ScriptedAuth> auth;
};

TEST_F(AccountTest, ANewGuestAcceptsTheNoticeNamesItselfTapsAnAgeAndLandsOnTheAccountPanel) {
  OpenLobby();
  EXPECT_TRUE(Shown("SignIn/Notice"));
  EXPECT_FALSE(Shown("SignIn/Choice"));
  EXPECT_FALSE(GameManager::Instance()->AllowActiveLoading) << "authored off until the player is signed in";
  Tap("SignIn/Notice/Box/Accept");
  EXPECT_EQ(Stored("Key_UserADS"), "True");
  EXPECT_TRUE(Shown("SignIn/Choice"));
  EXPECT_FALSE(Shown("SignIn/Choice/Box/Apple")) << "no Apple sign-in on this platform";

  Tap("SignIn/Choice/Box/Guest");
  Step(3);
  EXPECT_FALSE(Shown("SignIn/Choice"));
  EXPECT_FALSE(Shown("SignIn/SigningIn"));
  ASSERT_TRUE(Shown("SignIn/Name"));
  EXPECT_EQ(Stored("Key_UserID"), "guest1");
  EXPECT_EQ(db->ValueAt("UserID: guest1/Key_UserIP"),
            R"({"ip":")" + Application::DeviceUniqueIdentifier() + R"("})");
  EXPECT_TRUE(GameManager::Instance()->AllowActiveLoading);
  EXPECT_EQ(StoredProfile().avatar, 0);

  Tap("SignIn/Name/Box/Confirm");  // nothing typed yet
  EXPECT_TRUE(Shown("SignIn/Name")) << "an empty name keeps the panel open";
  EXPECT_EQ(StoredProfile().Name, "");
  Tap("SignIn/Name/Box/Field");
  Type("Zoë");
  Tap("SignIn/Name/Box/Confirm");
  ASSERT_TRUE(Shown("SignIn/Age"));
  EXPECT_EQ(StoredProfile().Name, "Zoë");

  Tap("SignIn/Age/Box/Age3");
  EXPECT_FALSE(Shown("SignIn/Age"));
  ASSERT_TRUE(Shown("SignIn/Account/AvatarButton"));
  EXPECT_TRUE(Lobby().selectAccount->activeSelf());
  const PlayerDataInfor profile = StoredProfile();
  EXPECT_EQ(profile.Age, "18+") << "the age is stored as the button gives it";
  Tap("SignIn/Account/AvatarButton");
  ASSERT_TRUE(Shown("SignIn/Account/Panel"));
  EXPECT_EQ(Label("SignIn/Account/Panel/Box/Name"), "Zoë");
  EXPECT_EQ(Label("SignIn/Account/Panel/Box/Age"), "18+");
  EXPECT_EQ(Label("SignIn/Account/Panel/Box/Id"), profile.id) << "the profile's id, not the user id";
  EXPECT_NE(profile.id, "guest1");
  EXPECT_TRUE(Shown("SignIn/Account/Panel/Box/Link")) << "a guest may link its account";
  EXPECT_EQ(SaveJson::Write(SaveJson::Read<PlayerDataInfor>(db->ValueAt("UserID: guest1/Key_UserInfor"))),
            Stored("Key_UserInfor"));
}

TEST_F(AccountTest, AFailedOrCancelledGuestSignInReturnsToTheChoiceAndStoresNothing) {
  const std::pair<AuthAnswer, const char*> rows[] = {{AuthAnswer::Fault, "Fault"}, {AuthAnswer::Cancel, "Cancel"}};
  for (const auto& [answer, line] : rows) {
    SCOPED_TRACE(line);
    SceneManager::UnloadAll();
    Preferences::DeleteAll();
    auth->signIn = answer;
    OpenLobby();
    LogCapture log;
    SignInAsGuest();
    EXPECT_TRUE(Shown("SignIn/Choice"));
    EXPECT_FALSE(Shown("SignIn/SigningIn"));
    EXPECT_FALSE(Shown("SignIn/Name"));
    EXPECT_FALSE(Preferences::HasKey("Key_UserID"));
    EXPECT_EQ(log.Count(line), 1);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
  }
}

// Whatever the store holds, a new guest names itself and tells its age.
TEST_F(AccountTest, ANewGuestGoesThroughTheProfileStepsEvenWhenTheProfileHoldsAName) {
  Plant("Key_UserInfor", R"({"Name":"Old","Age":"20","avatar":1,"id":"x","token":""})");
  OpenLobby();
  SignInAsGuest();
  EXPECT_TRUE(Shown("SignIn/Name"));
  EXPECT_EQ(StoredProfile().avatar, 0);
}

struct Returning {
  const char* what;
  const char* profile;  // none: no profile stored
  const char* panel;
};

TEST_F(AccountTest, AReturningPlayerSeesTheFirstMissingStepOrTheAccountPanel) {
  const Returning rows[] = {
      {"no profile", nullptr, "SignIn/Name"},
      {"no name", R"({"Name":"","Age":"20","avatar":0,"id":"a","token":""})", "SignIn/Name"},
      {"no age", R"({"Name":"Ann","Age":"","avatar":0,"id":"a","token":""})", "SignIn/Age"},
      {"whole", R"({"Name":"Ann","Age":"20","avatar":1,"id":"a","token":""})", "SignIn/Account/AvatarButton"},
  };
  for (const Returning& r : rows) {
    SCOPED_TRACE(r.what);
    SceneManager::UnloadAll();
    Preferences::DeleteAll();
    Plant("Key_UserADS", "True");
    Plant("Key_UserID", "abc");
    if (r.profile) Plant("Key_UserInfor", r.profile);
    OpenLobby();
    EXPECT_FALSE(Shown("SignIn/Notice"));
    EXPECT_FALSE(Shown("SignIn/Choice"));
    EXPECT_TRUE(Shown(r.panel));
    EXPECT_TRUE(GameManager::Instance()->AllowActiveLoading);
  }
  EXPECT_FALSE(Shown("SignIn/Account/Panel/Box/Link")) << "a provider account has nothing to link";
  EXPECT_EQ(LobbyObject("SignIn/Account/AvatarButton/Avatar").GetComponent<UiImage>()->sprite->assetName,
            "Avatar_Hero");
}

// ---- the account panel ----

class AccountPanelTest : public AccountTest {
 protected:
  void OpenAs(int avatar) {
    PlantSignedIn("abc");
    Plant("Key_UserInfor", R"({"Name":"Ann","Age":"20","avatar":)" + std::to_string(avatar) +
                               R"(,"id":"0f0e","token":""})");
    Plant("Key_TimePlayGame0", "59");
    db->Plant("UserID: abc/Key_TimePlayGame0", "59");
    auth->current = AuthUser{"abc", avatar == 0};
    OpenLobby();
    Tap("SignIn/Account/AvatarButton");
  }
  static bool InEmpty() { return SceneManager::GetActiveScene()->name() == "Empty"; }
  static GameObject& Overlay() { return *GameManager::Instance()->loading; }
};

TEST_F(AccountPanelTest, EachActionTogglesBetweenThePanelAndItsConfirmation) {
  OpenAs(0);
  const std::pair<const char*, const char*> rows[] = {
      {"Link", "LinkPanel"}, {"Support", "SupportPanel"}, {"Logout", "LogoutPanel"}, {"Delete", "DeletePanel"}};
  for (const auto& [action, confirmation] : rows) {
    SCOPED_TRACE(action);
    Tap(std::string("SignIn/Account/Panel/Box/") + action);
    EXPECT_FALSE(Shown("SignIn/Account/Panel"));
    EXPECT_TRUE(Shown(std::string("SignIn/Account/") + confirmation));
    Tap(std::string("SignIn/Account/") + confirmation + "/Box/No");
    EXPECT_TRUE(Shown("SignIn/Account/Panel"));
    EXPECT_FALSE(Shown(std::string("SignIn/Account/") + confirmation));
  }
  Tap("SignIn/Account/Panel/Box/Link");
  Tap("SignIn/Account/LinkPanel/Box/Yes");
  EXPECT_TRUE(Shown("SignIn/Link"));
  EXPECT_FALSE(Shown("SignIn/Account"));
  EXPECT_FALSE(Lobby().selectAccount->activeSelf());
  Tap("SignIn/Link/Box/Back");
  EXPECT_TRUE(Shown("SignIn/Account/AvatarButton"));
}

TEST_F(AccountPanelTest, AGuestsLogoutRemovesItsSaveAndUserAndLeavesForEmpty) {
  OpenAs(0);
  Tap("SignIn/Account/Panel/Box/Logout");
  Tap("SignIn/Account/LogoutPanel/Box/Yes");
  Step(5);
  ASSERT_TRUE(InEmpty());
  EXPECT_EQ(db->ValueAt("UserID: abc"), "");
  EXPECT_EQ(auth->deleted, "abc");
  EXPECT_FALSE(auth->CurrentUser());
  EXPECT_FALSE(Preferences::HasKey("Key_UserID"));
  EXPECT_EQ(Stored("Key_UserADS"), "True") << "the notice is not shown again";
}

TEST_F(AccountPanelTest, AProviderAccountsLogoutKeepsItsCloudSave) {
  OpenAs(1);
  Tap("SignIn/Account/Panel/Box/Logout");
  Tap("SignIn/Account/LogoutPanel/Box/Yes");
  Step(2);
  ASSERT_TRUE(InEmpty());
  EXPECT_EQ(db->ValueAt("UserID: abc/Key_TimePlayGame0"), "59");
  EXPECT_FALSE(auth->deleted);
  EXPECT_FALSE(Preferences::HasKey("Key_UserID"));
  EXPECT_FALSE(Preferences::HasKey("Key_TimePlayGame0"));
}

TEST_F(AccountPanelTest, AFailedRemovalOfTheSaveTakesTheOverlayDownAndKeepsTheAccount) {
  OpenAs(0);
  db->AnswerAll(MemoryAnswer::Fail);
  Tap("SignIn/Account/Panel/Box/Delete");
  Tap("SignIn/Account/DeletePanel/Box/Yes");
  Step(5);
  EXPECT_FALSE(InEmpty());
  EXPECT_FALSE(Overlay().activeSelf());
  EXPECT_TRUE(GameManager::Instance()->AllowActiveLoading);
  EXPECT_EQ(Stored("Key_UserID"), "abc");
  EXPECT_FALSE(auth->deleted);
}

TEST_F(AccountPanelTest, OnceTheSaveIsGoneAFailedUserDeletionIsLoggedAndThePlayerStillLeaves) {
  OpenAs(0);
  auth->failDelete = true;
  LogCapture log;
  Tap("SignIn/Account/Panel/Box/Delete");
  Tap("SignIn/Account/DeletePanel/Box/Yes");
  Step(5);
  EXPECT_TRUE(InEmpty());
  EXPECT_EQ(db->ValueAt("UserID: abc"), "");
  EXPECT_EQ(log.Count("was not deleted"), 1);
  EXPECT_FALSE(auth->CurrentUser()) << "signed out all the same";
}

TEST_F(AccountPanelTest, TheSignedOutScreenLeadsBackThroughTheLoader) {
  OpenAs(1);
  Tap("SignIn/Account/Panel/Box/Logout");
  Tap("SignIn/Account/LogoutPanel/Box/Yes");
  Step(2);
  ASSERT_TRUE(InEmpty());
  const Vector2 at =
      GameObject::Find("SignedOut")->transform()->Find("Box/SignIn")->gameObject()->GetComponent<RectTransform>()->ScreenPosition();
  Touch(0, TouchPhase::Began, at);
  Step(1);
  Touch(0, TouchPhase::Ended, at);
  // The dependency check runs on a worker: frames run until the lobby is
  // there, each after a short pause (the guard only ends a hang).
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!LobbyManager::Instance() && std::chrono::steady_clock::now() < giveUp) {
    Step(1);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_NE(LobbyManager::Instance(), nullptr) << "the loader leads on to the lobby";
  Step(2);
  EXPECT_FALSE(Shown("SignIn/Notice")) << "the notice was accepted before";
  EXPECT_TRUE(Shown("SignIn/Choice")) << "signed out: the choice of account";
}

}  // namespace
}  // namespace game::test

// ---- the one-device check ----

namespace game::test {
namespace {

class DeviceCheckTest : public AccountTest {
 protected:
  void OpenSignedIn() {
    PlantSignedIn("abc");
    Plant("Key_Slot", "0");
    Plant("Key_TimePlayGame0", "59");
    OpenLobby();
  }
  int DeviceReads() const {
    int n = 0;
    for (const auto& r : db->Reads()) n += r.path == "UserID: abc/Key_UserIP";
    return n;
  }
};

TEST_F(DeviceCheckTest, ChecksComeEvery0_6To1_6PhysicsSecondsWhileTheHubAllowsThem) {
  OpenSignedIn();
  db->Plant("UserID: abc/Key_UserIP", R"({"ip":")" + Application::DeviceUniqueIdentifier() + R"("})");
  std::vector<float> at;  // physics time of each read
  float t = 0;
  for (int step = 0; step < 600; ++step) {
    const int before = DeviceReads();
    Step(1, Time::fixedDeltaTime);
    t += Time::fixedDeltaTime;
    if (DeviceReads() > before) at.push_back(t);
  }
  ASSERT_GE(at.size(), 5u);
  for (std::size_t i = 1; i < at.size(); ++i) {
    EXPECT_GE(at[i] - at[i - 1], 0.6f - 1e-3f) << "check " << i;
    EXPECT_LE(at[i] - at[i - 1], 1.6f + 0.05f) << "check " << i;
  }
  EXPECT_FALSE(Application::IsQuitRequested()) << "the device that signed in last plays on";

  GameManager::Instance()->ActiveLoading(false);  // an account operation's overlay
  const int reads = DeviceReads();
  StepSeconds(3, Time::fixedDeltaTime);
  EXPECT_EQ(DeviceReads(), reads) << "no check while the overlay is up";
}

TEST_F(DeviceCheckTest, BeforeSignInNoProfileIsLoadedAndNothingIsRead) {
  OpenLobby();
  GameManager::Instance()->AllowActiveLoading = true;
  StepSeconds(3, Time::fixedDeltaTime);
  EXPECT_EQ(db->Reads().size(), 0u);
}

TEST_F(DeviceCheckTest, InTheLobbyAnotherDevicesRecordWipesTheSaveAndQuitsWithoutSavingPlayTime) {
  OpenSignedIn();
  db->Plant("UserID: abc/Key_UserIP", R"({"ip":"devB"})");
  LogCapture log;
  StepSeconds(2, Time::fixedDeltaTime);
  EXPECT_TRUE(Application::IsQuitRequested());
  EXPECT_GE(log.Count("<Color=blue>Quit : devB</Color>"), 1);
  EXPECT_EQ(Stored("Key_UserADS"), "True");
  for (const char* key : {"Key_UserID", "Key_UserInfor", "Key_TimePlayGame0"})
    EXPECT_FALSE(Preferences::HasKey(key)) << key;
  for (const auto& w : db->Writes()) EXPECT_NE(w.path, "UserID: abc/Key_TimePlayGame0") << "no play time in the lobby";
}

TEST_F(DeviceCheckTest, ARecordThatIsNoDeviceRecordOrAMissingOneLeavesTheGameRunning) {
  for (const char* record : {"", R"("just text")", R"({"ip": 5})"}) {
    SCOPED_TRACE(record);
    SceneManager::UnloadAll();
    Application::ResetQuit();
    db = MemoryDatabase::Make();
    CloudServices::UseDatabase(db);
    OpenSignedIn();
    if (*record) db->Plant("UserID: abc/Key_UserIP", record);
    StepSeconds(3, Time::fixedDeltaTime);
    EXPECT_GT(DeviceReads(), 0);
    EXPECT_FALSE(Application::IsQuitRequested());
    EXPECT_EQ(Stored("Key_UserID"), "abc");
  }
}

TEST_F(DeviceCheckTest, OneCheckLivesAcrossLoadsAndFollowsEachScenesStore) {
  OpenSignedIn();
  CheckDeviceLogin* first = CheckDeviceLogin::Instance();
  ASSERT_NE(first, nullptr);
  ASSERT_TRUE(SceneManager::LoadSceneNow("Lobby"));
  Step(2);
  EXPECT_EQ(CheckDeviceLogin::Instance(), first) << "the second destroyed itself";
  EXPECT_EQ(FindObjectsOfType<CheckDeviceLogin>().size(), 1u);
  EXPECT_EQ(first->dataManager.get(), LobbyManager::Instance()->dataManager.get());

  // In a level the check saves the play time before it wipes and quits.
  ASSERT_TRUE(SceneManager::LoadSceneNow("_Sample"));
  Step(1);  // the scene start
  EXPECT_EQ(first->dataManager.get(), DataManager::Instance());
  db->Plant("UserID: abc/Key_UserIP", R"({"ip":"devB"})");
  const std::size_t before = db->Writes().size();  // the scene start writes the time too
  StepSeconds(2.5f, Time::fixedDeltaTime);
  ASSERT_TRUE(Application::IsQuitRequested());
  int timeWrites = 0;
  for (std::size_t i = before; i < db->Writes().size(); ++i)
    timeWrites += db->Writes()[i].path == "UserID: abc/Key_TimePlayGame0";
  EXPECT_GE(timeWrites, 1) << "the play time reaches the cloud before the wipe";
  EXPECT_FALSE(Preferences::HasKey("Key_UserID"));
}

}  // namespace
}  // namespace game::test

// ---- Google, against the loopback identity provider and the real
// embedded services, the redirect handed back over the deep-link socket ----


namespace game::test {
namespace {

constexpr const char* kClientId = "000000000000-sidescroller.apps.googleusercontent.com";

// The services pointed at the loopback provider, and the browser standing in:
// it follows the provider's sign-in page and hands the redirect back over the
// deep-link socket, as a second start of the game would.
void SignInThroughTheBrowser(engine::test::LoopbackIdentityProvider& idp, const std::string& saveDir) {
  const std::string services = saveDir + "/services.json";
  std::ofstream(services) << idp.ServicesJson(kClientId).dump();
  ASSERT_TRUE(CloudServices::Configure(services));
  ASSERT_TRUE(DeepLinks::Listen(saveDir));
  Application::SetUrlOpener([saveDir](const std::string& url) {
    auto redirect = engine::test::FollowSignInPage(url);
    ASSERT_TRUE(redirect);
    ASSERT_TRUE(DeepLinks::HandOff(saveDir, *redirect));
  });
}

class GoogleRoadTest : public MetaTest {
 protected:
  void SetUp() override {
    MetaTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(SignInThroughTheBrowser(idp, saveDir));
  }
  void TearDown() override {
    Application::SetUrlOpener(nullptr);
    GoogleAccount::Reset();
    MetaTest::TearDown();
  }
  static bool Shown(const std::string& path) { return LobbyObject(path).activeInHierarchy(); }
  // The provider and the embedded service work on their own threads: frames
  // run until the condition holds, each after a short pause.
  void StepUntil(const std::function<bool()>& done) {
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!done() && std::chrono::steady_clock::now() < giveUp) {
      Step(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }
  engine::test::LoopbackIdentityProvider idp;
};

TEST_F(GoogleRoadTest, AGoogleSignInExchangesTheCodeAndANewAccountNamesItself) {
  OpenLobby();
  Tap("SignIn/Notice/Box/Accept");
  LogCapture log;
  Tap("SignIn/Choice/Box/Google");
  EXPECT_TRUE(Shown("SignIn/SigningIn"));
  StepUntil([] { return Shown("SignIn/Name") || Shown("SignIn/Choice"); });
  ASSERT_TRUE(Shown("SignIn/Name")) << "a new account names itself";
  const std::string user = Stored("Key_UserID");
  EXPECT_FALSE(user.empty());
  EXPECT_EQ(SaveJson::Read<PlayerDataInfor>(Stored("Key_UserInfor")).avatar, 1);
  auto tokens = idp.RequestsTo("/token");
  ASSERT_EQ(tokens.size(), 1u);
  EXPECT_EQ(tokens[0].challengeMatched, std::optional<bool>(true));
  EXPECT_FALSE(tokens[0].secretSent);
  for (const LogLine& line : log.Lines()) EXPECT_EQ(line.text.find(tokens[0].fields["code"]), std::string::npos);

  // The same Google account signs in as the same user every time.
  CloudServices::DefaultAuth()->SignOut();
  Preferences::DeleteAll();
  OpenLobby();  // the lobby again, in place of the first
  Tap("SignIn/Notice/Box/Accept");
  Tap("SignIn/Choice/Box/Google");
  StepUntil([] { return Shown("SignIn/Name") || Shown("SignIn/Choice"); });
  EXPECT_EQ(Stored("Key_UserID"), user);
}

// A guest links its save to a Google account that has none: the save moves
// to the account's node, the guest's node goes, the kind becomes Google, and
// the account stays signed in so later writes are its own.
TEST_F(GoogleRoadTest, AGuestLinkedToANewGoogleAccountCarriesItsSaveOver) {
  OpenLobby();
  Tap("SignIn/Notice/Box/Accept");
  Tap("SignIn/Choice/Box/Guest");
  StepUntil([] { return Shown("SignIn/Name"); });
  Tap("SignIn/Name/Box/Field");
  Input::InjectText("Zoë");
  Step(1);
  Tap("SignIn/Name/Box/Confirm");
  Tap("SignIn/Age/Box/Age1");
  const std::string guest = Stored("Key_UserID");
  Plant("Key_TimePlayGame0", "59");
  LobbyStore().SaveRealtimeDataBase("Key_TimePlayGame0", "59");

  Tap("SignIn/Account/AvatarButton");
  Tap("SignIn/Account/Panel/Box/Link");
  Tap("SignIn/Account/LinkPanel/Box/Yes");
  Tap("SignIn/Link/Box/Google");
  StepUntil([] { return Shown("SignIn/Account/AvatarButton"); });
  const std::string owner = Stored("Key_UserID");
  ASSERT_NE(owner, guest);
  EXPECT_EQ(SaveJson::Read<PlayerDataInfor>(Stored("Key_UserInfor")).avatar, 1);
  EXPECT_EQ(SaveJson::Read<PlayerDataInfor>(Stored("Key_UserInfor")).Name, "Zoë");
  EXPECT_FALSE(GameManager::Instance()->loading->activeSelf());
  ASSERT_TRUE(CloudServices::DefaultAuth()->CurrentUser());
  EXPECT_EQ(CloudServices::DefaultAuth()->CurrentUser()->UserId, owner) << "the link stays signed in";
  Task<DataSnapshot> node;
  StepUntil([&] {
    node = CloudServices::RootReference().Child("UserID: " + owner).Child("Key_TimePlayGame0").GetValueAsync();
    StepUntil([&] { return node.IsCompleted(); });
    return node.IsCompletedSuccessfully() && node.Result().Exists();
  });
  EXPECT_EQ(node.Result().GetRawJsonValue(), "59");
  Task<DataSnapshot> old = CloudServices::RootReference().Child("UserID: " + guest).GetValueAsync();
  StepUntil([&] { return old.IsCompleted(); });
  EXPECT_FALSE(old.Result().Exists()) << "the guest's node is gone";
}

}  // namespace
}  // namespace game::test

// ---- the account link, and the provider roads of the sign-in: the Google
// bridge and the Apple stand-in answer through the loopback identity
// provider; the service signs in as scripted and the cloud is in memory, so
// each step can fail on cue ----

namespace game::test {
namespace {

constexpr const char* kGuest = "guest1";
constexpr const char* kOwner = "prov";  // the provider account's user id
constexpr const char* kOwnerProfile = R"({"Name":"Pro","Age":"30","avatar":1,"id":"00ff","token":""})";

struct Provider {
  const char* name;
  const char* button;   // on the link panel and the choice
  const char* warning;  // shown when the account already has a save
  int avatar;
};
const Provider kGoogle{"Google", "Google", "SignIn/WarningGoogle", 1};
const Provider kApple{"Apple", "Apple", "SignIn/WarningApple", 2};

class ProviderRoadTest : public AccountTest {
 protected:
  void SetUp() override {
    AccountTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(SignInThroughTheBrowser(idp, saveDir));
    auth->nextUser = kOwner;
  }
  void TearDown() override {
    Application::SetUrlOpener(nullptr);
    GoogleAccount::Reset();
    AccountTest::TearDown();
  }
  // Frames until `done`, each followed by a wait for the worker pool, so what
  // a frame started (the token exchange, the Apple answer) has ended by the
  // next frame however busy the machine is.
  void StepUntil(const std::function<bool()>& done) {
    for (int i = 0; i < 120 && !done(); ++i) {
      Step(1);
      WorkerPool::Instance().WaitIdle();
    }
  }
  // A guest with a whole profile, slot 0 played, its node in the cloud,
  // signed in and on the link panel.
  void OpenLinkPanelAsGuest() {
    PlantSignedIn(kGuest);
    Plant("Key_TimePlayGame0", "59");
    db->Plant(std::string("UserID: ") + kGuest + "/Key_UserInfor", Stored("Key_UserInfor"));
    db->Plant(std::string("UserID: ") + kGuest + "/Key_TimePlayGame0", "59");
    auth->current = AuthUser{kGuest, true};
    OpenLobby();
    Tap("SignIn/Account/AvatarButton");
    Tap("SignIn/Account/Panel/Box/Link");
    Tap("SignIn/Account/LinkPanel/Box/Yes");
    ASSERT_TRUE(Shown("SignIn/Link"));
  }
  void OwnerHasASave() {
    db->Plant(std::string("UserID: ") + kOwner + "/Key_UserInfor", kOwnerProfile);
    db->Plant(std::string("UserID: ") + kOwner + "/Key_TimePlayGame0", "777");
  }
  // Taps the provider on the link panel and runs until the link has settled.
  void Link(const Provider& p) {
    Tap(std::string("SignIn/Link/Box/") + p.button);
    StepUntil([&] { return Settled(p); });
  }
  static bool Settled(const Provider& p) {
    return !GameManager::Instance()->loading->activeSelf() &&
           (Shown("SignIn/Link") || Shown(p.warning) || Shown("SignIn/Account/AvatarButton"));
  }
  // The guest as it was: its id stored and signed in, its save here and in its node.
  void ExpectGuestAsItWas() {
    EXPECT_EQ(Stored("Key_UserID"), kGuest);
    ASSERT_TRUE(auth->current);
    EXPECT_EQ(auth->current->UserId, kGuest) << "the guest's session is back";
    EXPECT_EQ(Stored("Key_TimePlayGame0"), "59");
    EXPECT_EQ(StoredProfile().Name, "Ann");
    EXPECT_EQ(StoredProfile().avatar, 0);
    EXPECT_EQ(db->ValueAt(std::string("UserID: ") + kGuest + "/Key_TimePlayGame0"), "59");
    EXPECT_FALSE(GameManager::Instance()->loading->activeSelf()) << "the overlay is down";
    EXPECT_TRUE(GameManager::Instance()->AllowActiveLoading);
  }
  engine::test::LoopbackIdentityProvider idp;
};

class WarningTest : public ProviderRoadTest, public ::testing::WithParamInterface<Provider> {};

// Back on the warning: the link panel again, the guest as it was (signed in
// again too), the account's save untouched; a second attempt warns again.
TEST_P(WarningTest, BackKeepsTheGuestAndASecondAttemptStartsFromScratch) {
  const Provider& p = GetParam();
  OpenLinkPanelAsGuest();
  OwnerHasASave();
  Link(p);
  ASSERT_TRUE(Shown(p.warning)) << "the account already has a save";
  EXPECT_EQ(Stored("Key_UserID"), kGuest) << "only Finishing stores the new id";
  Tap(std::string(p.warning) + "/Box/Back");
  EXPECT_FALSE(Shown(p.warning));
  EXPECT_TRUE(Shown("SignIn/Link"));
  ExpectGuestAsItWas();
  EXPECT_EQ(db->ValueAt(std::string("UserID: ") + kOwner + "/Key_TimePlayGame0"), "777");

  Link(p);
  EXPECT_TRUE(Shown(p.warning));
  EXPECT_EQ(Stored("Key_UserID"), kGuest);
}

// Accept: the account's save replaces the guest's here, the guest's node
// goes, the account stays signed in and this device is named in its node.
TEST_P(WarningTest, AcceptTakesTheAccountsSaveAndDropsTheGuests) {
  const Provider& p = GetParam();
  OpenLinkPanelAsGuest();
  OwnerHasASave();
  Link(p);
  ASSERT_TRUE(Shown(p.warning));
  Tap(std::string(p.warning) + "/Box/Accept");
  StepUntil([&] { return Settled(p); });
  ASSERT_TRUE(Shown("SignIn/Account/AvatarButton"));
  EXPECT_FALSE(Shown(p.warning));
  EXPECT_FALSE(Shown("SignIn/Link"));
  EXPECT_FALSE(GameManager::Instance()->loading->activeSelf());
  EXPECT_EQ(Stored("Key_UserID"), kOwner);
  EXPECT_EQ(Stored("Key_TimePlayGame0"), "777");
  EXPECT_EQ(StoredProfile().Name, "Pro");
  EXPECT_EQ(StoredProfile().avatar, p.avatar);
  ASSERT_TRUE(auth->current);
  EXPECT_EQ(auth->current->UserId, kOwner) << "the link stays signed in";
  EXPECT_EQ(db->ValueAt(std::string("UserID: ") + kGuest), "") << "the guest's node is gone";
  EXPECT_EQ(db->ValueAt(std::string("UserID: ") + kOwner + "/Key_UserIP"),
            R"({"ip":")" + Application::DeviceUniqueIdentifier() + R"("})");
}

INSTANTIATE_TEST_SUITE_P(BothProviders, WarningTest, ::testing::Values(kGoogle, kApple),
                         [](const auto& info) { return std::string(info.param.name); });

// Every road that ends before Finishing returns to the link panel with the
// guest as it was and nothing written to the cloud.
struct Refusal {
  const char* what;
  std::function<void()> arrange;
  const char* logged;
};

TEST_F(ProviderRoadTest, ALinkThatFailsBeforeFinishingLeavesTheGuestAsItWas) {
  using Idp = engine::test::LoopbackIdentityProvider;
  const Refusal rows[] = {
      {"whether the account has a save is unknown", [this] { db->AnswerAll(MemoryAnswer::Fail); },
       "Fault"},
      {"the sign-in faulted", [this] { auth->signIn = AuthAnswer::Fault; }, "Fault"},
      {"the sign-in was cancelled", [this] { auth->signIn = AuthAnswer::Cancel; }, "Cancel"},
      {"the provider refused the code", [this] { idp.SetTokenAnswer(Idp::TokenAnswer::Status400); },
       "Error: "},
  };
  for (const Refusal& r : rows) {
    SCOPED_TRACE(r.what);
    SceneManager::UnloadAll();
    Preferences::DeleteAll();
    db = MemoryDatabase::Make();
    CloudServices::UseDatabase(db);
    auth->signIn = AuthAnswer::User;
    idp.SetTokenAnswer(Idp::TokenAnswer::Tokens);
    OpenLinkPanelAsGuest();
    const std::size_t writes = db->Writes().size();
    r.arrange();
    LogCapture log;
    Link(kGoogle);
    EXPECT_TRUE(Shown("SignIn/Link"));
    EXPECT_GE(log.Count(r.logged), 1);
    db->AnswerAll(MemoryAnswer::Value);
    ExpectGuestAsItWas();
    EXPECT_EQ(db->Writes().size(), writes);
  }
}

// Finishing fails before the guest's node is removed: the guest's id is
// stored again and its save is here as it was, on the link panel.
TEST_F(ProviderRoadTest, AFailureWhileTakingTheSaveOverKeepsTheGuest) {
  struct Case {
    const char* what;
    bool ownerHasSave;
  };
  for (const Case c : {Case{"carrying the guest's save over", false}, Case{"taking the account's save", true}}) {
    SCOPED_TRACE(c.what);
    SceneManager::UnloadAll();
    Preferences::DeleteAll();
    db = MemoryDatabase::Make();
    CloudServices::UseDatabase(db);
    OpenLinkPanelAsGuest();
    if (c.ownerHasSave) {
      OwnerHasASave();
      Link(kGoogle);
      ASSERT_TRUE(Shown(kGoogle.warning));
      db->AnswerAll(MemoryAnswer::Fail);
      Tap(std::string(kGoogle.warning) + "/Box/Accept");
    } else {
      // The existence check answers; everything after it fails.
      Tap("SignIn/Link/Box/Google");
      StepUntil([&] {
        for (const auto& r : db->Reads())
          if (r.path == std::string("UserID: ") + kOwner) return true;
        return false;
      });
      db->AnswerAll(MemoryAnswer::Fail);
    }
    StepUntil([&] { return Settled(kGoogle); });
    EXPECT_TRUE(Shown("SignIn/Link"));
    EXPECT_FALSE(Shown("SignIn/Account/AvatarButton"));
    db->AnswerAll(MemoryAnswer::Value);
    ExpectGuestAsItWas();
    EXPECT_NE(db->ValueAt(std::string("UserID: ") + kGuest), "") << "the guest's node is still there";
  }
}

// A provider sign-in whose cloud save cannot be restored makes no profile
// that would be mirrored over that save: the local store is cleared but for
// the notice, the service signed out, and the choice shows again.
TEST_F(ProviderRoadTest, AFailedRestoreAfterAProviderSignInReturnsToTheChoice) {
  OpenLobby();
  Tap("SignIn/Notice/Box/Accept");
  OwnerHasASave();
  db->AnswerAll(MemoryAnswer::Fail);
  LogCapture log;
  Tap("SignIn/Choice/Box/Google");
  StepUntil([] { return Shown("SignIn/Choice"); });
  EXPECT_TRUE(Shown("SignIn/Choice"));
  EXPECT_FALSE(Shown("SignIn/SigningIn"));
  EXPECT_FALSE(Shown("SignIn/Name"));
  EXPECT_EQ(log.Count("Fault"), 1);
  EXPECT_FALSE(Preferences::HasKey("Key_UserID"));
  EXPECT_FALSE(Preferences::HasKey("Key_UserInfor"));
  EXPECT_EQ(Stored("Key_UserADS"), "True");
  EXPECT_FALSE(auth->current) << "signed out";
  for (const auto& w : db->Writes()) EXPECT_EQ(w.path.find("Key_UserInfor"), std::string::npos) << w.path;
  db->AnswerAll(MemoryAnswer::Value);
  EXPECT_EQ(nlohmann::json::parse(db->ValueAt(std::string("UserID: ") + kOwner + "/Key_UserInfor")),
            nlohmann::json::parse(kOwnerProfile))
      << "the account's save is as it was";
}

// With the platform's Apple sign-in (here its stand-in), the choice offers
// Apple: a new account names itself as an Apple account; an Apple error
// returns to the choice.
TEST_F(ProviderRoadTest, TheAppleRoadSignsInWithTheNonceOrReturnsToTheChoice) {
  OpenLobby();
  Tap("SignIn/Notice/Box/Accept");
  ASSERT_TRUE(Shown("SignIn/Choice/Box/Apple")) << "the Apple control shows where Apple sign-in exists";

  idp.SetAppleAnswer(engine::test::LoopbackIdentityProvider::AppleAnswer::Error);
  LogCapture log;
  Tap("SignIn/Choice/Box/Apple");
  EXPECT_TRUE(Shown("SignIn/SigningIn"));
  StepUntil([] { return Shown("SignIn/Choice"); });
  EXPECT_TRUE(Shown("SignIn/Choice"));
  EXPECT_FALSE(Shown("SignIn/SigningIn"));
  EXPECT_TRUE(log.Contains("Sign in with Apple failed"));
  EXPECT_FALSE(Preferences::HasKey("Key_UserID"));

  idp.SetAppleAnswer(engine::test::LoopbackIdentityProvider::AppleAnswer::Credential);
  Tap("SignIn/Choice/Box/Apple");
  StepUntil([] { return Shown("SignIn/Name") || Shown("SignIn/Choice"); });
  ASSERT_TRUE(Shown("SignIn/Name")) << "a new account names itself";
  EXPECT_EQ(Stored("Key_UserID"), kOwner);
  EXPECT_EQ(StoredProfile().avatar, 2);
  ASSERT_TRUE(auth->credential);
  EXPECT_EQ(auth->credential->provider, CloudServices::Settings().appleProviderId);
  EXPECT_EQ(auth->credential->rawNonce.size(), 32u);
  for (const LogLine& line : log.Lines()) EXPECT_EQ(line.text.find(auth->credential->rawNonce), std::string::npos);
}

}  // namespace
}  // namespace game::test
