#include "engine/crypto/Rs256.h"

#include <openssl/bn.h>
#include <openssl/core_names.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/param_build.h>

#include <memory>

namespace engine {
namespace {

template <auto Free>
struct Deleter {
  template <typename T>
  void operator()(T* p) const { Free(p); }
};
using BigNum = std::unique_ptr<BIGNUM, Deleter<BN_free>>;
using ParamBuild = std::unique_ptr<OSSL_PARAM_BLD, Deleter<OSSL_PARAM_BLD_free>>;
using Params = std::unique_ptr<OSSL_PARAM, Deleter<OSSL_PARAM_free>>;
using KeyContext = std::unique_ptr<EVP_PKEY_CTX, Deleter<EVP_PKEY_CTX_free>>;
using Key = std::unique_ptr<EVP_PKEY, Deleter<EVP_PKEY_free>>;
using Digest = std::unique_ptr<EVP_MD_CTX, Deleter<EVP_MD_CTX_free>>;

BigNum Number(ByteView bytes) {
  BigNum n(BN_bin2bn(bytes.data(), static_cast<int>(bytes.size()), nullptr));
  if (!n) throw CryptoError("RS256: cannot read a key number");
  return n;
}

Key PublicKey(ByteView modulus, ByteView exponent) {
  BigNum n = Number(modulus), e = Number(exponent);
  if (BN_is_zero(e.get()) || !BN_is_odd(n.get())) throw CryptoError("RS256: the key is not an RSA public key");
  if (BN_num_bits(n.get()) < Rs256::kMinimumKeyBits)
    throw CryptoError("RS256: the key has " + std::to_string(BN_num_bits(n.get())) + " bits, fewer than 2048");
  ParamBuild build(OSSL_PARAM_BLD_new());
  if (!build || OSSL_PARAM_BLD_push_BN(build.get(), OSSL_PKEY_PARAM_RSA_N, n.get()) != 1 ||
      OSSL_PARAM_BLD_push_BN(build.get(), OSSL_PKEY_PARAM_RSA_E, e.get()) != 1)
    throw CryptoError("RS256: cannot build the key");
  Params params(OSSL_PARAM_BLD_to_param(build.get()));
  KeyContext ctx(EVP_PKEY_CTX_new_from_name(nullptr, "RSA", nullptr));
  EVP_PKEY* raw = nullptr;
  if (!params || !ctx || EVP_PKEY_fromdata_init(ctx.get()) != 1 ||
      EVP_PKEY_fromdata(ctx.get(), &raw, EVP_PKEY_PUBLIC_KEY, params.get()) != 1)
    throw CryptoError("RS256: cannot build the key");
  return Key(raw);
}

}  // namespace

bool Rs256::Verify(ByteView modulus, ByteView exponent, ByteView message, ByteView signature) {
  Key key = PublicKey(modulus, exponent);
  Digest md(EVP_MD_CTX_new());
  if (!md || EVP_DigestVerifyInit(md.get(), nullptr, EVP_sha256(), nullptr, key.get()) != 1)
    throw CryptoError("RS256: cannot start the check");
  // PKCS#1 v1.5 is the default padding of an RSA key.
  const bool good =
      EVP_DigestVerify(md.get(), signature.data(), signature.size(), message.data(), message.size()) == 1;
  ERR_clear_error();  // a refused signature leaves its reason queued
  return good;
}

}  // namespace engine
