/*
 * Keeps users and their provider accounts in the cloud file and hands out sessions made of random
 * tokens. The refresh token stored with the user ties a session to its row; the id token is made
 * anew by each sign-in or refresh and is not stored. Provider sign-in checks the token first, then
 * finds or creates the user in one write. The methods that touch the file hold fileMutex_ while
 * they do.
 */
#include "engine/cloud/EmbeddedAuth.h"

#include <stdexcept>

#include "engine/cloud/ServiceSettings.h"
#include "engine/crypto/SecureRandom.h"
#include "engine/runtime/Application.h"

namespace engine::cloud {
namespace {

constexpr std::size_t kUserIdLength = 28;

std::string NewUserId() {
  static const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  std::string id;
  // The remainder keeps the index inside the 62 characters: byte 200 gives 200 % 62 = 14, the
  // letter O.
  for (auto b : SecureRandom::GetBytes(kUserIdLength)) id += alphabet[static_cast<unsigned char>(b) % 62];
  return id;
}

}  // namespace

ProviderChecks ProviderChecks::From(const ServiceSettings& s) {
  // The values follow ProviderCheck's field order. The boolean is nonceClaim, so only the Apple
  // check compares the nonce.
  return {.appleProviderId = s.appleProviderId,
          .google = {s.googleKeysUrl, s.googleIssuer, s.googleClientId, false, s.requestTimeoutMs},
          .apple = {s.appleKeysUrl, s.appleIssuer, s.appleClientId, true, s.requestTimeoutMs}};
}

EmbeddedAuth::EmbeddedAuth(std::string cloudDirectory, std::string sessionDirectory, int busyTimeoutMs,
                           ProviderChecks providers)
    : SessionAuth(std::move(sessionDirectory)),
      cloudDir_(std::move(cloudDirectory)),
      providers_(std::move(providers)),
      busyTimeoutMs_(busyTimeoutMs) {}

// Stops the queue while file_, the mutex and this class's overrides still exist; by the time the
// base destructor runs they are gone.
EmbeddedAuth::~EmbeddedAuth() { StopQueue(); }

CloudFile& EmbeddedAuth::File() {
  // Call with fileMutex_ held, since two threads could otherwise both find file_ empty.
  if (!file_) file_ = std::make_unique<CloudFile>(cloudDir_, busyTimeoutMs_);
  return *file_;
}

AuthSession EmbeddedAuth::SignUpAnonymous() {
  std::lock_guard lock(fileMutex_);
  AuthSession s{.userId = NewUserId(), .idToken = SecureRandom::NewGuid(), .refreshToken = SecureRandom::NewGuid(),
                .anonymous = true};
  File().Write([&] { File().Run("INSERT INTO users (id, token, anonymous) VALUES (?1, ?2, 1)", {s.userId, s.refreshToken}); });
  return s;
}

AuthSession EmbeddedAuth::SignInWithProvider(const AuthCredential& credential) {
  const ProviderCheck* check = nullptr;
  if (credential.provider == GoogleAuthProvider::kProviderId) check = &providers_.google;
  else if (!providers_.appleProviderId.empty() && credential.provider == providers_.appleProviderId) check = &providers_.apple;
  if (!check) throw std::runtime_error("sign-in with '" + credential.provider + "' is not offered");
  // Checked before the file is touched: a refused token maps nothing.
  IdTokenClaims claims = CheckIdToken(credential.idToken, *check, credential.rawNonce, Application::UtcNow());
  // Locked only now, because the check above may wait on the network and would hold up Refresh
  // meanwhile.
  std::lock_guard lock(fileMutex_);
  AuthSession s;
  s.idToken = SecureRandom::NewGuid();
  s.anonymous = false;
  s.userId = UserOf(credential.provider, claims.subject, s.refreshToken);
  return s;
}

// The user of that account, made on its first sign-in; its refresh token too.
std::string EmbeddedAuth::UserOf(const std::string& provider, const std::string& subject, std::string& refreshToken) {
  std::string id;
  File().Write([&] {
    File().Run("SELECT u.id, u.token FROM accounts a JOIN users u ON u.id = a.id WHERE a.provider = ?1 AND a.subject = ?2",
               {provider, subject}, [&](const std::vector<std::string>& row) {
                 id = row[0];
                 refreshToken = row[1];
               });
    // This leaves only the lambda; UserOf still returns the id found, and refreshToken is already
    // filled.
    if (!id.empty()) return;
    id = NewUserId();
    refreshToken = SecureRandom::NewGuid();
    File().Run("INSERT INTO users (id, token, anonymous) VALUES (?1, ?2, 0)", {id, refreshToken});
    // An account row whose user is gone joins to nothing above and counts as new; REPLACE lets the
    // new mapping take its place.
    File().Run("INSERT OR REPLACE INTO accounts (provider, subject, id) VALUES (?1, ?2, ?3)", {provider, subject, id});
  });
  return id;
}

AuthSession EmbeddedAuth::Refresh(const AuthSession& current) {
  std::lock_guard lock(fileMutex_);
  bool known = false;
  File().Run("SELECT id FROM users WHERE id = ?1 AND token = ?2", {current.userId, current.refreshToken},
             [&](const std::vector<std::string>&) { known = true; });
  if (!known) throw std::runtime_error("the session's user is no longer known");
  // The user and refresh token carry over, so the stored row needs no update.
  AuthSession fresh = current;
  fresh.idToken = SecureRandom::NewGuid();
  return fresh;
}

void EmbeddedAuth::DeleteUser(const AuthSession& current) {
  std::lock_guard lock(fileMutex_);
  File().Write([&] {
    // Both deletes share one write. With the mapping gone, the same provider account gets a new
    // user id at its next sign-in.
    File().Run("DELETE FROM accounts WHERE id = ?1", {current.userId});
    File().Run("DELETE FROM users WHERE id = ?1", {current.userId});
  });
}

}  // namespace engine::cloud
