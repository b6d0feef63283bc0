/*
 * Posts a login as a form to the configured URL and later turns the reply into a credential or an
 * error. LoginWithAppleId only queues the request, so nothing reaches a callback until the owner
 * calls Update, which collects the finished requests and passes each to Answer. Answer then calls
 * one of the request's two callbacks, whichever way the reply turned out.
 */
#include "engine/cloud/AppleSignInManager.h"

#include <nlohmann/json.hpp>

#include "engine/cloud/ServiceSettings.h"

namespace engine {

std::unique_ptr<AppleSignInManager> AppleSignInManager::Create(const ServiceSettings& settings) {
  if (settings.appleStandInUrl.empty()) return nullptr;
  return std::make_unique<AppleSignInManager>(settings.appleStandInUrl, settings.requestTimeoutMs);
}

AppleSignInManager::AppleSignInManager(std::string standInUrl, int timeoutMs)
    : url_(std::move(standInUrl)), timeoutMs_(timeoutMs) {}

void AppleSignInManager::LoginWithAppleId(const AppleAuthLoginArgs& args, OnCredential onSuccess, OnError onError) {
  HttpRequest r;
  r.method = HttpMethod::Post;
  r.url = url_;
  r.contentType = "application/x-www-form-urlencoded";
  r.body = HttpClient::FormBody({{"nonce", args.Nonce}, {"options", std::to_string(args.Options)}, {"state", args.State}});
  r.timeoutMs = r.connectTimeoutMs = timeoutMs_;
  pending_.push_back({HttpClient::Send(std::move(r)), std::move(onSuccess), std::move(onError)});
}

void AppleSignInManager::Update() {
  // Finished requests leave pending_ before any callback runs: a callback that logs in again
  // appends to pending_, which could reallocate it under a running loop.
  std::vector<Pending> done;
  std::erase_if(pending_, [&](Pending& p) {
    if (!p.answer.IsCompleted()) return false;
    done.push_back(std::move(p));
    return true;
  });
  for (const Pending& p : done) Answer(p);  // a callback may send a new request
}

void AppleSignInManager::Answer(const Pending& p) {
  const HttpResponse& r = p.answer.Result();
  if (!p.answer.IsCompletedSuccessfully() || !r.Ok()) {
    p.onError(p.answer.IsCompletedSuccessfully() ? r.error : p.answer.Error());
    return;
  }
  // With exceptions off, malformed text parses to a discarded value, which the object check below
  // turns into an error.
  auto j = nlohmann::json::parse(r.body, nullptr, false);
  if (!j.is_object()) {
    p.onError("the Apple sign-in answered something that is not a credential");
    return;
  }
  // Any other kind still counts as success but yields a bare ICredential, so the receiver must
  // check the type before reading tokens.
  if (j.value("kind", "") != "appleId") {
    p.onSuccess(std::make_shared<ICredential>());
    return;
  }
  auto credential = std::make_shared<AppleIDCredential>();
  auto bytes = [](const std::string& s) { return Bytes(s.begin(), s.end()); };
  credential->IdentityToken = bytes(j.value("identityToken", ""));
  credential->AuthorizationCode = bytes(j.value("authorizationCode", ""));
  p.onSuccess(credential);
}

}  // namespace engine
