#pragma once
// Google sign-in through the system browser (the OAuth 2.0 authorisation
// code flow of an installed app, with PKCE): Login opens the provider's page
// with a fresh state and code challenge; the page sends the browser back
// through a deep link of the game's scheme ("<iOS_URL_Scheme>:/?state=..&code=..");
// the first redirect that answers the pending state takes it (a replay finds
// none); the code is exchanged at the token endpoint with the verifier and
// no client secret. No redirect within the sign-in time-out ends the attempt
// as Fail. The flows wait for EvenLogin::GetStatus, then take the credential.
//
//   GoogleAccount::Login();
//   auto status = co_await EvenLogin::Instance()->GetStatus();
//   if (status.Result() == EvenLogin::Status::Success) auth->SignInWithCredentialAsync(GoogleAccount::TakeCredential());
#include <optional>
#include <string>

#include "meta/account/EvenLogin.h"
#include "meta/account/SODataLoginGoogle.h"
#include "engine/cloud/AuthService.h"

namespace game {

class GoogleAccount {
 public:
  static constexpr const char* kAuthorizationPath = "/o/oauth2/auth";
  static constexpr const char* kTokenPath = "/token";
  static constexpr std::size_t kRandomBytes = 32;  // of the state and of the verifier: 43 characters each

  static inline Ref<SODataLoginGoogle> dataLogin;
  static inline std::string client_id, redirect_uri;

  // Makes sure the bridge exists, arms a new attempt (fresh state and
  // verifier, tokens cleared) and opens the authorisation page.
  static void Login();
  // Takes the code of a redirect that answers the pending request.
  static void OnDeepLinkActivated(const std::string& url);
  // The exchange request for a code (the form's four fields in order, then the verifier).
  static HttpRequest TokenRequest(const std::string& authCode, const std::string& codeVerifier);
  static void OpenGoogleLoginAndroid(const std::string& url);
  static void AddEvent(EvenLogin& bridge);
  static void SubEvent(EvenLogin& bridge);
  // The decoded value of one query parameter of `url`, or none.
  static std::optional<std::string> GetQueryParameter(const std::string& url, const std::string& parameterName);

  // The Google credential of the last Success; the bridge's tokens are
  // cleared as it is made.
  static AuthCredential TakeCredential();
  // The authorisation URL of the pending request (tests read what was opened).
  static std::string AuthorizationUrl(const std::string& state, const std::string& codeVerifier);
  static bool HasPendingRequest() { return !state_.empty(); }
  // Forgets the pending request and the settings (between tests).
  static void Reset();

 private:
  friend class EvenLogin;
  static inline std::string state_;     // of the pending request; consumed by its redirect
  static inline std::string verifier_;  // the pending request's PKCE code verifier
};

}  // namespace game
