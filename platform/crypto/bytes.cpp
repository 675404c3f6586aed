/*
 * Wipes a byte buffer through OpenSSL's cleansing call, skipping empty ones.
 */
#include "platform/crypto/bytes.h"

#include <openssl/crypto.h>

namespace engine::crypto {

void SecureWipe(std::span<std::uint8_t> bytes) {
  if (!bytes.empty()) OPENSSL_cleanse(bytes.data(), bytes.size());
}

}  // namespace engine::crypto
