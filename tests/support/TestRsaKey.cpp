/*
 * Makes RSA keys with OpenSSL and signs with them. SignedToken encodes header and payload, has
 * Sign cover the joined text and appends the result, while JwkJson gives out the modulus and
 * exponent that check it. Failing to make a key, read its numbers or sign throws CryptoError.
 */
#include "tests/support/TestRsaKey.h"

#include <openssl/bn.h>
#include <openssl/core_names.h>
#include <openssl/evp.h>
#include <openssl/rsa.h>

#include <map>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>

#include "engine/crypto/Base64.h"

namespace engine::test {
namespace {

EVP_PKEY* Pkey(void* k) { return static_cast<EVP_PKEY*>(k); }

// Big-endian bytes without leading zeros: an exponent of 65537 gives 01 00 01. OpenSSL allocates
// the number because n goes in null, so it must be freed here.
Bytes Number(void* key, const char* name) {
  BIGNUM* n = nullptr;
  if (EVP_PKEY_get_bn_param(Pkey(key), name, &n) != 1) throw CryptoError("test key: no key number");
  Bytes out(static_cast<std::size_t>(BN_num_bytes(n)));
  BN_bn2bin(n, out.data());
  BN_free(n);
  return out;
}

}  // namespace

const TestRsaKey& TestRsaKey::Shared(int bits) {
  static std::mutex mutex;
  static std::map<int, std::unique_ptr<TestRsaKey>> keys;
  std::lock_guard lock(mutex);
  // The lock is held while a key is made, so threads asking for one size share one key. If making
  // throws, the slot stays null and the next call tries again.
  auto& k = keys[bits];
  if (!k) k = std::make_unique<TestRsaKey>(bits);
  return *k;
}

TestRsaKey::TestRsaKey(int bits) {
  key_ = EVP_RSA_gen(static_cast<unsigned int>(bits));
  if (!key_) throw CryptoError("test key: cannot make an RSA key");
}

TestRsaKey::~TestRsaKey() { EVP_PKEY_free(Pkey(key_)); }

Bytes TestRsaKey::Sign(ByteView message) const {
  EVP_MD_CTX* md = EVP_MD_CTX_new();
  std::size_t size = 0;
  Bytes out;
  bool ok = md && EVP_DigestSignInit(md, nullptr, EVP_sha256(), nullptr, Pkey(key_)) == 1 &&
            EVP_DigestSign(md, nullptr, &size, message.data(), message.size()) == 1;
  // The call with a null buffer gave only the largest possible size; the second sets the real one,
  // hence the second resize.
  if (ok) {
    out.resize(size);
    ok = EVP_DigestSign(md, out.data(), &size, message.data(), message.size()) == 1;
    out.resize(size);
  }
  EVP_MD_CTX_free(md);
  if (!ok) throw CryptoError("test key: cannot sign");
  return out;
}

Bytes TestRsaKey::Modulus() const { return Number(key_, OSSL_PKEY_PARAM_RSA_N); }
Bytes TestRsaKey::Exponent() const { return Number(key_, OSSL_PKEY_PARAM_RSA_E); }

std::string TestRsaKey::JwkJson(const std::string& kid) const {
  return nlohmann::json{{"kty", "RSA"}, {"kid", kid}, {"use", "sig"}, {"alg", "RS256"},
                        {"n", Base64Url::Encode(Modulus())}, {"e", Base64Url::Encode(Exponent())}}
      .dump();
}

std::string SignedToken(const TestRsaKey& key, const std::string& headerJson, const std::string& payloadJson) {
  const std::string signedPart = Base64Url::Encode(AsBytes(headerJson)) + "." + Base64Url::Encode(AsBytes(payloadJson));
  return signedPart + "." + Base64Url::Encode(key.Sign(AsBytes(signedPart)));
}

}  // namespace engine::test
