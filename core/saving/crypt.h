#pragma once
// The cipher of a locked save file: AES-128-CBC with PKCS #7 padding, key and initialisation
// vector derived once with PBKDF2-HMAC-SHA1 from a password and a salt, the ciphertext kept as one
// line of Base64.
//
// This is the file format the game's saves already use, and it is kept exactly so those files
// keep opening: every message starts from the same vector, the iteration count is tiny and there
// is no integrity check. It hides a save from casual reading and ties it to a device; it does not
// protect it from anyone who has the game and the device.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/crypto/bytes.h"

namespace zindle {

class Crypt {
 public:
  // keySize is in bits; only 128 (AES-128) is supported (std::invalid_argument otherwise). The
  // key is the first 16 derived bytes, the vector the next 16. The password is not kept.
  Crypt(std::string_view password, engine::crypto::ByteSpan salt, int keySize, unsigned iterations);
  ~Crypt();
  Crypt(const Crypt&) = delete;
  Crypt& operator=(const Crypt&) = delete;

  // The Base64 text of the ciphertext of the text's bytes.
  std::string Encrypt(std::string_view value) const;

  // Decodes and decrypts. On text that is not strict Base64, `decrypted` is emptied; on
  // ciphertext that does not decrypt (wrong key, bad padding, truncated), likewise. Both return
  // false when catchError, else throw engine::crypto::CryptoError. True on success.
  bool Decrypt(std::string_view encrypted, std::string& decrypted, bool catchError) const;

 private:
  std::array<std::uint8_t, 16> _keyBytes{};
  std::array<std::uint8_t, 16> _vectorBytes{};
};

}  // namespace zindle
