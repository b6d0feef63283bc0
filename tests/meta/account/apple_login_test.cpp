// The Apple request: the raw nonce from scripted bytes (no "W", the exact
// length whatever the bytes), its SHA-256 as 64 lowercase hexadecimal
// digits, each attempt's callback with its own nonce, and the stand-in
// manager that only a setting switches on.
#include "meta/account/AppleLogin.h"

#include <nlohmann/json.hpp>
#include <set>

#include "engine/cloud/ServiceSettings.h"
#include "engine/crypto/Base64.h"
#include "tests/meta/account/BridgeTest.h"

namespace game::test {
namespace {

using Idp = engine::test::LoopbackIdentityProvider;

// Hands out the script's bytes in order, then starts it again.
AppleLogin::ByteSource Scripted(std::vector<std::uint8_t> script) {
  // The position sits behind a shared pointer, so copies of the source go on from the same place,
  // and a draw starts where the last one ended. The script must hold at least one byte, since its
  // size is the divisor below.
  auto at = std::make_shared<std::size_t>(0);
  return [script, at](std::size_t n) {
    Bytes out;
    for (std::size_t i = 0; i < n; ++i) out.push_back(script[(*at)++ % script.size()]);
    return out;
  };
}

TEST(AppleNonce, OnlyTheSetsCharactersInTheExactLengthWhateverTheBytes) {
  struct Case {
    const char* what;
    std::vector<std::uint8_t> script;
    int length;
    const char* expected;  // empty: only the length and the set are checked
  };
  // A byte from 0 to 63 is an index into the set, and a larger one is dropped rather than wrapped.
  // In the skips row 64, 255, 128 and 100 give nothing and 5 gives "5"; the script then starts
  // again, so the second character is "5" too. Taking the remainder would have made the first
  // character "0".
  const Case cases[] = {
      {"each of the first four", {0, 9, 10, 31}, 4, "09AV"},
      {"32 is X, never W", {32, 33, 34}, 3, "XYZ"},
      {"the last four", {60, 61, 62, 63}, 4, "z-._"},
      {"64 and up are skipped", {64, 255, 128, 100, 5}, 2, "55"},
      {"a draw of skips only", {255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 1}, 1, "1"},
      {"one byte", {7}, 1, "7"},
      {"past one draw", {1}, 17, "11111111111111111"},
      {"the flows' 32", {200, 3, 99, 47}, 32, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string nonce = AppleLogin::GenerateRandomString(c.length, Scripted(c.script));
    EXPECT_EQ(nonce.size(), static_cast<std::size_t>(c.length));
    if (*c.expected) {
      EXPECT_EQ(nonce, c.expected);
    }
    EXPECT_EQ(nonce.find('W'), std::string::npos);
    for (char ch : nonce) EXPECT_NE(AppleLogin::kCharset.find(ch), std::string_view::npos) << ch;
  }
  // One character for each index a kept byte can have, 0 to 63. With "W" left out, "V" at 31 is
  // followed by "X" at 32.
  EXPECT_EQ(AppleLogin::kCharset.size(), 64u);
  // Zero and negative lengths must throw; the failure line is reached if the call returns instead.
  for (int bad : {0, -1}) {
    try {
      AppleLogin::GenerateRandomString(bad, Scripted({1}));
      ADD_FAILURE() << bad;
    } catch (const std::invalid_argument& e) {
      EXPECT_STREQ(e.what(), "Expected nonce to have positive length");
    }
  }
}

TEST(AppleNonce, TheHashIsSixtyFourLowercaseHexDigits) {
  // The well-known SHA-256 test value for "abc". It holds the bytes 01, 03 and 00, so a digit pair
  // that lost its leading zero would show here.
  EXPECT_EQ(AppleLogin::GenerateSHA256NonceFromRawNonce("abc"),
            "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  const std::string h = AppleLogin::GenerateSHA256NonceFromRawNonce(AppleLogin::GenerateRandomString(32));
  EXPECT_EQ(h.size(), 64u);
  EXPECT_EQ(h.find_first_not_of("0123456789abcdef"), std::string::npos) << h;
}

// The manager hands out its answers from Update, so waiting for a callback means updating it in
// each frame as well as stepping the engine.
class AppleLoginTest : public BridgeTest {
 protected:
  std::unique_ptr<AppleSignInManager> Manager() { return AppleSignInManager::Create(CloudServices::Settings()); }
  // Frames until the manager has answered `n` callbacks in all.
  void UpdateUntil(AppleSignInManager& m, const int& answered, int n) {
    // The counter comes by reference because the callbacks raise it during the wait. The wait is
    // bounded, so a test must still check what arrived.
    StepUntil([&] { return answered >= n; }, [&] { m.Update(); });
  }
  // The claims of an id token are the base64url JSON between its first two dots: in "aa.bbb.cc"
  // the dots are at 2 and 6, which cuts "bbb". The signature is not checked here, and a missing
  // nonce reads as empty.
  static std::string NonceClaim(const AuthCredential& c) {
    const auto a = c.idToken.find('.'), b = c.idToken.find('.', a + 1);
    return nlohmann::json::parse(AsText(Base64Url::Decode(c.idToken.substr(a + 1, b - a - 1)))).value("nonce", "");
  }
};

TEST_F(AppleLoginTest, OnlyTheStandInSettingMakesAManager) {
  ServiceSettings desktop;
  EXPECT_EQ(AppleSignInManager::Create(desktop), nullptr);
  EXPECT_NE(Manager(), nullptr);
}

TEST_F(AppleLoginTest, EachAttemptsCallbackCarriesItsOwnNonceAndTheServiceAcceptsIt) {
  auto manager = Manager();
  ASSERT_TRUE(manager);
  std::vector<AuthCredential> got;
  int answered = 0, failed = 0;
  // Both callbacks raise the shared count, so a failure ends the wait as well and shows up in the
  // checks below.
  auto onCredential = [&](AuthCredential c) { got.push_back(std::move(c)), ++answered; };
  auto onFailure = [&] { ++failed, ++answered; };
  engine::LogCapture log;
  // Both requests are made before the first update, so they are pending together. A nonce kept in
  // one shared place would be overwritten by the second.
  AppleLogin::Request(*manager, "apple.com", onCredential, onFailure, Scripted({1, 2, 3}));
  AppleLogin::Request(*manager, "apple.com", onCredential, onFailure, Scripted({4, 5}));
  UpdateUntil(*manager, answered, 2);
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(failed, 0);
  std::set<std::string> raw;
  for (const AuthCredential& c : got) {
    EXPECT_EQ(c.provider, "apple.com");
    EXPECT_TRUE(c.accessToken.starts_with("apple-code-")) << "the authorisation code";
    EXPECT_EQ(NonceClaim(c), AppleLogin::GenerateSHA256NonceFromRawNonce(c.rawNonce));
    raw.insert(c.rawNonce);
  }
  // Compared as a set, so the order of the answers does not matter. 32 characters are ten rounds
  // of "123" and then "12", or sixteen of "45".
  EXPECT_EQ(raw, (std::set<std::string>{"12312312312312312312312312312312", "45454545454545454545454545454545"}));
  auto requests = idp.RequestsTo("/apple/auth");
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].fields["options"], "3") << "full name and e-mail";
  EXPECT_EQ(log.Count("Sign-in with Apple successfully done."), 2);

  auto auth = CloudServices::DefaultAuth();
  auto in = engine::test::Await(auth->SignInWithCredentialAsync(got[1]));
  EXPECT_TRUE(in.IsCompletedSuccessfully()) << in.Error();
  // The token stays genuine and just the raw nonce changes, so its hash no longer equals the
  // token's claim and the refusal comes down to that.
  auto swapped = got[0];
  swapped.rawNonce = got[1].rawNonce;  // another attempt's nonce
  auto refused = engine::test::Await(auth->SignInWithCredentialAsync(swapped));
  EXPECT_TRUE(refused.IsFaulted());
  for (const auto& line : log.Lines())
    for (const AuthCredential& c : got) EXPECT_EQ(line.text.find(c.idToken.substr(0, 30)), std::string::npos);
}

TEST_F(AppleLoginTest, AnErrorOrAnotherKindOfCredentialTakesTheFailureRoad) {
  const std::pair<Idp::AppleAnswer, const char*> rows[] = {
      {Idp::AppleAnswer::Error, "Sign in with Apple failed the server answered 400"},
      {Idp::AppleAnswer::NotAppleId, "Retrieving Apple Id Token failed"}};
  auto manager = Manager();
  // One manager serves both rows, so it must still work after a failed request.
  for (auto [answer, says] : rows) {
    SCOPED_TRACE(says);
    idp.SetAppleAnswer(answer);
    // A fresh capture per row, so a message from the row before cannot satisfy this one.
    engine::LogCapture log;
    int answered = 0, credentials = 0;
    AppleLogin::Request(
        *manager, "apple.com", [&](AuthCredential) { ++credentials, ++answered; }, [&] { ++answered; });
    UpdateUntil(*manager, answered, 1);
    EXPECT_EQ(answered, 1);
    EXPECT_EQ(credentials, 0);
    EXPECT_TRUE(log.Contains(says));
  }
}

}  // namespace
}  // namespace game::test
