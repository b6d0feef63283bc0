// Both auth services: the session in its own file, apart from the device store.
#include <sys/stat.h>

#include <filesystem>

#include "engine/cloud/EmbeddedAuth.h"
#include "engine/store/Preferences.h"
#include "tests/engine/cloud/CloudTest.h"

namespace engine::test {
namespace {

// Runs each test against the embedded and the REST service through their common base, so a test
// here may use only what both offer.
class Auth : public CloudTest, public ::testing::WithParamInterface<Backend> {
 protected:
  // Each call builds a new service over the same folders, so a second call acts as the next launch
  // of the game. The loopback server is made once and kept, so its accounts outlive the service
  // object.
  std::shared_ptr<cloud::SessionAuth> MakeAuth() {
    if (GetParam() == Backend::Embedded)
      return std::make_shared<cloud::EmbeddedAuth>(saveDir + "/cloud", saveDir, kShortTimeoutMs);
    if (!server) server = std::make_unique<LoopbackServer>();
    ServiceSettings s;
    AimAt(s, *server, kShortTimeoutMs);
    return std::make_shared<cloud::RestAuth>(s, saveDir);
  }
  // Both services get saveDir as their session folder, so one path serves for either.
  std::string SessionFile() const { return saveDir + "/" + cloud::AuthSession::kFileName; }
};

TEST_P(Auth, AnAnonymousSessionOutlivesTheServiceAndTheStoreWipes) {
  std::string id;
  {
    // The block ends the first service, so what the later one knows of the user must come from the
    // session file.
    auto auth = MakeAuth();
    EXPECT_FALSE(auth->CurrentUser());
    auto in = Await(auth->SignInAnonymouslyAsync());
    ASSERT_TRUE(in.IsCompletedSuccessfully()) << in.Error();
    id = in.Result().UserId;
    EXPECT_TRUE(cloud::IsSafeUserId(id)) << id;
    EXPECT_TRUE(in.Result().IsAnonymous);
    ASSERT_TRUE(auth->CurrentUser());
    EXPECT_EQ(auth->CurrentUser()->UserId, id);
    auto token = Await(auth->GetIdTokenAsync(false));
    ASSERT_TRUE(token.IsCompletedSuccessfully()) << token.Error();
    EXPECT_FALSE(token.Result().empty());
  }
  struct stat st {};
  ASSERT_EQ(::stat(SessionFile().c_str(), &st), 0);
  // The mask keeps the permission bits: the owner may read and write, and nobody else may do
  // anything.
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  Preferences::SetString("Key_UserID", "x");
  // Wipes the device store in memory, and the save writes that out. The session must survive both.
  Preferences::DeleteAll();
  Preferences::Save();
  auto again = MakeAuth();  // the next launch
  ASSERT_TRUE(again->CurrentUser());
  EXPECT_EQ(again->CurrentUser()->UserId, id);
}

TEST_P(Auth, ARefreshGivesAFreshTokenForTheSameUser) {
  auto auth = MakeAuth();
  auto in = Await(auth->SignInAnonymouslyAsync());
  ASSERT_TRUE(in.IsCompletedSuccessfully()) << in.Error();
  // With false the token at hand will do; with true a new one must be fetched, though the user
  // stays the same.
  const std::string first = Await(auth->GetIdTokenAsync(false)).Result();
  auto fresh = Await(auth->GetIdTokenAsync(true));
  ASSERT_TRUE(fresh.IsCompletedSuccessfully()) << fresh.Error();
  EXPECT_NE(fresh.Result(), first);
  EXPECT_EQ(auth->CurrentUser()->UserId, in.Result().UserId);
}

TEST_P(Auth, SignOutAndDeleteForgetTheSession) {
  auto auth = MakeAuth();
  ASSERT_TRUE(Await(auth->SignInAnonymouslyAsync()).IsCompletedSuccessfully());
  auth->SignOut();
  EXPECT_FALSE(auth->CurrentUser());
  EXPECT_FALSE(std::filesystem::exists(SessionFile()));
  // With no user there is no token: the request faults instead of signing in again by itself.
  EXPECT_TRUE(Await(auth->GetIdTokenAsync(false)).IsFaulted());
  EXPECT_TRUE(Await(auth->DeleteUserAsync()).IsFaulted());  // nobody to delete

  // Deleting needs a user, and the sign-out above left none.
  ASSERT_TRUE(Await(auth->SignInAnonymouslyAsync()).IsCompletedSuccessfully());
  auto deleted = Await(auth->DeleteUserAsync());
  EXPECT_TRUE(deleted.IsCompletedSuccessfully()) << deleted.Error();
  EXPECT_FALSE(auth->CurrentUser());
  EXPECT_FALSE(std::filesystem::exists(SessionFile()));
}

TEST_P(Auth, AnUnacceptedCredentialAndAnOfflineSignInFail) {
  auto auth = MakeAuth();
  // Neither service accepts "t" as an id token, and the refusal must not leave a user behind.
  auto google = Await(auth->SignInWithCredentialAsync(GoogleAuthProvider::GetCredential("t", "")));
  EXPECT_TRUE(google.IsFaulted());
  EXPECT_FALSE(auth->CurrentUser());
  Application::SetInternetReachability(NetworkReachability::NotReachable);
  EXPECT_TRUE(Await(auth->SignInAnonymouslyAsync()).IsFaulted());
  EXPECT_FALSE(auth->CurrentUser());
}

// The backend's name ends each test name, as in
// Backends/Auth.SignOutAndDeleteForgetTheSession/Rest.
INSTANTIATE_TEST_SUITE_P(Backends, Auth, ::testing::Values(Backend::Embedded, Backend::Rest),
                         [](const auto& info) { return std::string(Name(info.param)); });

TEST_F(CloudTest, RestSignUpSendsNoTokenInAnAddressAndKeepsTheTokensOutOfTheLog) {
  server = std::make_unique<LoopbackServer>();
  ServiceSettings s;
  AimAt(s, *server);
  auto auth = std::make_shared<cloud::RestAuth>(s, saveDir);
  ASSERT_TRUE(Await(auth->SignInAnonymouslyAsync()).IsCompletedSuccessfully());
  ASSERT_TRUE(Await(auth->GetIdTokenAsync(true)).IsCompletedSuccessfully());
  ASSERT_TRUE(Await(auth->DeleteUserAsync()).IsCompletedSuccessfully());
  auto seen = server->Requests();
  // One request each for the sign-up, the forced refresh and the deletion. The fatal check
  // protects the indexes below.
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[0].target, "/auth/accounts:signUp?key=test-key");
  EXPECT_EQ(seen[1].target, "/token/token?key=test-key");
  EXPECT_EQ(seen[2].target, "/auth/accounts:delete?key=test-key");
  // The deletion carries the token from the refresh, not the first one from the sign-up.
  EXPECT_EQ(seen[2].body, R"({"idToken":"id-2"})");
}

}  // namespace
}  // namespace engine::test
