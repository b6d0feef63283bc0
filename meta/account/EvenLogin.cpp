/*
 * Carries one Google sign-in attempt from armed to answered. A redirect puts a code into
 * googleInfor; Update sees it, starts the exchange and lets LoginGoogleStatus record the outcome,
 * which AnswerWaiting passes to those who called GetStatus. Init has to run before an attempt, as
 * it loads the client settings and subscribes to deep links through GoogleAccount.
 */
#include "meta/account/EvenLogin.h"

#include <nlohmann/json.hpp>
#include <utility>

#include "meta/account/GoogleAccount.h"
#include "engine/data/MethodSet.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/Time.h"
#include "engine/scene/GameObject.h"

namespace game {

void EvenLogin::Methods(MethodSet& m) {
  m("OnGoogleLoginSuccessIOS", &EvenLogin::OnGoogleLoginSuccessIOS);
  m("OnGoogleLoginFailedIOS", &EvenLogin::OnGoogleLoginFailedIOS);
  m("StartLoginGoogle", &EvenLogin::StartLoginGoogle);
  m("EndLoginGoogle", &EvenLogin::EndLoginGoogle);
}

void EvenLogin::Awake() {
  gameObject()->name = "EvenLogin";
  instance_ = this;  // a newer bridge replaces the older one
}

void EvenLogin::OnDestroy() {
  GoogleAccount::SubEvent(*this);
  // AnswerWaiting does nothing while the status is None, so an open attempt is turned into Fail
  // first; otherwise its waiters would never be completed.
  if (googleInfor.getStatus == Status::None) googleInfor.getStatus = Status::Fail;
  AnswerWaiting();
  ClearTokens();
  // A newer bridge may have taken the place already, and it must stay registered.
  if (instance_.get() == this) instance_ = nullptr;
}

void EvenLogin::Init() {
  googleInfor.authCodeGoogle.clear();
  googleInfor.getTokenGoogle = false;
  googleInfor.getStatus = Status::None;
  // Comes after the reset because AddEvent may handle a launch URL at once, and clearing
  // afterwards would lose its code.
  GoogleAccount::AddEvent(*this);
}

void EvenLogin::Update() {
  auto& g = googleInfor;
  // The player never came back from the page (closed the tab, say).
  if (g.getTokenGoogle && g.authCodeGoogle.empty() && GoogleAccount::HasPendingRequest() &&
      Time::realtimeSinceStartup >= deadline) {
    // With the state gone, a redirect that arrives after the time-out matches nothing and is
    // ignored.
    GoogleAccount::state_.clear();
    GoogleAccount::verifier_.clear();
    g.getTokenGoogle = false;
    LoginGoogleStatus(Status::Fail, "no answer from the sign-in page in time");
  }
  if (g.getTokenGoogle && !g.authCodeGoogle.empty()) {
    // Disarmed first: an answer that is already in when the exchange starts
    // ends the attempt within StartRoutine, and that outcome must stand.
    g.getTokenGoogle = false;
    g.getStatus = Status::None;
    // Both values are moved out as they are passed, so a code and its verifier serve one exchange
    // only.
    StartRoutine(ExchangeAuthCodeForTokenGoogle(std::exchange(g.authCodeGoogle, {}),
                                                std::exchange(GoogleAccount::verifier_, {})));
  }
  // Waiters are completed from this frame step, not inside the callback that set the status.
  AnswerWaiting();
}

Routine EvenLogin::ExchangeAuthCodeForTokenGoogle(std::string authCode, std::string codeVerifier) {
  Task<HttpResponse> answer = co_await HttpClient::Send(GoogleAccount::TokenRequest(authCode, codeVerifier));
  authCode.clear();
  codeVerifier.clear();
  if (!answer.IsCompletedSuccessfully()) {
    LoginGoogleStatus(Status::Fail, answer.Error());
  } else if (!answer.Result().Ok()) {
    LoginGoogleStatus(Status::Fail, answer.Result().error);
  } else {
    LoginGoogleStatus(Status::Success, answer.Result().body);
  }
}

void EvenLogin::LoginGoogleStatus(Status status, const std::string& text) {
  if (status == Status::Success) {
    // Parsing runs without exceptions: malformed text gives a value that is no object, so both
    // tokens read as empty and the answer ends as Fail.
    auto j = nlohmann::json::parse(text, nullptr, false);
    auto token = [&](const char* name) {
      auto it = j.is_object() ? j.find(name) : j.end();
      return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
    };
    googleInfor.accessTokenGoogle = token("access_token");
    googleInfor.idTokenGoogle = token("id_token");
    if (!googleInfor.accessTokenGoogle.empty() && !googleInfor.idTokenGoogle.empty()) {
      googleInfor.getStatus = Status::Success;
      return;
    }
    // Never the answer itself: it may hold one of the tokens.
    status = Status::Fail;
    // The nested call takes the failure branch, which also clears a token that came without the
    // other.
    LoginGoogleStatus(status, "the token answer is not a JSON object holding both tokens");
    return;
  }
  googleInfor.getStatus = status;
  Log::Warning("Error: {}", text);
  ClearTokens();
}

// Native code's result is handled as a redirect URL, so it has to pass the same state test as a
// deep link.
void EvenLogin::OnGoogleLoginSuccessIOS(std::string result) { GoogleAccount::OnDeepLinkActivated(result); }
void EvenLogin::OnGoogleLoginFailedIOS(std::string error) { LoginGoogleStatus(Status::Fail, error); }

void EvenLogin::StartLoginGoogle() {
  googleInfor.authCodeGoogle.clear();
  googleInfor.getTokenGoogle = true;
  googleInfor.getStatus = Status::None;
}

void EvenLogin::EndLoginGoogle() {
  googleInfor.authCodeGoogle.clear();
  googleInfor.getTokenGoogle = false;
  googleInfor.getStatus = Status::None;
}

void EvenLogin::ClearTokens() {
  googleInfor.accessTokenGoogle.clear();
  googleInfor.idTokenGoogle.clear();
}

Task<EvenLogin::Status> EvenLogin::GetStatus() {
  // An outcome already recorded is returned at once; otherwise the caller gets a task that
  // AnswerWaiting completes later.
  if (googleInfor.getStatus != Status::None) return Task<Status>::FromResult(googleInfor.getStatus);
  waiting_.emplace_back();
  return waiting_.back();
}

void EvenLogin::AnswerWaiting() {
  if (googleInfor.getStatus == Status::None) return;
  // The list is swapped out first, so a GetStatus call made during the loop adds to a fresh list
  // and not to the one being walked.
  for (auto& t : std::exchange(waiting_, {})) t.SetResult(googleInfor.getStatus);
}

}  // namespace game
