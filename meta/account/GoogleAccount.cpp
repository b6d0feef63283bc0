/*
 * Builds both requests of the Google sign-in and matches the browser's redirect to the attempt
 * between them. Login keeps a state and a verifier; OnDeepLinkActivated compares the state and
 * hands the code to the bridge, whose Update sends TokenRequest with the verifier; TakeCredential
 * then uses up the tokens. The fields are static, so one request is pending at a time and a new
 * Login voids the previous one. AddEvent has to load the client settings before Login can open a
 * page.
 */
#include "meta/account/GoogleAccount.h"

#include <cctype>
#include <vector>

#include "engine/cloud/CloudServices.h"
#include "engine/cloud/ServiceSettings.h"
#include "engine/crypto/Base64.h"
#include "engine/crypto/Hash.h"
#include "engine/crypto/SecureRandom.h"
#include "engine/net/DeepLinks.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/Time.h"
#include "engine/scene/GameObject.h"

namespace game {
namespace {

std::string FreshRandomText() { return Base64Url::Encode(SecureRandom::GetBytes(GoogleAccount::kRandomBytes)); }

// The paths joined to the result begin with "/", so a base ending in one or more slashes still
// gives a single slash at the joint.
std::string Trimmed(std::string url) {
  while (!url.empty() && url.back() == '/') url.pop_back();
  return url;
}

// Undoes form encoding: "a+b%2Fc" becomes "a b/c". An incomplete or non-hexadecimal escape, such
// as "%4" at the end or "%G1", is kept as it stands; the digit tests also keep std::stoi from
// throwing.
std::string Decoded(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '+') {
      out += ' ';
    } else if (text[i] == '%' && i + 2 < text.size() && std::isxdigit(static_cast<unsigned char>(text[i + 1])) &&
               std::isxdigit(static_cast<unsigned char>(text[i + 2]))) {
      out += static_cast<char>(std::stoi(std::string(text.substr(i + 1, 2)), nullptr, 16));
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}

}  // namespace

void GoogleAccount::Login() {
  EvenLogin* bridge = EvenLogin::Instance();
  if (!bridge) {
    bridge = GameObject::Create("EvenLogin")->AddComponent<EvenLogin>();
    // Runs before client_id is read below, since Init fills it through AddEvent. A bridge that
    // exists already keeps the settings loaded earlier.
    bridge->Init();
  }
  auto& g = bridge->googleInfor;
  g.authCodeGoogle.clear();
  g.getTokenGoogle = true;
  g.getStatus = EvenLogin::Status::None;
  bridge->ClearTokens();
  // From here a redirect from a previously opened page no longer matches, even if this attempt
  // fails on its settings.
  state_.clear();
  verifier_.clear();
  const ServiceSettings& settings = CloudServices::Settings();
  // redirect_uri is the scheme plus ":/", so a length of 2 or less means that the scheme is empty.
  if (client_id.empty() || redirect_uri.size() <= 2 || settings.googleAuthUrl.empty() || settings.googleTokenUrl.empty()) {
    bridge->LoginGoogleStatus(EvenLogin::Status::Fail, "Google sign-in is not configured (DataLoginGoogle, ServiceSettings)");
    return;
  }
  state_ = FreshRandomText();
  verifier_ = FreshRandomText();
  bridge->deadline = Time::realtimeSinceStartup + settings.signInTimeoutSeconds;
  OpenGoogleLoginAndroid(AuthorizationUrl(state_, verifier_));
}

std::string GoogleAccount::AuthorizationUrl(const std::string& state, const std::string& codeVerifier) {
  // The hash is taken over the verifier's text, not over the random bytes behind it. Only the hash
  // goes through the browser; the verifier itself follows in the token request.
  const std::string challenge = Base64Url::Encode(Hash::Sha256(AsBytes(codeVerifier)));
  const std::vector<std::pair<std::string, std::string>> query = {
      {"client_id", client_id}, {"redirect_uri", redirect_uri},  {"response_type", "code"},
      {"scope", "email profile"}, {"prompt", "consent"},       {"state", state},
      {"code_challenge", challenge}, {"code_challenge_method", "S256"}};
  std::string url = Trimmed(CloudServices::Settings().googleAuthUrl) + kAuthorizationPath;
  char joint = '?';
  for (auto& [name, value] : query) {
    // The first pair is joined with "?" and later ones with "&". Values are percent-encoded
    // because the redirect URI and the scope hold characters such as ":" and a space.
    url += joint + name + "=" + HttpClient::PercentEncode(value);
    joint = '&';
  }
  return url;
}

void GoogleAccount::OpenGoogleLoginAndroid(const std::string& url) { Application::OpenURL(url); }

void GoogleAccount::OnDeepLinkActivated(const std::string& url) {
  EvenLogin* bridge = EvenLogin::Instance();
  auto state = GetQueryParameter(url, "state");
  // Answers no pending request: a replay, an earlier run's launch URL, a forgery.
  if (!bridge || state_.empty() || !state || *state != state_) return;
  // Used up before the code is looked at, so a redirect without a code also ends the request.
  state_.clear();
  auto code = GetQueryParameter(url, "code");
  // A redirect with the right state but no code, as when the player refuses, fails the attempt at
  // once instead of leaving it to the time-out.
  if (!code || code->empty()) {
    verifier_.clear();
    bridge->LoginGoogleStatus(EvenLogin::Status::Fail, "Request Bad");
    return;
  }
  // The code is only stored here; the verifier stays until the bridge's Update takes both for the
  // exchange.
  bridge->googleInfor.authCodeGoogle = *code;
}

HttpRequest GoogleAccount::TokenRequest(const std::string& authCode, const std::string& codeVerifier) {
  const ServiceSettings& settings = CloudServices::Settings();
  HttpRequest r;
  r.method = HttpMethod::Post;
  r.url = Trimmed(settings.googleTokenUrl) + kTokenPath;
  r.contentType = "application/x-www-form-urlencoded";
  r.body = HttpClient::FormBody({{"code", authCode},
                                 {"client_id", client_id},
                                 {"redirect_uri", redirect_uri},
                                 {"grant_type", "authorization_code"},
                                 {"code_verifier", codeVerifier}});
  r.timeoutMs = settings.requestTimeoutMs;
  r.connectTimeoutMs = settings.connectTimeoutMs;
  return r;
}

void GoogleAccount::AddEvent(EvenLogin& bridge) {
  std::string error;
  dataLogin = Assets::Load<SODataLoginGoogle>(SODataLoginGoogle::kAssetName, &error);
  if (!dataLogin) {
    Log::Error("Google sign-in: {}", error);
    // Empty ids make a later Login end as Fail instead of opening a page with settings from an
    // earlier load.
    client_id.clear();
    redirect_uri.clear();
    return;
  }
  client_id = dataLogin->ClientID_IOS;
  redirect_uri = dataLogin->iOS_URL_Scheme + ":/";
  DeepLinks::SetScheme(dataLogin->iOS_URL_Scheme);
  // Drops a subscription the bridge already has, so a second Init does not handle each link twice.
  SubEvent(bridge);
  bridge.deepLinks_ = DeepLinks::Activated().Subscribe(&bridge, [](const std::string& url) { OnDeepLinkActivated(url); });
  // A launch URL passes the same state test, so with no request pending it has no effect.
  if (std::string launch = DeepLinks::LaunchUrl(); !launch.empty()) OnDeepLinkActivated(launch);
}

void GoogleAccount::SubEvent(EvenLogin& bridge) {
  // Zero stands for no subscription, and the exchange puts it back, so a repeated call does
  // nothing.
  if (bridge.deepLinks_ != 0) DeepLinks::Activated().Unsubscribe(std::exchange(bridge.deepLinks_, 0));
}

std::optional<std::string> GoogleAccount::GetQueryParameter(const std::string& url, const std::string& parameterName) {
  const auto start = url.find('?');
  if (start == std::string::npos) return std::nullopt;
  std::string_view query(url);
  // Keeps what lies between "?" and "#". In "x?a=1#f" they are at 1 and 5, so three characters
  // remain: "a=1".
  query = query.substr(start + 1, url.find('#', start) == std::string::npos ? std::string_view::npos
                                                                          : url.find('#', start) - start - 1);
  while (!query.empty()) {
    std::string_view pair = query.substr(0, query.find('&'));
    // For "a=1&b=2" the pair has 3 characters and the rest starts at 4. The last pair has no "&",
    // takes all that is left and empties the query, which ends the loop.
    query = pair.size() < query.size() ? query.substr(pair.size() + 1) : std::string_view();
    const auto eq = pair.find('=');
    if (Decoded(pair.substr(0, eq)) != parameterName) continue;
    // A name without "=" gives an empty string, which callers can tell from an absent parameter.
    // The first match wins over later duplicates.
    return eq == std::string_view::npos ? std::string() : Decoded(pair.substr(eq + 1));
  }
  return std::nullopt;
}

AuthCredential GoogleAccount::TakeCredential() {
  EvenLogin* bridge = EvenLogin::Instance();
  if (!bridge) return GoogleAuthProvider::GetCredential("", "");
  // Made before the tokens are cleared, because the accessors return references to them.
  AuthCredential c = GoogleAuthProvider::GetCredential(bridge->IDTokenGoogle(), bridge->AccessTokenGoogle());
  bridge->ClearTokens();
  return c;
}

void GoogleAccount::Reset() {
  state_.clear();
  verifier_.clear();
  client_id.clear();
  redirect_uri.clear();
  dataLogin = nullptr;
}

}  // namespace game
