/*
 * Encrypts and decrypts whole buffers through OpenSSL's EVP interface, with one routine for both
 * directions that reports failures as CryptoError.
 */
#include "engine/crypto/Aes128Cbc.h"

#include <openssl/evp.h>

#include <memory>

namespace engine {
namespace {

constexpr std::size_t kBlock = 16;

// Lets unique_ptr free the context on every way out, exceptions included.
struct CtxFree {
  void operator()(EVP_CIPHER_CTX* c) const { EVP_CIPHER_CTX_free(c); }
};

Bytes Run(bool encrypt, ByteView key, ByteView iv, ByteView in) {
  if (key.size() != kBlock || iv.size() != kBlock) throw CryptoError("AES-128 needs a 16-byte key and IV");
  std::unique_ptr<EVP_CIPHER_CTX, CtxFree> ctx(EVP_CIPHER_CTX_new());
  if (!ctx) throw CryptoError("cipher context allocation failed");
  if (EVP_CipherInit_ex(ctx.get(), EVP_aes_128_cbc(), nullptr, key.data(), iv.data(), encrypt ? 1 : 0) != 1) {
    throw CryptoError("cipher init failed");
  }
  // Padding adds 1 to 16 bytes, so one spare block is enough: 5 bytes encrypt to 16, and 16
  // encrypt to 32.
  Bytes out(in.size() + kBlock);
  int n = 0;
  int tail = 0;
  if (EVP_CipherUpdate(ctx.get(), out.data(), &n, in.data(), static_cast<int>(in.size())) != 1) {
    throw CryptoError("cipher update failed");
  }
  // Writes after the n bytes already out. When decrypting, it checks and strips the padding; a
  // wrong key usually fails here, but can pass by chance.
  if (EVP_CipherFinal_ex(ctx.get(), out.data() + n, &tail) != 1) {
    throw CryptoError(encrypt ? "cipher final failed" : "bad padding");
  }
  out.resize(static_cast<std::size_t>(n + tail));
  return out;
}

}  // namespace

Bytes Aes128Cbc::Encrypt(ByteView key, ByteView iv, ByteView plain) { return Run(true, key, iv, plain); }

Bytes Aes128Cbc::Decrypt(ByteView key, ByteView iv, ByteView cipher) {
  if (cipher.empty() || cipher.size() % kBlock != 0) {
    throw CryptoError("ciphertext length " + std::to_string(cipher.size()) + " is not a positive multiple of 16");
  }
  return Run(false, key, iv, cipher);
}

}  // namespace engine
