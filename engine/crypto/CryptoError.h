#pragma once
// The byte buffers of the crypto helpers and the one error they raise.
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

using Bytes = std::vector<std::uint8_t>;
using ByteView = std::span<const std::uint8_t>;

// Raised on malformed input (bad Base64, bad padding, invalid UTF-8) and on
// failures of the underlying library.
class CryptoError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

inline ByteView AsBytes(std::string_view text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

inline std::string AsText(ByteView bytes) {
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

// Lowercase hexadecimal, two digits per byte.
std::string ToHex(ByteView bytes);

}  // namespace engine
