// RS256 checks against keys made here: a good signature, every kind of
// tampering, another key, and keys too weak to trust.
#include "engine/crypto/Rs256.h"

#include <gtest/gtest.h>

#include "engine/crypto/Base64.h"
#include "tests/support/TestRsaKey.h"

namespace engine {
namespace {

using test::TestRsaKey;

TEST(Rs256Test, AGoodSignatureChecksAndAnyChangeFails) {
  const TestRsaKey& key = TestRsaKey::Shared();
  const std::string message = "eyJhbGciOiJSUzI1NiJ9.eyJzdWIiOiIxIn0";
  Bytes signature = key.Sign(AsBytes(message));
  EXPECT_TRUE(Rs256::Verify(key.Modulus(), key.Exponent(), AsBytes(message), signature));

  // The last character goes from '0' to 'x', so the text keeps its length and only its digest
  // differs.
  std::string otherMessage = message;
  otherMessage.back() = 'x';
  EXPECT_FALSE(Rs256::Verify(key.Modulus(), key.Exponent(), AsBytes(otherMessage), signature));
  Bytes flipped = signature;
  // Flips one bit in the middle byte; the signature still has the right length, so a length check
  // alone would not catch it.
  flipped[flipped.size() / 2] ^= 1;
  EXPECT_FALSE(Rs256::Verify(key.Modulus(), key.Exponent(), AsBytes(message), flipped));
  // A signature of the wrong length, one byte short or empty, gives false; CryptoError is kept for
  // unusable keys, as the next test shows.
  Bytes cut(signature.begin(), signature.end() - 1);
  EXPECT_FALSE(Rs256::Verify(key.Modulus(), key.Exponent(), AsBytes(message), cut));
  EXPECT_FALSE(Rs256::Verify(key.Modulus(), key.Exponent(), AsBytes(message), Bytes{}));

  const TestRsaKey other(2048);
  EXPECT_FALSE(Rs256::Verify(other.Modulus(), other.Exponent(), AsBytes(message), signature));
}

TEST(Rs256Test, KeysThatCannotBeTrustedAreRefused) {
  // The weak key signs the message itself, so the throw comes from the key and not from a
  // signature that does not match.
  const TestRsaKey& weak = TestRsaKey::Shared(1024);
  const Bytes signature = weak.Sign(AsBytes("m"));
  EXPECT_THROW(Rs256::Verify(weak.Modulus(), weak.Exponent(), AsBytes("m"), signature), CryptoError);
  const TestRsaKey& key = TestRsaKey::Shared();
  Bytes even = key.Modulus();
  // Clearing the lowest bit makes the modulus even, which a product of two odd primes never is.
  even.back() &= 0xFE;
  EXPECT_THROW(Rs256::Verify(even, key.Exponent(), AsBytes("m"), signature), CryptoError);
  EXPECT_THROW(Rs256::Verify({}, key.Exponent(), AsBytes("m"), signature), CryptoError);
  EXPECT_THROW(Rs256::Verify(key.Modulus(), Bytes{0}, AsBytes("m"), signature), CryptoError);
}

}  // namespace
}  // namespace engine
