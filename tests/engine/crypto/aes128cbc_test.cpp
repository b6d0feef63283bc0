#include "engine/crypto/Aes128Cbc.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

Bytes FromHex(std::string_view hex) {
  Bytes out;
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
    out.push_back(static_cast<std::uint8_t>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
  }
  return out;
}

// Key and IV of NIST SP 800-38A F.2.1. The padded ciphertexts come from
// `openssl enc -aes-128-cbc -K <key> -iv <iv>`; the first block of the
// 16-byte case equals the NIST vector.
const Bytes kKey = FromHex("2b7e151628aed2a6abf7158809cf4f3c");
const Bytes kIv = FromHex("000102030405060708090a0b0c0d0e0f");

struct AesCase {
  std::string plainHex;
  std::string cipherHex;
};

const AesCase kCases[] = {
    {"", "c84af0b613435d5d9182801a9bd9320b"},
    {"616263", "f327e7290b9b923d29d949db2c9f75cc"},
    {"6bc1bee22e409f96e93d7e117393172a", "7649abac8119b246cee98e9b12e9197d8964e0b149c10b7b682e6e39aaeb731c"},
};

TEST(Aes128CbcTest, KnownVectorsBothWays) {
  for (const AesCase& c : kCases) {
    SCOPED_TRACE(c.plainHex);
    EXPECT_EQ(ToHex(Aes128Cbc::Encrypt(kKey, kIv, FromHex(c.plainHex))), c.cipherHex);
    EXPECT_EQ(ToHex(Aes128Cbc::Decrypt(kKey, kIv, FromHex(c.cipherHex))), c.plainHex);
  }
}

// Single blocks encrypted with `-nopad` whose last plain bytes are not a
// valid PKCS#7 padding: 00, 11 (more than a block) and 02 03 03.
TEST(Aes128CbcTest, DecryptRejectsBadPadding) {
  for (const char* hex : {"eb593b41c96ffe158076a92d64c0c365", "cf7827403708b0b521a0a8b5b1dc2ba7",
                          "10ce48b8c8bfcdebc724d85ef3a8732b"}) {
    SCOPED_TRACE(hex);
    EXPECT_THROW(Aes128Cbc::Decrypt(kKey, kIv, FromHex(hex)), CryptoError);
  }
}

TEST(Aes128CbcTest, DecryptRejectsBadLength) {
  Bytes good = FromHex(kCases[2].cipherHex);
  for (std::size_t size : {std::size_t{0}, std::size_t{15}, std::size_t{17}, std::size_t{31}}) {
    SCOPED_TRACE(size);
    Bytes cut(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(std::min(size, good.size())));
    cut.resize(size, 0);
    EXPECT_THROW(Aes128Cbc::Decrypt(kKey, kIv, cut), CryptoError);
  }
}

TEST(Aes128CbcTest, RejectsWrongKeyOrIvSize) {
  Bytes shortKey(15, 0);
  EXPECT_THROW(Aes128Cbc::Encrypt(shortKey, kIv, {}), CryptoError);
  EXPECT_THROW(Aes128Cbc::Decrypt(kKey, Bytes(17, 0), FromHex(kCases[0].cipherHex)), CryptoError);
}

}  // namespace
}  // namespace engine
