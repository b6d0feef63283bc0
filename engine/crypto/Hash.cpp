#include "engine/crypto/Hash.h"

#include <openssl/evp.h>

namespace engine {
namespace {

template <std::size_t N>
std::array<std::uint8_t, N> Digest(const EVP_MD* md, ByteView data) {
  std::array<std::uint8_t, N> out{};
  unsigned int size = 0;
  if (EVP_Digest(data.data(), data.size(), out.data(), &size, md, nullptr) != 1 || size != N) {
    throw CryptoError("digest failed");
  }
  return out;
}

}  // namespace

std::string ToHex(ByteView bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string out;
  out.reserve(bytes.size() * 2);
  for (std::uint8_t b : bytes) {
    out += kDigits[b >> 4];
    out += kDigits[b & 0xF];
  }
  return out;
}

std::array<std::uint8_t, 16> Hash::Md5(ByteView data) { return Digest<16>(EVP_md5(), data); }

std::array<std::uint8_t, 32> Hash::Sha256(ByteView data) { return Digest<32>(EVP_sha256(), data); }

}  // namespace engine
