#pragma once
// Base64 with the standard alphabet and "=" padding (RFC 4648, section 4).

#include <optional>
#include <string>
#include <string_view>

#include "platform/crypto/bytes.h"

namespace engine::crypto {

// One line, no line breaks, always padded to a multiple of four characters.
std::string Base64Encode(ByteSpan bytes);

// Strict: returns nullopt for any character outside the alphabet (whitespace and line breaks
// included), a length that is not a multiple of four, padding anywhere but at the very end or more
// than two pad characters, and non-zero bits left over in the last character. The empty text
// decodes to no bytes. Malformed text is an expected input (a damaged file), hence no exception.
std::optional<Bytes> Base64Decode(std::string_view text);

}  // namespace engine::crypto
