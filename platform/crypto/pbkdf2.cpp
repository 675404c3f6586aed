/*
 * Derives key bytes from a password and a salt with OpenSSL's PBKDF2 over HMAC-SHA1, after
 * checking that the arguments fit the int parameters of that call.
 */
#include "platform/crypto/pbkdf2.h"

#include <openssl/evp.h>

#include <climits>

namespace engine::crypto {

Bytes Pbkdf2HmacSha1(ByteSpan password, ByteSpan salt, unsigned iterations, std::size_t length) {
  if (iterations == 0) throw std::invalid_argument("[Pbkdf2] Pbkdf2HmacSha1() - iterations must be at least 1");
  // Without these limits the casts to int below could turn a large value negative.
  if (iterations > static_cast<unsigned>(INT_MAX) || password.size() > static_cast<std::size_t>(INT_MAX) ||
      salt.size() > static_cast<std::size_t>(INT_MAX) || length > static_cast<std::size_t>(INT_MAX)) {
    throw std::invalid_argument("[Pbkdf2] Pbkdf2HmacSha1() - argument too large");
  }
  Bytes out(length);
  // A zero length returns empty without calling OpenSSL, but only after the checks above, so zero
  // iterations still throws.
  if (length == 0) return out;
  // OpenSSL wants real pointers even for empty inputs.
  static const std::uint8_t kNothing = 0;
  const char* pass = reinterpret_cast<const char*>(password.empty() ? &kNothing : password.data());
  const unsigned char* saltBytes = salt.empty() ? &kNothing : salt.data();
  if (PKCS5_PBKDF2_HMAC(pass, static_cast<int>(password.size()), saltBytes, static_cast<int>(salt.size()),
                        static_cast<int>(iterations), EVP_sha1(), static_cast<int>(length), out.data()) != 1) {
    // The buffer may already hold part of the key when the call fails.
    SecureWipe(out);
    throw CryptoError("[Pbkdf2] Pbkdf2HmacSha1() - key derivation failed");
  }
  return out;
}

}  // namespace engine::crypto
