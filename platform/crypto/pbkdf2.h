#pragma once
// PBKDF2 (RFC 2898 / 8018) with HMAC-SHA1.

#include <cstddef>

#include "platform/crypto/bytes.h"

namespace engine::crypto {

// Derives `length` bytes. One call for 32 bytes gives the same stream as asking for the first 16
// and then the next 16. iterations must be at least 1 (std::invalid_argument otherwise); the
// password and the salt may be empty.
Bytes Pbkdf2HmacSha1(ByteSpan password, ByteSpan salt, unsigned iterations, std::size_t length);

}  // namespace engine::crypto
