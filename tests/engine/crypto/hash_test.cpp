#include "engine/crypto/Hash.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

struct DigestCase {
  std::string input;
  std::string md5;
  std::string sha256;
};

// RFC 1321 appendix A.5 and FIPS 180-2 appendix B; the text with a NUL byte
// from `printf 'a\0b' | openssl md5` (and sha256).
const DigestCase kDigests[] = {
    {"", "d41d8cd98f00b204e9800998ecf8427e", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
    {"abc", "900150983cd24fb0d6963f7d28e17f72", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
    {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq", "8215ef0796a20bcaaae116d3876c664a",
     "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
    {std::string("a\0b", 3), "70350f6027bce3713f6b76473084309b",
     "59b271ae1bbcb1d31d41929817f4b16fb439eb4f31520b5ad1d5ce98920a7138"},
};

TEST(HashTest, KnownDigests) {
  for (const DigestCase& c : kDigests) {
    SCOPED_TRACE(c.input);
    EXPECT_EQ(ToHex(Hash::Md5(AsBytes(c.input))), c.md5);
    EXPECT_EQ(ToHex(Hash::Sha256(AsBytes(c.input))), c.sha256);
  }
}

}  // namespace
}  // namespace engine
