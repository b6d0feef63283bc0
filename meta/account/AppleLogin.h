#pragma once
// The Apple sign-in request: a fresh random nonce per attempt, its SHA-256
// sent with the request, the raw nonce kept with the attempt's own callbacks
// and sent with the credential, so the service can match the token to this
// attempt. The flows (sign-in and link) decide what comes before and after.
#include <functional>

#include "engine/cloud/AppleSignInManager.h"
#include "engine/cloud/AuthService.h"
#include "engine/crypto/SecureRandom.h"

namespace game {
using namespace engine;

class AppleLogin {
 public:
  // 64 characters: the digits, the capital letters without "W", the small letters, "-", "." and "_".
  static constexpr std::string_view kCharset = "0123456789ABCDEFGHIJKLMNOPQRSTUVXYZabcdefghijklmnopqrstuvwxyz-._";
  static constexpr int kNonceLength = 32;
  static constexpr std::size_t kBytesPerDraw = 16;
  using ByteSource = std::function<Bytes(std::size_t)>;

  // `length` characters of the set from the strong random source: bytes
  // below 64 pick a character, the others are skipped. Throws
  // std::invalid_argument("Expected nonce to have positive length") for 0 or less.
  static std::string GenerateRandomString(int length, const ByteSource& source = SecureRandom::GetBytes);
  // SHA-256 of the nonce's UTF-8 bytes, as 64 lowercase hexadecimal digits.
  static std::string GenerateSHA256NonceFromRawNonce(const std::string& rawNonce);

  using OnCredential = std::function<void(AuthCredential)>;
  using OnFailure = std::function<void()>;
  // Sends a login (full name and e-mail, the hashed nonce, no state); an
  // Apple-ID answer becomes the OAuth credential (the service's provider id
  // for Apple, the id token, this attempt's raw nonce, the authorisation
  // code); an error or another kind of credential is logged and takes the
  // failure road.
  static void Request(AppleSignInManager& manager, const std::string& providerId, OnCredential onCredential,
                      OnFailure onFailure, const ByteSource& source = SecureRandom::GetBytes);
};

}  // namespace game
