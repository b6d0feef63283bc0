#pragma once
// Sign in with Apple, as the platform offers it: a login request with a
// hashed nonce whose answer (a credential or an error) the manager hands to
// the request's callbacks from its per-frame Update, on the main thread.
// The desktop has no Apple sign-in: Create gives none, unless the settings
// name a stand-in (appleStandInUrl, for tests), which posts the request
// there and takes the credential it answers with.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/crypto/CryptoError.h"
#include "engine/net/HttpClient.h"
#include "engine/runtime/Task.h"

namespace engine {

class ServiceSettings;

// What a login answers with; an Apple-ID credential carries the tokens.
class ICredential {
 public:
  virtual ~ICredential() = default;
};

class AppleIDCredential : public ICredential {
 public:
  Bytes IdentityToken;      // UTF-8 text of a signed web token
  Bytes AuthorizationCode;  // UTF-8 text
};

enum class LoginOptions { None = 0, IncludeFullName = 1, IncludeEmail = 2 };

struct AppleAuthLoginArgs {
  int Options = 0;    // LoginOptions, or-ed
  std::string Nonce;  // the hashed nonce
  std::string State;  // empty: none
};

class AppleSignInManager {
 public:
  using OnCredential = std::function<void(std::shared_ptr<ICredential>)>;
  using OnError = std::function<void(const std::string& error)>;

  // None where the platform has no Apple sign-in (the desktop without a stand-in).
  static std::unique_ptr<AppleSignInManager> Create(const ServiceSettings& settings);
  explicit AppleSignInManager(std::string standInUrl, int timeoutMs);

  // Sends the request; the answer goes to one of its callbacks from Update.
  void LoginWithAppleId(const AppleAuthLoginArgs& args, OnCredential onSuccess, OnError onError);
  // Hands the answers that have arrived to their callbacks.
  void Update();

 private:
  struct Pending {
    Task<HttpResponse> answer;
    OnCredential onSuccess;
    OnError onError;
  };
  void Answer(const Pending& p);
  std::string url_;
  int timeoutMs_;
  std::vector<Pending> pending_;
};

}  // namespace engine
