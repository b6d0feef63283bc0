// The Google sign-in bridge through the real deep-link socket, against the
// loopback identity provider: PKCE with a fresh state and verifier per
// attempt, every query value encoded, the token form in order with the
// verifier and no secret, the state consumed by the first redirect, Success
// only with both tokens, the tokens cleared, the time-out, and no secret in
// the log or the state dump.
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "engine/cloud/AuthService.h"
#include "engine/cloud/ServiceSettings.h"
#include "engine/crypto/Base64.h"
#include "engine/data/StateDump.h"
#include "engine/runtime/Time.h"
#include "engine/scene/GameObject.h"
#include "tests/meta/account/BridgeTest.h"

namespace game::test {
namespace {

using Idp = engine::test::LoopbackIdentityProvider;
using Status = EvenLogin::Status;

// The base64url alphabet without padding. An empty string passes, so callers check the length too.
// The cast matters because isalnum is undefined for negative char values.
bool UrlSafe(const std::string& s) {
  for (char c : s)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '_') return false;
  return true;
}

class GoogleAccountTest : public BridgeTest {};

TEST_F(GoogleAccountTest, EachAttemptOpensThePageWithItsOwnStateAndChallengeAllEncoded) {
  // The page is still opened and its redirect kept, but nothing is delivered, so both attempts
  // stay unanswered and no token exchange starts.
  handBack = false;
  GoogleAccount::Login();
  GoogleAccount::Login();
  ASSERT_EQ(opened.size(), 2u);
  // The provider reports the fields decoded, while the opened address must carry the same value
  // with ":/" written as "%3A%2F".
  const std::string redirect = "com.googleusercontent.apps.000000000000-sidescroller:/";
  EXPECT_TRUE(opened[0].starts_with(idp.Url() + "/o/oauth2/auth?client_id=000000000000-sidescroller.apps.googleusercontent.com"
                                    "&redirect_uri=com.googleusercontent.apps.000000000000-sidescroller%3A%2F"
                                    "&response_type=code&scope=email%20profile&prompt=consent&state="))
      << opened[0];
  auto pages = idp.RequestsTo("/o/oauth2/auth");
  ASSERT_EQ(pages.size(), 2u);
  for (auto& page : pages) {
    EXPECT_EQ(page.fields["redirect_uri"], redirect);
    EXPECT_EQ(page.fields["code_challenge_method"], "S256");
    // 32 bytes in base64url without padding take 43 characters: ten groups of three bytes give 40,
    // and the last two bytes give 3.
    EXPECT_EQ(page.fields["state"].size(), 43u);
    EXPECT_TRUE(UrlSafe(page.fields["state"]));
    // An S256 challenge is a SHA-256 digest, so it decodes to 32 bytes.
    EXPECT_EQ(engine::Base64Url::Decode(page.fields["code_challenge"]).size(), 32u);
    EXPECT_FALSE(page.secretSent);
  }
  EXPECT_NE(pages[0].fields["state"], pages[1].fields["state"]);
  EXPECT_NE(pages[0].fields["code_challenge"], pages[1].fields["code_challenge"]);
  EXPECT_EQ(opened[1].find("client_secret"), std::string::npos);
}

TEST_F(GoogleAccountTest, TheRedirectIsExchangedWithTheVerifierAndBothTokensMakeTheCredential) {
  // Login opens the page through the URL opener, which follows it and hands the redirect over the
  // socket at once. The frames run by RunToStatus then pick up the link and finish the exchange.
  GoogleAccount::Login();
  ASSERT_EQ(RunToStatus(), Status::Success);
  auto tokens = idp.RequestsTo("/token");
  ASSERT_EQ(tokens.size(), 1u);
  EXPECT_EQ(tokens[0].challengeMatched, std::optional<bool>(true)) << "S256 of the verifier is the challenge";
  EXPECT_FALSE(tokens[0].secretSent);
  EXPECT_EQ(tokens[0].fields["grant_type"], "authorization_code");
  EXPECT_EQ(tokens[0].fields["client_id"], kShippedClientId);
  // 43 characters is the shortest verifier that PKCE allows.
  EXPECT_GE(tokens[0].fields["code_verifier"].size(), 43u);
  EXPECT_FALSE(Infor().getTokenGoogle);
  // The real verifier is random, so the order and encoding of the form are checked on a request
  // built from fixed values; the slash in "4/code" has to become "%2F".
  const engine::HttpRequest form = GoogleAccount::TokenRequest("4/code", "the-verifier");
  EXPECT_EQ(form.url, idp.Url() + "/token");
  EXPECT_EQ(form.contentType, "application/x-www-form-urlencoded");
  EXPECT_EQ(form.body, "code=4%2Fcode&client_id=000000000000-sidescroller.apps.googleusercontent.com"
                       "&redirect_uri=com.googleusercontent.apps.000000000000-sidescroller%3A%2F"
                       "&grant_type=authorization_code&code_verifier=the-verifier");

  // Taking the credential moves the tokens out of the bridge: they are in the result and gone from
  // Infor afterwards, so it can be taken once per sign-in.
  auto credential = GoogleAccount::TakeCredential();
  EXPECT_EQ(credential.provider, "google.com");
  EXPECT_TRUE(credential.accessToken.starts_with("ya29.")) << credential.accessToken;
  EXPECT_FALSE(credential.idToken.empty());
  EXPECT_TRUE(Infor().accessTokenGoogle.empty() && Infor().idTokenGoogle.empty()) << "cleared once the credential is made";

  // The embedded service checks the provider's token and signs the account in.
  auto auth = CloudServices::DefaultAuth();
  auto in = engine::test::Await(auth->SignInWithCredentialAsync(credential));
  ASSERT_TRUE(in.IsCompletedSuccessfully()) << in.Error();
  EXPECT_FALSE(in.Result().IsAnonymous);
}

TEST_F(GoogleAccountTest, TheFirstRedirectConsumesTheStateSoReplaysAndLateRedirectsChangeNothing) {
  GoogleAccount::Login();
  ASSERT_EQ(RunToStatus(), Status::Success);
  ASSERT_EQ(redirects.size(), 1u);
  // The link is well formed and was good a moment ago. With its state used up it must neither
  // store a code nor start a second exchange.
  Deliver(redirects[0]);  // the same link again
  Step(3);
  EXPECT_TRUE(Infor().authCodeGoogle.empty()) << "the state was consumed";
  EXPECT_EQ(Infor().getStatus, Status::Success);
  EXPECT_EQ(idp.RequestsTo("/token").size(), 1u);

  handBack = false;
  // Login arms a new state and sets the status back to None. The old link carries the first state,
  // so the attempt must stay armed and still accept its own redirect, redirects[1].
  GoogleAccount::Login();  // a new attempt: the first tab's redirect answers no pending request
  Deliver(redirects[0]);
  Step(3);
  EXPECT_TRUE(Infor().getTokenGoogle);
  EXPECT_TRUE(Infor().authCodeGoogle.empty());
  EXPECT_EQ(Infor().getStatus, Status::None);
  Deliver(redirects[1]);
  EXPECT_EQ(RunToStatus(), Status::Success);
  EXPECT_EQ(idp.RequestsTo("/token").size(), 2u);
}

// Each row starts after a successful attempt, so a failure must also clear
// the earlier tokens.
TEST_F(GoogleAccountTest, RedirectsAndAnswersThatFailEndTheAttemptOrAreIgnored) {
  struct Case {
    const char* what;
    Idp::TokenAnswer answer;
    std::string (*link)(const std::string& redirect);  // from the page's redirect
    Status status;                                      // None: ignored, still armed
    const char* says;
  };
  // The page's redirect has the state before the code. Cutting at "?" drops the state, so the
  // first two rows match no attempt and are ignored. Cutting at "&code=" keeps it, so an empty
  // code or an error belongs to this attempt and ends it. The other rows deliver the redirect
  // untouched and fail at the token answer.
  const Case cases[] = {
      {"no state", Idp::TokenAnswer::Tokens,
       [](const std::string& r) { return r.substr(0, r.find('?')) + "?code=4/x"; }, Status::None, ""},
      {"another state", Idp::TokenAnswer::Tokens,
       [](const std::string& r) { return r.substr(0, r.find('?')) + "?state=other&code=4/x"; }, Status::None, ""},
      {"empty code", Idp::TokenAnswer::Tokens,
       [](const std::string& r) { return r.substr(0, r.find("&code=")) + "&code="; }, Status::Fail, "Error: Request Bad"},
      {"denied", Idp::TokenAnswer::Tokens,
       [](const std::string& r) { return r.substr(0, r.find("&code=")) + "&error=access_denied"; }, Status::Fail,
       "Error: Request Bad"},
      {"refused exchange", Idp::TokenAnswer::Status400, [](const std::string& r) { return r; }, Status::Fail,
       "Error: the server answered 400"},
      {"not JSON", Idp::TokenAnswer::NotJson, [](const std::string& r) { return r; }, Status::Fail,
       "Error: the token answer is not a JSON object holding both tokens"},
      {"no id token", Idp::TokenAnswer::NoIdToken, [](const std::string& r) { return r; }, Status::Fail,
       "Error: the token answer is not a JSON object holding both tokens"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    handBack = true;
    // The row before left its own answer set, so it is put back for the successful attempt that
    // leaves tokens to clear.
    idp.SetTokenAnswer(Idp::TokenAnswer::Tokens);
    GoogleAccount::Login();
    ASSERT_EQ(RunToStatus(), Status::Success);
    handBack = false;
    // Set before the link is delivered, since the exchange starts once the bridge has read it.
    idp.SetTokenAnswer(c.answer);
    engine::LogCapture log;
    GoogleAccount::Login();
    EXPECT_TRUE(Infor().accessTokenGoogle.empty()) << "cleared at each attempt";
    // The opener ran inside Login, so the last redirect is the one of this attempt, with its live
    // state.
    Deliver(c.link(redirects.back()));
    if (c.status == Status::None) {
      Step(3);
      EXPECT_EQ(Infor().getStatus, Status::None);
      EXPECT_TRUE(Infor().getTokenGoogle);
      // The attempt is left armed; the next row's Login replaces its state.
      continue;
    }
    EXPECT_EQ(RunToStatus(), c.status);
    EXPECT_TRUE(log.Contains(c.says));
    EXPECT_TRUE(Infor().accessTokenGoogle.empty() && Infor().idTokenGoogle.empty());
  }
}

TEST_F(GoogleAccountTest, NoRedirectWithinTheSignInTimeOutEndsAsFailAndALateOneIsIgnored) {
  handBack = false;
  GoogleAccount::Login();
  // Taken while the attempt is pending, so the same task can be seen unfinished before the limit
  // and finished after it.
  auto status = EvenLogin::Instance()->GetStatus();
  const float timeout = CloudServices::Settings().signInTimeoutSeconds;
  EXPECT_EQ(timeout, 300.0f);
  // 299 frames of one second stay under the limit of 300, and two more bring the total to 301, so
  // the check does not hang on the exact frame that crosses it.
  Step(static_cast<int>(timeout) - 1, 1.0f);
  EXPECT_FALSE(status.IsCompleted());
  Step(2, 1.0f);
  ASSERT_TRUE(status.IsCompleted());
  EXPECT_EQ(status.Result(), Status::Fail);
  // The time-out has to drop the state too, or this redirect would still start an exchange.
  Deliver(redirects[0]);
  Step(3);
  EXPECT_TRUE(Infor().authCodeGoogle.empty());
  EXPECT_EQ(idp.RequestsTo("/token").size(), 0u);
}

TEST_F(GoogleAccountTest, TheLaunchUrlAndTheNativeBridgeGoThroughTheSameChecks) {
  DeepLinks::SetScheme("com.googleusercontent.apps.000000000000-sidescroller");
  // Both are set before Login because the bridge looks at the launch URL when it is made. The
  // state "old-run" belongs to no attempt of this run, so its code must not be taken.
  DeepLinks::SetLaunchUrl("com.googleusercontent.apps.000000000000-sidescroller:/?state=old-run&code=4/old");
  handBack = false;
  GoogleAccount::Login();  // makes the bridge, which examines the launch URL: it answers nothing pending
  EXPECT_TRUE(Infor().authCodeGoogle.empty());
  EXPECT_EQ(Infor().getStatus, Status::None);

  // The native side reaches the bridge by object name and method name, so renaming either breaks
  // these messages with no compile error.
  engine::GameObject* bridge = engine::GameObject::Find("EvenLogin");
  ASSERT_TRUE(bridge);
  // The redirect skips the socket here but still carries the pending state, and the exchange runs
  // as usual.
  EXPECT_TRUE(bridge->SendMessage("OnGoogleLoginSuccessIOS", redirects[0]));
  EXPECT_EQ(RunToStatus(), Status::Success);
  GoogleAccount::Login();
  // The same object is used after a second Login, so the bridge must outlive an attempt. A failure
  // message sets the status at once, with no frame in between.
  EXPECT_TRUE(bridge->SendMessage("OnGoogleLoginFailedIOS", std::string("The user canceled the sign-in flow.")));
  EXPECT_EQ(Infor().getStatus, Status::Fail);
}

TEST_F(GoogleAccountTest, NoCodeTokenOrVerifierReachesTheLogOrTheStateDump) {
  // Capturing starts before Login, so the lines about the state and the code are covered as well.
  engine::LogCapture log;
  GoogleAccount::Login();
  ASSERT_EQ(RunToStatus(), Status::Success);
  const std::string dump = saveDir + "/dump.json";
  // The dump is written before the credential is taken, while the bridge still holds both tokens;
  // afterwards there would be nothing left to leak.
  ASSERT_TRUE(engine::WriteStateDump(dump));
  std::stringstream text;
  text << std::ifstream(dump).rdbuf();
  auto exchange = idp.RequestsTo("/token").at(0);
  const std::vector<std::string> secrets = {exchange.fields["code"], exchange.fields["code_verifier"],
                                            Infor().accessTokenGoogle, Infor().idTokenGoogle,
                                            idp.RequestsTo("/o/oauth2/auth").at(0).fields["state"]};
  // Without the bridge in the dump, finding no secret there would prove nothing.
  EXPECT_NE(text.str().find("EvenLogin"), std::string::npos) << "the bridge is in the dump";
  for (const std::string& secret : secrets) {
    // An empty string is found at the start of any text, so a secret that was never filled in is
    // stopped here with a clear cause.
    ASSERT_FALSE(secret.empty());
    EXPECT_EQ(text.str().find(secret), std::string::npos) << secret;
    for (const auto& line : log.Lines()) EXPECT_EQ(line.text.find(secret), std::string::npos) << line.text;
  }
}

}  // namespace
}  // namespace game::test
