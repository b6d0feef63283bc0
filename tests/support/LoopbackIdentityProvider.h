#pragma once
// An OAuth 2.0 identity provider on the loopback interface, started by a
// test: the authorisation page (/o/oauth2/auth: approves at once as the
// chosen test user and redirects with a code and the request's state), the
// token endpoint (/token: one exchange per code, PKCE S256 checked), the
// published key set (/keys) of the RS256 key it signs id tokens with, and an
// Apple stand-in (/apple/auth: a signed identity token carrying the request's
// hashed nonce). Every request is logged as it came, with what the provider
// found in it (did the verifier match the challenge, was a secret sent).
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

namespace httplib {
class Server;
}

namespace engine::test {

class TestRsaKey;

class LoopbackIdentityProvider {
 public:
  static constexpr const char* kKeyId = "loopback-key-1";
  struct User {
    std::string subject, email, name;
  };
  struct Seen {
    std::string method, path, target;  // target: path and query as sent
    std::map<std::string, std::string> fields;  // the query or form, decoded
    bool secretSent = false;                    // a client_secret field came
    std::optional<bool> challengeMatched;       // token requests: S256(code_verifier) == code_challenge
  };
  enum class TokenAnswer { Tokens, Status400, NotJson, NoIdToken };
  enum class AppleAnswer { Credential, Error, NotAppleId };

  LoopbackIdentityProvider();
  ~LoopbackIdentityProvider();

  std::string Url() const;  // http://127.0.0.1:<port>: the authorisation and token base
  std::string KeysUrl() const { return Url() + "/keys"; }
  std::string Issuer() const { return Url(); }
  std::string AppleIssuer() const { return Url() + "/apple"; }
  std::string AppleStandInUrl() const { return Url() + "/apple/auth"; }
  static constexpr const char* kAppleClientId = "com.example.sidescroller";

  // A --services file's members aiming Google, Apple and the embedded
  // service's token checks here; `googleClientId` is the game's client id.
  nlohmann::json ServicesJson(const std::string& googleClientId) const;

  // The user the authorisation page and the Apple stand-in sign in as (the
  // first of three test users unless told).
  void SignInAs(const User& user);
  static const std::vector<User>& TestUsers();
  void SetTokenAnswer(TokenAnswer a);
  void SetAppleAnswer(AppleAnswer a);

  // An id token signed with the provider's key (or `otherKey`): the claims a
  // good token has, with `claims` and `header` members laid over them.
  std::string MintIdToken(const nlohmann::json& claims = nlohmann::json::object(),
                          const nlohmann::json& header = nlohmann::json::object(),
                          const TestRsaKey* otherKey = nullptr) const;
  // The claims of a good token for the current user and that audience.
  nlohmann::json GoodClaims(const std::string& audience) const;

  std::vector<Seen> Requests() const;
  std::vector<Seen> RequestsTo(const std::string& path) const;

 private:
  struct Grant {
    std::string clientId, redirectUri, challenge, subject;
    bool used = false;
  };
  void Routes();
  void Record(Seen s);
  std::unique_ptr<httplib::Server> server_;
  std::thread thread_;
  int port_ = 0;
  mutable std::mutex mutex_;
  std::vector<Seen> seen_;
  std::map<std::string, Grant> grants_;
  User user_;
  TokenAnswer tokenAnswer_ = TokenAnswer::Tokens;
  AppleAnswer appleAnswer_ = AppleAnswer::Credential;
  int issued_ = 0;
};

}  // namespace engine::test
