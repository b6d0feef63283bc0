// Sign-in, the account panel and the one-device check in the shipped lobby,
// driven by touches on its real controls and typing through the real input
// layer, against a cloud database in memory and a scripted auth service.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <memory>
#include <thread>
#include <string>

#include "meta/account/GoogleAccount.h"
#include "core/save/SaveJson.h"
#include "engine/cloud/CloudServices.h"
#include "engine/input/Input.h"
#include "engine/net/DeepLinks.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Log.h"
#include "engine/store/Preferences.h"
#include "engine/ui/Text.h"
#include "meta/account/AccountInfor.h"
#include "meta/account/CheckDeviceLogin.h"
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

class GoogleRoadTest : public MetaTest {
 protected:
  void SetUp() override {
    MetaTest::SetUp();
    const std::string services = saveDir + "/services.json";
    std::ofstream(services) << idp.ServicesJson(kClientId).dump();
    ASSERT_TRUE(CloudServices::Configure(services));
    ASSERT_TRUE(DeepLinks::Listen(saveDir));
    Application::SetUrlOpener([this](const std::string& url) {
      auto redirect = engine::test::FollowSignInPage(url);
      ASSERT_TRUE(redirect);
      ASSERT_TRUE(DeepLinks::HandOff(saveDir, *redirect));
    });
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
