/*
 * Plays the identity provider for sign-in tests with an HTTP server on its own thread. The
 * authorisation route stores a grant under a fresh code, and the token route looks that grant up,
 * checks it and answers with an id token signed by the key that /keys publishes. Test calls and
 * handlers share the user, the chosen answers, the grants and the log, all under mutex_. That
 * mutex is not recursive, so a handler must let go of it before it calls Record, GoodClaims or
 * MintIdToken.
 */
#include "tests/support/LoopbackIdentityProvider.h"

#include <httplib.h>

#include <chrono>

#include "engine/crypto/Base64.h"
#include "engine/crypto/Hash.h"
#include "engine/net/HttpClient.h"
#include "tests/support/TestRsaKey.h"

namespace engine::test {
namespace {

using nlohmann::json;

LoopbackIdentityProvider::Seen SeenOf(const httplib::Request& req) {
  LoopbackIdentityProvider::Seen s;
  s.method = req.method;
  s.path = req.path;
  s.target = req.target;
  // Query and form fields both arrive in params. When a name is repeated, the last value wins.
  for (auto& [name, value] : req.params) s.fields[name] = value;
  // True for an empty client_secret as well, since only the field's presence counts.
  s.secretSent = s.fields.contains("client_secret");
  return s;
}

// Whole seconds since 1970, the unit that a token's iat and exp use.
long long Now() {
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

void Answer(httplib::Response& res, int status, const json& body) {
  res.status = status;
  res.set_content(body.dump(), "application/json");
}

}  // namespace

const std::vector<LoopbackIdentityProvider::User>& LoopbackIdentityProvider::TestUsers() {
  static const std::vector<User> users = {{"111111111111111111111", "zoe@example.com", "Zoe"},
                                          {"222222222222222222222", "sam@example.com", "Sam"},
                                          {"333333333333333333333", "kim@example.com", "Kim"}};
  return users;
}

LoopbackIdentityProvider::LoopbackIdentityProvider()
    : server_(std::make_unique<httplib::Server>()), user_(TestUsers().front()) {
  // The handlers must be in place before the server thread starts to take requests.
  Routes();
  port_ = server_->bind_to_any_port("127.0.0.1");
  // bind_to_any_port has already chosen a free port, so Url() is valid from here. The wait below
  // lets the constructor return only when the server is running, so that the destructor's stop()
  // has a running server to end.
  thread_ = std::thread([this] { server_->listen_after_bind(); });
  while (!server_->is_running()) std::this_thread::yield();
}

LoopbackIdentityProvider::~LoopbackIdentityProvider() {
  server_->stop();
  // stop() makes listen_after_bind return. The thread uses this object, so it must end before the
  // members are destroyed.
  if (thread_.joinable()) thread_.join();
}

std::string LoopbackIdentityProvider::Url() const { return "http://127.0.0.1:" + std::to_string(port_); }

json LoopbackIdentityProvider::ServicesJson(const std::string& googleClientId) const {
  // Google and Apple share one key set here, and only the issuer and the client id tell their
  // tokens apart.
  return {{"googleAuthUrl", Url()},     {"googleTokenUrl", Url()},       {"googleKeysUrl", KeysUrl()},
          {"googleIssuer", Issuer()},   {"googleClientId", googleClientId}, {"appleKeysUrl", KeysUrl()},
          {"appleIssuer", AppleIssuer()}, {"appleClientId", kAppleClientId}, {"appleStandInUrl", AppleStandInUrl()}};
}

void LoopbackIdentityProvider::SignInAs(const User& user) {
  std::lock_guard lock(mutex_);
  user_ = user;
}

void LoopbackIdentityProvider::SetTokenAnswer(TokenAnswer a) {
  std::lock_guard lock(mutex_);
  tokenAnswer_ = a;
}

void LoopbackIdentityProvider::SetAppleAnswer(AppleAnswer a) {
  std::lock_guard lock(mutex_);
  appleAnswer_ = a;
}

json LoopbackIdentityProvider::GoodClaims(const std::string& audience) const {
  // Guards user_ against a SignInAs from the test's thread; a caller that already holds mutex_
  // would deadlock.
  std::lock_guard lock(mutex_);
  return {{"iss", Issuer()}, {"aud", audience}, {"sub", user_.subject}, {"email", user_.email},
          {"name", user_.name}, {"iat", Now()}, {"exp", Now() + 3600}};
}

std::string LoopbackIdentityProvider::MintIdToken(const json& claims, const json& header, const TestRsaKey* otherKey) const {
  // The key id stays the published one even when otherKey signs, so a checker finds the shared key
  // and the signature does not match it.
  json h = {{"alg", "RS256"}, {"kid", kKeyId}, {"typ", "JWT"}};
  h.update(header);
  // The audience is empty unless claims brings one. update replaces member by member: {"exp": 0}
  // changes only the expiry, and a null member is stored as null, not removed.
  json c = GoodClaims("");
  c.update(claims);
  return SignedToken(otherKey ? *otherKey : TestRsaKey::Shared(), h.dump(), c.dump());
}

std::vector<LoopbackIdentityProvider::Seen> LoopbackIdentityProvider::Requests() const {
  // Returns a copy, so the caller can walk it while the server goes on logging.
  std::lock_guard lock(mutex_);
  return seen_;
}

std::vector<LoopbackIdentityProvider::Seen> LoopbackIdentityProvider::RequestsTo(const std::string& path) const {
  std::vector<Seen> out;
  // Works on the copy from Requests(), so the loop needs no lock. The path is compared without its
  // query.
  for (auto& s : Requests())
    if (s.path == path) out.push_back(s);
  return out;
}

void LoopbackIdentityProvider::Record(Seen s) {
  std::lock_guard lock(mutex_);
  seen_.push_back(std::move(s));
}

void LoopbackIdentityProvider::Routes() {
  server_->Get("/keys", [this](const httplib::Request& req, httplib::Response& res) {
    Record(SeenOf(req));
    res.set_content(R"({"keys":[)" + TestRsaKey::Shared().JwkJson(kKeyId) + "]}", "application/json");
  });

  // Approves at once as the current user; a request without PKCE S256 is refused.
  server_->Get("/o/oauth2/auth", [this](const httplib::Request& req, httplib::Response& res) {
    Seen seen = SeenOf(req);
    // Logs a copy before the lookups below, because operator[] adds an empty entry for each name
    // that is missing.
    Record(seen);
    auto& f = seen.fields;
    if (f["response_type"] != "code" || f["code_challenge_method"] != "S256" || f["code_challenge"].empty() ||
        f["redirect_uri"].empty() || f["client_id"].empty())
      return Answer(res, 400, {{"error", "invalid_request"}});
    std::lock_guard lock(mutex_);
    // Codes and access tokens draw on one counter: after "4/code-1" the next access token is
    // "ya29.access-2".
    const std::string code = "4/code-" + std::to_string(++issued_);
    grants_[code] = {f["client_id"], f["redirect_uri"], f["code_challenge"], user_.subject};
    const std::string& to = f["redirect_uri"];
    // The redirect address may have a query of its own: "/cb" is continued with "?state=",
    // "/cb?x=1" with "&state=".
    res.set_redirect(to + (to.find('?') == std::string::npos ? "?" : "&") + "state=" + HttpClient::PercentEncode(f["state"]) +
                         "&code=" + HttpClient::PercentEncode(code) + "&scope=email%20profile",
                     302);
  });

  server_->Post("/token", [this](const httplib::Request& req, httplib::Response& res) {
    Seen seen = SeenOf(req);
    // Held from the lookup until the grant is marked used, so two requests at once cannot both
    // redeem one code.
    std::unique_lock lock(mutex_);
    auto& f = seen.fields;
    auto grant = grants_.find(f["code"]);
    // With an unknown code there is nothing to compare, so challengeMatched stays empty, not
    // false.
    if (grant != grants_.end())
      seen.challengeMatched = Base64Url::Encode(Hash::Sha256(AsBytes(f["code_verifier"]))) == grant->second.challenge;
    // Appended directly, because Record would lock mutex_ a second time. It comes after the
    // comparison, so the log holds its result, and before the answers, so refused requests are
    // logged too.
    seen_.push_back(seen);
    // This answer and the next leave the grant unused, so the same code can still be redeemed once
    // the answer is set back to Tokens.
    if (tokenAnswer_ == TokenAnswer::Status400) return Answer(res, 400, {{"error", "invalid_request"}});
    if (tokenAnswer_ == TokenAnswer::NotJson) return res.set_content("<html>busy</html>", "text/html");
    if (f["grant_type"] != "authorization_code" || grant == grants_.end() || grant->second.used ||
        grant->second.clientId != f["client_id"] || grant->second.redirectUri != f["redirect_uri"] ||
        !seen.challengeMatched.value_or(false))
      return Answer(res, 400, {{"error", "invalid_grant"}});
    grant->second.used = true;
    const std::string access = "ya29.access-" + std::to_string(++issued_);
    // The grant is spent by now, so a second try with this code gets invalid_grant.
    if (tokenAnswer_ == TokenAnswer::NoIdToken) return Answer(res, 200, {{"access_token", access}});
    const std::string client = grant->second.clientId;
    // MintIdToken reaches GoodClaims, which locks mutex_ itself.
    lock.unlock();
    Answer(res, 200, {{"access_token", access}, {"expires_in", 3599}, {"token_type", "Bearer"},
                      {"scope", "email profile openid"}, {"id_token", MintIdToken({{"aud", client}})}});
  });

  // The Apple stand-in's answer to a login request carrying the hashed nonce.
  server_->Post("/apple/auth", [this](const httplib::Request& req, httplib::Response& res) {
    Seen seen = SeenOf(req);
    Record(seen);
    std::unique_lock lock(mutex_);
    // Copied under the lock, which must be released before GoodClaims takes it below.
    const AppleAnswer answer = appleAnswer_;
    const std::string code = "apple-code-" + std::to_string(++issued_);
    lock.unlock();
    if (answer == AppleAnswer::Error) return Answer(res, 400, {{"error", "The user canceled the sign-in"}});
    if (answer == AppleAnswer::NotAppleId) return Answer(res, 200, {{"kind", "password"}});
    json claims = GoodClaims(kAppleClientId);
    // GoodClaims names the Google issuer. The nonce goes back exactly as it was sent, so the
    // client can match it to its own.
    claims["iss"] = AppleIssuer();
    claims["nonce"] = seen.fields["nonce"];
    Answer(res, 200, {{"kind", "appleId"}, {"identityToken", MintIdToken(claims)}, {"authorizationCode", code}});
  });
}

}  // namespace engine::test
