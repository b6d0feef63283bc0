#pragma once
// An RSA key pair for tests that sign web tokens as an identity provider
// does (RS256); made once per process, since making one takes a while.
#include <string>

#include "engine/crypto/CryptoError.h"

namespace engine::test {

class TestRsaKey {
 public:
  // The process's key of that size (2048 bits unless asked otherwise).
  static const TestRsaKey& Shared(int bits = 2048);
  explicit TestRsaKey(int bits);
  ~TestRsaKey();
  TestRsaKey(const TestRsaKey&) = delete;
  TestRsaKey& operator=(const TestRsaKey&) = delete;

  Bytes Sign(ByteView message) const;  // RS256
  Bytes Modulus() const;
  Bytes Exponent() const;
  // The public key as one entry of a published key set: kty, kid, use, alg, n, e.
  std::string JwkJson(const std::string& kid) const;

 private:
  void* key_ = nullptr;  // EVP_PKEY
};

// A signed web token: base64url header and payload, signed with `key`
// (the header as given, so tests can lie in it).
std::string SignedToken(const TestRsaKey& key, const std::string& headerJson, const std::string& payloadJson);

}  // namespace engine::test
