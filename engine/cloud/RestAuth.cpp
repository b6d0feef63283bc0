/*
 * Turns auth operations into HTTP POST requests and their JSON answers into AuthSession values.
 * Post builds the part common to all requests, each operation adds its body, Answer turns a failed
 * exchange into an exception, and Text reads a required field. SessionAuth calls the overrides and
 * stores what they return; the only use of the stored session from here is the token refresh in
 * DeleteUser.
 */
#include "engine/cloud/RestAuth.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

namespace engine::cloud {
namespace {

// Strips every trailing slash because Post adds its own: "host/v1//" becomes "host/v1".
std::string Trimmed(std::string url) {
  while (!url.empty() && url.back() == '/') url.pop_back();
  return url;
}

nlohmann::json Answer(const HttpResponse& r, const char* what) {
  if (!r.Ok()) throw std::runtime_error(std::string(what) + " failed: " + r.error);
  // With the last argument false, bad text gives a discarded value instead of a parse exception,
  // and the object test below turns it away with the same message as an array or a number.
  nlohmann::json j = nlohmann::json::parse(r.body, nullptr, false);
  if (!j.is_object()) throw std::runtime_error(std::string(what) + " failed: the answer is not a JSON object");
  return j;
}

std::string Text(const nlohmann::json& j, const char* name, const char* what) {
  auto it = j.find(name);
  // Missing, not a string and empty are treated alike, so no session is built with a blank id or
  // token.
  if (it == j.end() || !it->is_string() || it->get<std::string>().empty())
    throw std::runtime_error(std::string(what) + " failed: the answer has no " + name);
  return it->get<std::string>();
}

}  // namespace

RestAuth::RestAuth(const ServiceSettings& s, std::string sessionDirectory)
    : SessionAuth(std::move(sessionDirectory)),
      authUrl_(Trimmed(s.authUrl)),
      tokenUrl_(Trimmed(s.tokenUrl)),
      apiKey_(s.apiKey),
      timeoutMs_(s.requestTimeoutMs),
      connectTimeoutMs_(s.connectTimeoutMs) {}

// Waits for the queued jobs while this object is still a RestAuth: they call the virtual
// operations and read the addresses and time-outs, which are gone once this destructor has ended.
RestAuth::~RestAuth() { StopQueue(); }

HttpRequest RestAuth::Post(const std::string& base, const std::string& action) const {
  HttpRequest r;
  r.method = HttpMethod::Post;
  r.url = base + "/" + action + "?key=" + HttpClient::PercentEncode(apiKey_);
  r.timeoutMs = timeoutMs_;
  r.connectTimeoutMs = connectTimeoutMs_;
  return r;
}

AuthSession RestAuth::SignUpAnonymous() {
  HttpRequest r = Post(authUrl_, "accounts:signUp");
  r.contentType = "application/json";
  r.body = R"({"returnSecureToken":true})";
  auto j = Answer(HttpClient::Perform(r), "the anonymous sign-up");
  return {.userId = Text(j, "localId", "the anonymous sign-up"),
          .idToken = Text(j, "idToken", "the anonymous sign-up"),
          .refreshToken = Text(j, "refreshToken", "the anonymous sign-up"),
          .anonymous = true};
}

AuthSession RestAuth::SignInWithProvider(const AuthCredential& credential) {
  // This list becomes a form-encoded string that is itself one value of the JSON body, so it is
  // escaped first by FormBody and then by dump. The access token and nonce are left out when
  // empty.
  std::vector<std::pair<std::string, std::string>> post = {{"id_token", credential.idToken}};
  if (!credential.accessToken.empty()) post.emplace_back("access_token", credential.accessToken);
  if (!credential.rawNonce.empty()) post.emplace_back("nonce", credential.rawNonce);
  post.emplace_back("providerId", credential.provider);
  HttpRequest r = Post(authUrl_, "accounts:signInWithIdp");
  r.contentType = "application/json";
  r.body = nlohmann::json{{"postBody", HttpClient::FormBody(post)},
                          {"requestUri", "http://localhost"},
                          {"returnSecureToken", true},
                          {"returnIdpCredential", true}}
               .dump();
  auto j = Answer(HttpClient::Perform(r), "the provider sign-in");
  return {.userId = Text(j, "localId", "the provider sign-in"),
          .idToken = Text(j, "idToken", "the provider sign-in"),
          .refreshToken = Text(j, "refreshToken", "the provider sign-in"),
          .anonymous = false};
}

AuthSession RestAuth::Refresh(const AuthSession& current) {
  HttpRequest r = Post(tokenUrl_, "token");
  r.contentType = "application/x-www-form-urlencoded";
  r.body = HttpClient::FormBody({{"grant_type", "refresh_token"}, {"refresh_token", current.refreshToken}});
  auto j = Answer(HttpClient::Perform(r), "the token refresh");
  // Starting from the current session carries the user id and the anonymous flag over. If either
  // token is missing, Text throws and this copy is dropped.
  AuthSession fresh = current;
  fresh.idToken = Text(j, "id_token", "the token refresh");
  fresh.refreshToken = Text(j, "refresh_token", "the token refresh");
  return fresh;
}

void RestAuth::DeleteUser(const AuthSession& current) {
  auto send = [&](const std::string& idToken) {
    HttpRequest r = Post(authUrl_, "accounts:delete");
    r.contentType = "application/json";
    r.body = nlohmann::json{{"idToken", idToken}}.dump();
    return HttpClient::Perform(r);
  };
  HttpResponse answer = send(current.idToken);
  // A 400 is retried like a 401, once, with a refreshed token. When the refresh fails, IdToken
  // gives nothing and the first answer is the one judged below.
  if (answer.status == 401 || answer.status == 400) {
    if (auto fresh = IdToken(true)) answer = send(*fresh);
  }
  // Called for its exceptions; the parsed object is not needed. DeleteUserAsync signs out only if
  // this returns.
  Answer(answer, "the account deletion");
}

}  // namespace engine::cloud
