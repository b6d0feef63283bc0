/*
 * Draws a random text nonce, hashes it and sends the hash with an Apple login, then turns the
 * answer into a credential or a failure. Request ties the steps together. The class keeps no
 * state: the success callback holds its own copy of the raw nonce, so overlapping attempts cannot
 * mix theirs.
 */
#include "meta/account/AppleLogin.h"

#include <stdexcept>

#include "engine/crypto/Hash.h"
#include "engine/runtime/Log.h"

namespace game {

std::string AppleLogin::GenerateRandomString(int length, const ByteSource& source) {
  if (length <= 0) throw std::invalid_argument("Expected nonce to have positive length");
  std::string out;
  const auto wanted = static_cast<std::size_t>(length);
  while (out.size() < wanted) {
    Bytes drawn;
    for (std::size_t i = 0; i < kBytesPerDraw; ++i) drawn.push_back(source(1).at(0));
    // A byte of 10 adds "A" and one of 200 adds nothing. On average one byte in four counts, so 32
    // characters take about 128 bytes, or eight rounds.
    for (std::uint8_t b : drawn) {
      // A round can hold more usable bytes than are still wanted; the surplus is dropped so the
      // length is exact.
      if (out.size() == wanted) break;
      if (b < kCharset.size()) out += kCharset[b];
    }
  }
  return out;
}

std::string AppleLogin::GenerateSHA256NonceFromRawNonce(const std::string& rawNonce) {
  return ToHex(Hash::Sha256(AsBytes(rawNonce)));
}

void AppleLogin::Request(AppleSignInManager& manager, const std::string& providerId, OnCredential onCredential,
                         OnFailure onFailure, const ByteSource& source) {
  const std::string rawNonce = GenerateRandomString(kNonceLength, source);
  AppleAuthLoginArgs args{.Options = static_cast<int>(LoginOptions::IncludeFullName) |
                                     static_cast<int>(LoginOptions::IncludeEmail),
                          .Nonce = GenerateSHA256NonceFromRawNonce(rawNonce),
                          .State = {}};
  manager.LoginWithAppleId(
      args,
      [rawNonce, providerId, onCredential, onFailure](std::shared_ptr<ICredential> credential) {
        // The cast gives null both for a null credential and for one of another type, so one test
        // covers the two.
        auto apple = std::dynamic_pointer_cast<AppleIDCredential>(credential);
        if (!apple) {
          Log::Warning("Retrieving Apple Id Token failed");
          onFailure();
          return;
        }
        Log::Info("Sign-in with Apple successfully done.");
        onCredential(OAuthProvider::GetCredential(providerId, AsText(apple->IdentityToken), rawNonce,
                                                  AsText(apple->AuthorizationCode)));
      },
      [onFailure](const std::string& error) {
        Log::Warning("Sign in with Apple failed {}", error);
        onFailure();
      });
}

}  // namespace game
