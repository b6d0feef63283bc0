#pragma once
// The authentication service: who is signed in on this device, and the id
// token that proves it to the hosted database. The session lives in the
// service's own file in the save directory (readable by this user only),
// apart from the device store that the game's wipes clear.
#include <memory>
#include <optional>
#include <string>

#include "engine/runtime/Task.h"

namespace engine {

struct AuthUser {
  std::string UserId;  // letters, digits, "-" and "_"
  bool IsAnonymous = true;
};

// An identity provider's proof of a sign-in (a provider's id token, access
// token, nonce...), exchanged by SignInWithCredentialAsync. Its texts are
// secrets: never logged, never a declared field.
struct AuthCredential {
  std::string provider;  // "google.com", or the service's provider id for Apple
  std::string idToken;
  std::string accessToken;  // for Apple: the authorisation code
  std::string rawNonce;
};

class GoogleAuthProvider {
 public:
  static constexpr const char* kProviderId = "google.com";
  static AuthCredential GetCredential(std::string idToken, std::string accessToken) {
    return {kProviderId, std::move(idToken), std::move(accessToken), {}};
  }
};

// A credential of another OAuth provider (Apple): its provider id, the id
// token, the raw nonce whose SHA-256 the token carries, and the
// authorisation code, passed where the service takes an access token.
class OAuthProvider {
 public:
  static AuthCredential GetCredential(std::string providerId, std::string idToken, std::string rawNonce,
                                      std::string authorizationCode) {
    return {std::move(providerId), std::move(idToken), std::move(authorizationCode), std::move(rawNonce)};
  }
};

class AuthService {
 public:
  virtual ~AuthService() = default;
  // Signs up a new anonymous user and keeps the session; ends with the user.
  virtual Task<AuthUser> SignInAnonymouslyAsync() = 0;
  // Signs in the provider's account: the same account gives the same user on
  // every device. Faulted when the service does not accept the credential.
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

  // A session set aside, so that a sign-in given up (an account link the
  // player turns back from) can put the earlier one back. Opaque: its tokens
  // never reach the game.
  class SavedSession {
   public:
    virtual ~SavedSession() = default;
  };
  // The current session, set aside; none when signed out.
  virtual std::shared_ptr<const SavedSession> SetAsideSession() const { return nullptr; }
  // Makes a set-aside session the current one again, replacing any.
  virtual void RestoreSession(const SavedSession&) {}
};

}  // namespace engine
