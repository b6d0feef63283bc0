#pragma once
// The embedded auth service's check of an identity provider's id token, as a
// hosted service makes it before it trusts the account: a signed web token
// whose header names RS256 and a key ("kid") of the provider's published key
// set, fetched over verified TLS (plain http to the loopback interface only);
// the signature under that key; the issuer; the audience (the game's client
// id); the expiry; and, for Apple, a "nonce" claim equal to the SHA-256 of
// the credential's raw nonce. Errors name the check, never the token.
#include <chrono>
#include <string>

namespace engine::cloud {

struct ProviderCheck {
  std::string keysUrl;
  std::string issuer;
  std::string audience;
  bool nonceClaim = false;  // the token must carry SHA-256(raw nonce) as "nonce"
  int timeoutMs = 10000;    // fetching the key set
};

struct IdTokenClaims {
  std::string subject;  // the provider's stable account id ("sub")
  std::string email;    // may be empty
};

// Throws std::runtime_error naming the first check that failed.
IdTokenClaims CheckIdToken(const std::string& idToken, const ProviderCheck& provider, const std::string& rawNonce,
                           std::chrono::system_clock::time_point now);

}  // namespace engine::cloud
