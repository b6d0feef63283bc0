// Sign-in with a provider's credential. The embedded service maps a provider
// account to one user only once the id token checks against the provider's
// published keys; each failed check faults the sign-in, makes no user and
// names the check, never the token. The REST client hands the credential to
// the hosted service, which answers with its user.
#include <nlohmann/json.hpp>

#include "engine/cloud/EmbeddedAuth.h"
#include "engine/crypto/Hash.h"
#include "tests/engine/cloud/CloudTest.h"
#include "tests/support/LoopbackIdentityProvider.h"
#include "tests/support/TestRsaKey.h"

namespace engine::test {
namespace {

using nlohmann::json;
using Idp = LoopbackIdentityProvider;

// The audience that a Google token must name in these tests.
constexpr const char* kClientId = "client-1.apps.example";
// Has a dot, a dash and an underscore, which a form body carries unescaped, so the REST test can
// look for it as it stands.
constexpr const char* kRawNonce = "raw-nonce-Abc.-_";

// One loopback identity provider plays both Google and Apple and signs every token, so a test can
// spoil a single claim or the signature and leave the rest in order.
class Credential : public CloudTest {
 protected:
  // Both providers read the same key set. The issuer, the client id and the flag tell them apart,
  // so a token made for one must not pass as the other's.
  cloud::ProviderChecks Checks() const {
    return {.appleProviderId = "apple.com",
            .google = {idp.KeysUrl(), idp.Issuer(), kClientId, false, kShortTimeoutMs},
            .apple = {idp.KeysUrl(), idp.AppleIssuer(), Idp::kAppleClientId, true, kShortTimeoutMs}};
  }
  // A device: its own session folder, the one cloud folder of this machine.
  std::shared_ptr<cloud::EmbeddedAuth> Device(const std::string& name, cloud::ProviderChecks checks) {
    // All devices share the cloud folder, where the accounts are, but each has its own session
    // folder, so a user known to one is not signed in on another.
    return std::make_shared<cloud::EmbeddedAuth>(saveDir + "/cloud", saveDir + "/" + name, kShortTimeoutMs, checks);
  }
  std::shared_ptr<cloud::EmbeddedAuth> Device(const std::string& name) { return Device(name, Checks()); }
  Task<AuthUser> Google(cloud::EmbeddedAuth& auth, const std::string& idToken) {
    return Await(auth.SignInWithCredentialAsync(GoogleAuthProvider::GetCredential(idToken, "ya29.access")));
  }
  json AppleClaims(const std::string& rawNonce = kRawNonce) const {
    json c = idp.GoodClaims(Idp::kAppleClientId);
    c["iss"] = idp.AppleIssuer();
    // The token holds the hash of the nonce as hex, while the credential carries the raw text; the
    // service has to hash the one to compare it with the other.
    c["nonce"] = ToHex(Hash::Sha256(AsBytes(rawNonce)));
    return c;
  }
  Idp idp;
};

TEST_F(Credential, OneProviderAccountIsOneUserOnEveryDeviceAndAnotherIsAnother) {
  auto a = Device("a"), b = Device("b");
  auto first = Google(*a, idp.MintIdToken(idp.GoodClaims(kClientId)));
  ASSERT_TRUE(first.IsCompletedSuccessfully()) << first.Error();
  EXPECT_FALSE(first.Result().IsAnonymous);
  EXPECT_TRUE(cloud::IsSafeUserId(first.Result().UserId));
  ASSERT_TRUE(a->CurrentUser());
  EXPECT_FALSE(a->CurrentUser()->IsAnonymous);
  auto again = Google(*b, idp.MintIdToken(idp.GoodClaims(kClientId)));
  ASSERT_TRUE(again.IsCompletedSuccessfully()) << again.Error();
  // The second device shares no session with the first, so the equal id comes from the provider
  // account alone.
  EXPECT_EQ(again.Result().UserId, first.Result().UserId);
  EXPECT_TRUE(Await(b->GetIdTokenAsync(true)).IsCompletedSuccessfully()) << "the session refreshes as any other";

  // Changes the account that GoodClaims describes from here on, for the Apple token below as well.
  idp.SignInAs(Idp::TestUsers()[1]);
  auto other = Google(*b, idp.MintIdToken(idp.GoodClaims(kClientId)));
  ASSERT_TRUE(other.IsCompletedSuccessfully()) << other.Error();
  EXPECT_NE(other.Result().UserId, first.Result().UserId);

  // These claims start from the same test user as the Google sign-in just before, so it is the
  // provider that sets the two users apart.
  auto apple = Await(a->SignInWithCredentialAsync(
      OAuthProvider::GetCredential("apple.com", idp.MintIdToken(AppleClaims()), kRawNonce, "apple-code")));
  ASSERT_TRUE(apple.IsCompletedSuccessfully()) << apple.Error();
  EXPECT_NE(apple.Result().UserId, other.Result().UserId) << "another provider's account is another user";

  // A deleted user's account starts afresh.
  ASSERT_TRUE(Await(b->DeleteUserAsync()).IsCompletedSuccessfully());
  auto fresh = Google(*b, idp.MintIdToken(idp.GoodClaims(kClientId)));
  ASSERT_TRUE(fresh.IsCompletedSuccessfully());
  EXPECT_NE(fresh.Result().UserId, other.Result().UserId);
}

TEST_F(Credential, EveryFailedCheckFaultsTheSignInAndNamesTheCheck) {
  // A second key pair; a token signed with it still names the provider's key in its header.
  const TestRsaKey other(2048);
  const json good = idp.GoodClaims(kClientId);
  // Changes a copy of the good claims, so each case breaks one thing and a refusal can be put down
  // to that check.
  auto with = [&](json changes) {
    json c = good;
    c.update(changes);
    return c;
  };
  const std::string token = idp.MintIdToken(good);
  // Header and payload of the good token with the signature of another. The signature is made with
  // the right key but over other content, so only checking it against this payload can refuse it.
  const std::string forged = token.substr(0, token.rfind('.') + 1) + idp.MintIdToken(with({{"sub", "x"}})).substr(
                                 idp.MintIdToken(with({{"sub", "x"}})).rfind('.') + 1);
  struct Case {
    const char* what;
    std::string token;
    const char* says;
  };
  // Each case is refused for the reason its text names. An expiry that is not a number counts as
  // expired, and 1000 seconds after the epoch is long past. An audience may be a list, but "a" and
  // "b" do not include the client id.
  const Case cases[] = {
      {"not a token", "abc.def", "not a signed web token"},
      {"four parts", token + ".x", "not a signed web token"},
      {"header not JSON", "bm90IGpzb24." + token.substr(token.find('.') + 1), "header is not a JSON object"},
      {"HS256", idp.MintIdToken(good, {{"alg", "HS256"}}), "not signed with RS256"},
      {"alg none", idp.MintIdToken(good, {{"alg", "none"}}), "not signed with RS256"},
      {"no kid", idp.MintIdToken(good, {{"kid", ""}}), "names no key"},
      {"unknown kid", idp.MintIdToken(good, {{"kid", "elsewhere"}}), "not in the provider's key set"},
      {"another key", idp.MintIdToken(good, json::object(), &other), "signature is not the provider's"},
      {"another payload", forged, "signature is not the provider's"},
      {"issuer", idp.MintIdToken(with({{"iss", "https://accounts.example.net"}})), "issuer is not the provider"},
      {"audience", idp.MintIdToken(with({{"aud", "other-client"}})), "audience is not this game's client id"},
      {"audience list", idp.MintIdToken(with({{"aud", json::array({"a", "b"})}})), "audience"},
      {"expired", idp.MintIdToken(with({{"exp", 1000}})), "it has expired"},
      {"no expiry", idp.MintIdToken(with({{"exp", "soon"}})), "it has expired"},
      {"no account", idp.MintIdToken(with({{"sub", ""}})), "names no account"},
  };
  auto auth = Device("a");
  // Opened before the first sign-in, so the search at the end covers the log of every case.
  LogCapture log;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto in = Google(*auth, c.token);
    ASSERT_TRUE(in.IsFaulted());
    EXPECT_NE(in.Error().find(c.says), std::string::npos) << in.Error();
    // The message names the failed check but must not repeat the token.
    EXPECT_EQ(in.Error().find(c.token), std::string::npos);
    EXPECT_FALSE(auth->CurrentUser());
  }
  // Shows that the list above was refused for what it held and not for being a list, and that the
  // service still signs in after all the refusals.
  EXPECT_TRUE(Google(*auth, idp.MintIdToken(with({{"aud", json::array({"a", kClientId})}}))).IsCompletedSuccessfully())
      << "an audience list naming the client id";
  // Looks for just the first 20 characters, so a shortened token would be found too.
  for (const auto& line : log.Lines()) EXPECT_EQ(line.text.find(token.substr(0, 20)), std::string::npos) << line.text;
}

TEST_F(Credential, AppleNeedsTheHashOfTheRawNonceAndOnlyKnownProvidersAreOffered) {
  auto auth = Device("a");
  // Takes the claims and the raw nonce apart from each other, so that either one can be wrong
  // while the other is right.
  auto apple = [&](const json& claims, const std::string& rawNonce) {
    return Await(auth->SignInWithCredentialAsync(
        OAuthProvider::GetCredential("apple.com", idp.MintIdToken(claims), rawNonce, "apple-code")));
  };
  json noNonce = AppleClaims();
  noNonce["nonce"] = "";
  json googleIssuer = AppleClaims();
  googleIssuer["iss"] = idp.Issuer();
  // The token holds the hash of the usual nonce, but the credential brings another one. An empty
  // nonce in the token fails with the same message.
  EXPECT_NE(apple(AppleClaims(), "another-nonce").Error().find("nonce is not the request's"), std::string::npos);
  EXPECT_NE(apple(noNonce, kRawNonce).Error().find("nonce is not the request's"), std::string::npos);
  // Here the credential has no nonce at all, which is reported apart from a nonce that does not
  // match.
  EXPECT_NE(apple(AppleClaims(), "").Error().find("carries no nonce"), std::string::npos);
  EXPECT_NE(apple(googleIssuer, kRawNonce).Error().find("issuer"), std::string::npos);
  // The matching pair passes, so each refusal above comes from its one change.
  EXPECT_TRUE(apple(AppleClaims(), kRawNonce).IsCompletedSuccessfully());
  // The token is the same good one; the provider id alone gets it refused.
  auto unknown = Await(auth->SignInWithCredentialAsync(
      OAuthProvider::GetCredential("example.com", idp.MintIdToken(AppleClaims()), kRawNonce, "c")));
  EXPECT_NE(unknown.Error().find("'example.com' is not offered"), std::string::npos) << unknown.Error();
}

TEST_F(Credential, TheKeySetComesOnlyOverVerifiedTlsOrTheLoopbackInterface) {
  // An outside host over plain http, the loopback host over a scheme other than http, and no
  // address at all.
  for (const char* keys : {"http://keys.example.net/certs", "ftp://127.0.0.1/keys", ""}) {
    SCOPED_TRACE(keys);
    cloud::ProviderChecks checks = Checks();
    checks.google.keysUrl = keys;
    // The length of the address names the folder (d29, d20 and d0), so no case can pick up the
    // session of another.
    auto auth = Device(std::string("d") + std::to_string(std::string(keys).size()), checks);
    auto in = Google(*auth, idp.MintIdToken(idp.GoodClaims(kClientId)));
    ASSERT_TRUE(in.IsFaulted());
    EXPECT_FALSE(auth->CurrentUser());
  }
  // The real provider got no request for its keys either, so a refused address is not replaced by
  // another one.
  EXPECT_EQ(idp.RequestsTo("/keys").size(), 0u);
}

TEST_F(Credential, RestHandsTheCredentialToTheHostedServiceInTheBodyOnly) {
  server = std::make_unique<LoopbackServer>();
  ServiceSettings s;
  AimAt(s, *server);
  auto a = std::make_shared<cloud::RestAuth>(s, saveDir + "/a");
  // A session folder of its own, so b does not start out as a's user and the equal id below comes
  // from the hosted service.
  auto b = std::make_shared<cloud::RestAuth>(s, saveDir + "/b");
  const std::string idToken = idp.MintIdToken(idp.GoodClaims(kClientId));
  // The access values here and in the Apple credential both contain "secret", which the search
  // through the request addresses looks for.
  auto first = Await(a->SignInWithCredentialAsync(GoogleAuthProvider::GetCredential(idToken, "ya29.secret-access")));
  ASSERT_TRUE(first.IsCompletedSuccessfully()) << first.Error();
  EXPECT_FALSE(first.Result().IsAnonymous);
  auto second = Await(b->SignInWithCredentialAsync(GoogleAuthProvider::GetCredential(idToken, "ya29.secret-access")));
  ASSERT_TRUE(second.IsCompletedSuccessfully()) << second.Error();
  EXPECT_EQ(second.Result().UserId, first.Result().UserId);
  auto apple = Await(a->SignInWithCredentialAsync(
      OAuthProvider::GetCredential("apple.com", idp.MintIdToken(AppleClaims()), kRawNonce, "apple-secret-code")));
  ASSERT_TRUE(apple.IsCompletedSuccessfully()) << apple.Error();

  auto seen = server->Requests();
  // One request for each sign-in: a with Google, b with Google, a with Apple.
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[0].target, "/auth/accounts:signInWithIdp?key=test-key");
  const json body = json::parse(seen[0].body);
  // The credential travels as a form text inside the JSON body, with the provider's id at its end.
  EXPECT_EQ(body["postBody"], "id_token=" + idToken + "&access_token=ya29.secret-access&providerId=google.com");
  EXPECT_EQ(body["returnSecureToken"], true);
  // Index 2 is the Apple sign-in. Its code goes in the access_token field, and the nonce is sent
  // raw, not as the hash the token holds.
  const std::string applePost = json::parse(seen[2].body)["postBody"];
  EXPECT_NE(applePost.find("access_token=apple-secret-code&nonce=raw-nonce-Abc.-_&providerId=apple.com"),
            std::string::npos) << applePost;
  for (auto& r : seen) EXPECT_EQ(r.target.find("secret"), std::string::npos);

  // Comes after the list of requests was taken, so it does not disturb the count. The service's
  // refusal must reach the caller as a fault with a readable message.
  auto refused = Await(a->SignInWithCredentialAsync(GoogleAuthProvider::GetCredential("not-a-token", "")));
  ASSERT_TRUE(refused.IsFaulted());
  EXPECT_NE(refused.Error().find("the provider sign-in failed"), std::string::npos) << refused.Error();
}

}  // namespace
}  // namespace engine::test
