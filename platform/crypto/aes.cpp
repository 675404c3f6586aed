/*
 * Encrypts and decrypts whole messages with AES-128-CBC through OpenSSL's EVP calls. Both
 * directions check the sizes first, then run init, update and final on a fresh context and cut the
 * output to the bytes actually written. Padding stays at the EVP default, PKCS #7. The context
 * sits in a unique_ptr, so a throw frees it too, and no state passes from one call to the next.
 */
#include "platform/crypto/aes.h"

#include <openssl/evp.h>

#include <climits>
#include <memory>

namespace engine::crypto {
namespace {

struct CtxDeleter {
  void operator()(EVP_CIPHER_CTX* ctx) const { EVP_CIPHER_CTX_free(ctx); }
};
using CtxPtr = std::unique_ptr<EVP_CIPHER_CTX, CtxDeleter>;

// EVP reads the key and the vector through bare pointers without lengths, so a short buffer would
// be read past its end. Both must be checked before init.
void CheckSizes(const char* where, ByteSpan key, ByteSpan iv) {
  if (key.size() != kAes128KeySize) {
    throw std::invalid_argument(std::string("[Aes128Cbc] ") + where + " - the key must be 16 bytes");
  }
  if (iv.size() != kAesBlockSize) {
    throw std::invalid_argument(std::string("[Aes128Cbc] ") + where + " - the IV must be 16 bytes");
  }
}

CtxPtr NewContext(const char* where) {
  CtxPtr ctx(EVP_CIPHER_CTX_new());
  if (!ctx) throw CryptoError(std::string("[Aes128Cbc] ") + where + " - cannot make a cipher context");
  return ctx;
}

// EVP takes int lengths; a message this size is not something a save file holds.
int CheckedLength(const char* where, std::size_t size) {
  // One block is held back so that the padded length, and with it written + tail, still fits an
  // int.
  if (size > static_cast<std::size_t>(INT_MAX) - kAesBlockSize) {
    throw std::invalid_argument(std::string("[Aes128Cbc] ") + where + " - the message is too long");
  }
  return static_cast<int>(size);
}

}  // namespace

Bytes Aes128CbcEncrypt(ByteSpan key, ByteSpan iv, ByteSpan plaintext) {
  CheckSizes("Encrypt()", key, iv);
  const int inLength = CheckedLength("Encrypt()", plaintext.size());
  CtxPtr ctx = NewContext("Encrypt()");
  if (EVP_EncryptInit_ex(ctx.get(), EVP_aes_128_cbc(), nullptr, key.data(), iv.data()) != 1) {
    throw CryptoError("[Aes128Cbc] Encrypt() - cipher set-up failed");
  }
  // Padding adds at most one block. For 20 bytes of plaintext the buffer has 36: update writes 16,
  // final pads the other 4 into 16 more, and the resize below leaves 32.
  Bytes out(plaintext.size() + kAesBlockSize);
  int written = 0;
  // An empty plaintext still yields one block of padding; EVP wants a non-null input pointer.
  static const std::uint8_t kNothing = 0;
  const std::uint8_t* in = plaintext.empty() ? &kNothing : plaintext.data();
  if (EVP_EncryptUpdate(ctx.get(), out.data(), &written, in, inLength) != 1) {
    throw CryptoError("[Aes128Cbc] Encrypt() - encryption failed");
  }
  int tail = 0;
  if (EVP_EncryptFinal_ex(ctx.get(), out.data() + written, &tail) != 1) {
    throw CryptoError("[Aes128Cbc] Encrypt() - encryption failed");
  }
  out.resize(static_cast<std::size_t>(written + tail));
  return out;
}

Bytes Aes128CbcDecrypt(ByteSpan key, ByteSpan iv, ByteSpan ciphertext) {
  CheckSizes("Decrypt()", key, iv);
  if (ciphertext.empty() || ciphertext.size() % kAesBlockSize != 0) {
    throw CryptoError("[Aes128Cbc] Decrypt() - the ciphertext is not a whole number of blocks");
  }
  const int inLength = CheckedLength("Decrypt()", ciphertext.size());
  CtxPtr ctx = NewContext("Decrypt()");
  if (EVP_DecryptInit_ex(ctx.get(), EVP_aes_128_cbc(), nullptr, key.data(), iv.data()) != 1) {
    throw CryptoError("[Aes128Cbc] Decrypt() - cipher set-up failed");
  }
  // Update holds back the last block until final has checked its padding. For 32 bytes holding 20
  // of plaintext, update writes 16 and final 4; the extra block is room EVP asks for beyond the
  // input length.
  Bytes out(ciphertext.size() + kAesBlockSize);
  int written = 0;
  int tail = 0;
  const bool ok = EVP_DecryptUpdate(ctx.get(), out.data(), &written, ciphertext.data(), inLength) == 1 &&
                  EVP_DecryptFinal_ex(ctx.get(), out.data() + written, &tail) == 1;
  if (!ok) {
    // What was decrypted so far is plaintext of a message we reject: do not leave it lying around.
    SecureWipe(out);
    throw CryptoError("[Aes128Cbc] Decrypt() - bad padding (wrong key or damaged data)");
  }
  out.resize(static_cast<std::size_t>(written + tail));
  return out;
}

}  // namespace engine::crypto
