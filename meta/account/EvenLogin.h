#pragma once
// The scene half of the Google sign-in: the state of one attempt, the token
// exchange started from its per-frame step, the sign-in time-out, and the
// two methods native code may call by name on the object "EvenLogin". It
// declares no fields: the code, the tokens and the verifier never reach a
// scene file or the state dump.
#include <string>
#include <vector>

#include "engine/net/HttpClient.h"
#include "engine/runtime/Event.h"
#include "engine/runtime/Routine.h"
#include "engine/runtime/Task.h"
#include "engine/scene/Behaviour.h"

namespace game {
using namespace engine;

class EvenLogin : public Behaviour {
 public:
  enum class Status { None = -1, Success = 1, Fail = 2 };
  struct GoogleInfor {
    bool getTokenGoogle = false;    // armed: the next code that arrives is exchanged
    Status getStatus = Status::None;
    std::string authCodeGoogle;     // received, not yet exchanged
    std::string accessTokenGoogle;  // of the last successful exchange
    std::string idTokenGoogle;
  };
  GoogleInfor googleInfor;

  static EvenLogin* Instance() { return instance_.get(); }

  void Methods(MethodSet& m) override;
  void Update() override;
  void OnDestroy() override;

  // Clears the attempt and subscribes the bridge to deep links.
  void Init();
  // Completes with the status once it is Success or Fail (Fail when the
  // bridge is destroyed first).
  Task<Status> GetStatus();
  // Records the outcome: Success reads both tokens from the JSON answer in
  // `text` (else it is a Fail); any other status logs "Error: " + text and
  // clears the tokens.
  void LoginGoogleStatus(Status status, const std::string& text);

  // Native code on Apple devices, by name.
  void OnGoogleLoginSuccessIOS(std::string result);
  void OnGoogleLoginFailedIOS(std::string error);

  void StartLoginGoogle();
  void EndLoginGoogle();
  void SetAuthorizationGoogle(std::string auth) { googleInfor.authCodeGoogle = std::move(auth); }
  const std::string& AccessTokenGoogle() const { return googleInfor.accessTokenGoogle; }
  const std::string& IDTokenGoogle() const { return googleInfor.idTokenGoogle; }
  void ClearTokens();

  // When the armed attempt ends unanswered (real seconds); set by Login.
  double deadline = 0;

 protected:
  virtual void Awake() override;

 private:
  friend class GoogleAccount;
  Routine ExchangeAuthCodeForTokenGoogle(std::string authCode, std::string codeVerifier);
  void AnswerWaiting();
  static inline Ref<EvenLogin> instance_;
  std::vector<Task<Status>> waiting_;
  EventToken deepLinks_ = 0;
};

}  // namespace game
