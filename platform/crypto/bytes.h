#pragma once
// Byte buffers shared by the cipher helpers, and the error every failed cryptographic step raises.

#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace engine::crypto {

using Bytes = std::vector<std::uint8_t>;
using ByteSpan = std::span<const std::uint8_t>;

// A cipher or key-derivation step failed (bad ciphertext length, bad padding, library failure).
// Wrong argument sizes are std::invalid_argument instead: those are the caller's fault, not the data's.
class CryptoError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The bytes of a text as they stand (no transcoding).
inline ByteSpan AsBytes(std::string_view text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}
inline std::string ToString(ByteSpan bytes) {
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

// Overwrites key material in a way the optimiser may not drop. Call it on keys and derived bytes
// once they are no longer needed.
void SecureWipe(std::span<std::uint8_t> bytes);
inline void SecureWipe(Bytes& bytes) { SecureWipe(std::span<std::uint8_t>(bytes)); }

}  // namespace engine::crypto
