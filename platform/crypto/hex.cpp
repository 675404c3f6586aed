/*
 * Turns bytes into hex text and back, and reads a fixed-size salt with the same decoder. A bad
 * digit is -1 from the digit lookup, nullopt from the decoder and an exception from the salt
 * reader.
 */
#include "platform/crypto/hex.h"

#include <stdexcept>

namespace engine::crypto {
namespace {

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::string HexEncode(ByteSpan bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string out;
  out.reserve(bytes.size() * 2);
  for (std::uint8_t b : bytes) {
    out.push_back(kDigits[b >> 4]);
    out.push_back(kDigits[b & 0x0F]);
  }
  return out;
}

std::optional<Bytes> HexDecode(std::string_view text) {
  if (text.size() % 2 != 0) return std::nullopt;
  Bytes out;
  out.reserve(text.size() / 2);
  // The even length checked above keeps text[i + 1] in range.
  for (std::size_t i = 0; i < text.size(); i += 2) {
    const int hi = HexValue(text[i]);
    const int lo = HexValue(text[i + 1]);
    if (hi < 0 || lo < 0) return std::nullopt;
    // "a7" gives hi 10 and lo 7, so 0xA7.
    out.push_back(static_cast<std::uint8_t>((hi << 4) | lo));
  }
  return out;
}

std::array<std::uint8_t, 16> SaltFromHex(std::string_view text) {
  // Checked before decoding, because 32 digits give exactly the 16 bytes that the copy loop
  // indexes.
  if (text.size() != 32) throw std::invalid_argument("[Salt] SaltFromHex() - the salt setting must be 32 hex digits");
  auto bytes = HexDecode(text);
  if (!bytes) throw std::invalid_argument("[Salt] SaltFromHex() - the salt setting holds a non-hex character");
  std::array<std::uint8_t, 16> salt{};
  for (std::size_t i = 0; i < salt.size(); ++i) salt[i] = (*bytes)[i];
  SecureWipe(*bytes);
  return salt;
}

}  // namespace engine::crypto
