#pragma once
// Hexadecimal text of byte strings, for settings such as the built-in salt.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/crypto/bytes.h"

namespace engine::crypto {

// Lowercase, two digits per byte.
std::string HexEncode(ByteSpan bytes);

// Strict: an even number of hex digits (either case) and nothing else; nullopt otherwise.
std::optional<Bytes> HexDecode(std::string_view text);

// A 16-byte salt from its setting: exactly 32 hex digits. Throws std::invalid_argument otherwise;
// the message never repeats the setting's text.
std::array<std::uint8_t, 16> SaltFromHex(std::string_view text);

}  // namespace engine::crypto
