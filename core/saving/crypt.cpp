/*
 * Derives a key and a vector once per object, then turns text into Base64 ciphertext and back with
 * them. Decrypt reports bad input by its return value or by an exception, as the caller chooses.
 */
#include "core/saving/crypt.h"

#include <stdexcept>

#include "platform/crypto/aes.h"
#include "platform/crypto/base64.h"
#include "platform/crypto/pbkdf2.h"

namespace zindle {

namespace crypto = engine::crypto;

Crypt::Crypt(std::string_view password, crypto::ByteSpan salt, int keySize, unsigned iterations) {
  if (keySize != 128) throw std::invalid_argument("[Crypt] Crypt() - only a key size of 128 bits is supported");
  // One 32-byte derivation gives the same stream as asking for the key and then the vector.
  crypto::Bytes derived = crypto::Pbkdf2HmacSha1(crypto::AsBytes(password), salt, iterations,
                                                 _keyBytes.size() + _vectorBytes.size());
  // Of the 32 derived bytes, 0 to 15 become the key and 16 to 31 the vector; changing the split
  // would make existing files unreadable.
  std::copy(derived.begin(), derived.begin() + 16, _keyBytes.begin());
  std::copy(derived.begin() + 16, derived.end(), _vectorBytes.begin());
  crypto::SecureWipe(derived);
}

Crypt::~Crypt() {
  crypto::SecureWipe(std::span<std::uint8_t>(_keyBytes));
  crypto::SecureWipe(std::span<std::uint8_t>(_vectorBytes));
}

std::string Crypt::Encrypt(std::string_view value) const {
  return crypto::Base64Encode(crypto::Aes128CbcEncrypt(_keyBytes, _vectorBytes, crypto::AsBytes(value)));
}

bool Crypt::Decrypt(std::string_view encrypted, std::string& decrypted, bool catchError) const {
  // Emptied first, so the early exit for bad Base64 cannot leave the caller's previous text in
  // place.
  decrypted.clear();
  auto bytes = crypto::Base64Decode(encrypted);
  if (!bytes) {
    if (catchError) return false;
    throw crypto::CryptoError("[Crypt] Decrypt() - the text is not Base64");
  }
  try {
    crypto::Bytes plain = crypto::Aes128CbcDecrypt(_keyBytes, _vectorBytes, *bytes);
    decrypted.assign(reinterpret_cast<const char*>(plain.data()), plain.size());
    crypto::SecureWipe(plain);
  } catch (const crypto::CryptoError&) {
    // Only CryptoError is handled here; any other exception passes through even when catchError is
    // true.
    decrypted.clear();
    if (catchError) return false;
    throw;
  }
  return true;
}

}  // namespace zindle
