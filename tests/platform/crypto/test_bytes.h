#pragma once
// Hex literals for the known-answer vectors below.

#include <string_view>

#include "platform/crypto/hex.h"

namespace crypto_test {

inline engine::crypto::Bytes Hex(std::string_view hex) {
  auto bytes = engine::crypto::HexDecode(hex);
  if (!bytes) throw std::invalid_argument("bad hex literal in test");
  return *bytes;
}

}  // namespace crypto_test
