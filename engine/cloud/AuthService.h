#pragma once
// The authentication service: who is signed in on this device, and the id
// token that proves it to the hosted database. The session lives in the
// service's own file in the save directory (readable by this user only),
// apart from the device store that the game's wipes clear.
#include <optional>
#include <string>

#include "engine/runtime/Task.h"

namespace engine {

struct AuthUser {
  std::string UserId;  // letters, digits, "-" and "_"
  bool IsAnonymous = true;
};

// An identity provider's proof of a sign-in (a provider's id token, access
// token, nonce...), exchanged by SignInWithCredentialAsync.
struct AuthCredential {
  std::string provider;  // "google.com", "apple.com"
  std::string idToken;
  std::string accessToken;
  std::string rawNonce;
};

class AuthService {
 public:
  virtual ~AuthService() = default;
  // Signs up a new anonymous user and keeps the session; ends with the user.
  virtual Task<AuthUser> SignInAnonymouslyAsync() = 0;
  // Not offered yet: ends faulted.
  virtual Task<AuthUser> SignInWithCredentialAsync(const AuthCredential& credential) = 0;
  // The signed-in user, none when signed out.
  virtual std::optional<AuthUser> CurrentUser() const = 0;
  // The signed-in user's id token, refreshed when asked or when it has
  // expired; faulted when nobody is signed in or the refresh fails.
  virtual Task<std::string> GetIdTokenAsync(bool forceRefresh) = 0;
  // Forgets the session (the user stays in the service).
  virtual void SignOut() = 0;
  // Removes the signed-in user from the service and forgets the session.
  virtual Task<> DeleteUserAsync() = 0;
};

}  // namespace engine
