#pragma once
// AES-128 in CBC mode with PKCS #7 padding, in one pass over the whole message.

#include "platform/crypto/bytes.h"

namespace engine::crypto {

inline constexpr std::size_t kAesBlockSize = 16;
inline constexpr std::size_t kAes128KeySize = 16;

// key and iv must be 16 bytes each (std::invalid_argument otherwise). The result is always a whole
// number of blocks, one to sixteen bytes longer than the plaintext.
Bytes Aes128CbcEncrypt(ByteSpan key, ByteSpan iv, ByteSpan plaintext);

// Throws CryptoError when the ciphertext is empty, not a whole number of blocks, or its padding
// does not check out (which is also what a wrong key or vector usually gives). Never returns
// partly decrypted bytes.
Bytes Aes128CbcDecrypt(ByteSpan key, ByteSpan iv, ByteSpan ciphertext);

}  // namespace engine::crypto
