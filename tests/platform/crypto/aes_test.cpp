#include "platform/crypto/aes.h"

#include <gtest/gtest.h>

#include "platform/crypto/hex.h"
#include "test_bytes.h"

using namespace engine::crypto;
using crypto_test::Hex;

namespace {

// NIST SP 800-38A, F.2.1 / F.2.2 (CBC-AES128).
const Bytes kKey = Hex("2b7e151628aed2a6abf7158809cf4f3c");
const Bytes kIv = Hex("000102030405060708090a0b0c0d0e0f");
const Bytes kPlain = Hex(
    "6bc1bee22e409f96e93d7e117393172a"
    "ae2d8a571e03ac9c9eb76fac45af8e51"
    "30c81c46a35ce411e5fbc1191a0a52ef"
    "f69f2445df4f9b17ad2b417be66c3710");
const Bytes kCipher = Hex(
    "7649abac8119b246cee98e9b12e9197d"
    "5086cb9b507219ee95db113a917678b2"
    "73bed6b8e3c1743b7116e69e22229516"
    "3ff1caa1681fac09120eca307586e1a7");
// The block PKCS #7 appends to a 64-byte message (sixteen 0x10 bytes) under the same key, chained
// on the last block above.
const Bytes kPadBlock = Hex("8cb82807230e1321d3fae00d18cc2012");

Bytes Concat(Bytes a, const Bytes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

TEST(Aes128CbcKnownAnswer, EncryptsTheNistBlocksThenOnePaddingBlock) {
  EXPECT_EQ(HexEncode(Aes128CbcEncrypt(kKey, kIv, kPlain)), HexEncode(Concat(kCipher, kPadBlock)));
}

TEST(Aes128CbcKnownAnswer, DecryptsTheNistCiphertextWithItsPaddingBlock) {
  EXPECT_EQ(HexEncode(Aes128CbcDecrypt(kKey, kIv, Concat(kCipher, kPadBlock))), HexEncode(kPlain));
}

TEST(Aes128CbcKnownAnswer, SameInputGivesSameOutput) {
  // The file format relies on a fixed key and vector: saving the same text twice gives one file.
  EXPECT_EQ(Aes128CbcEncrypt(kKey, kIv, kPlain), Aes128CbcEncrypt(kKey, kIv, kPlain));
}

TEST(Aes128CbcPadding, RoundTripsAtEveryBlockBoundary) {
  for (std::size_t n : {0u, 1u, 15u, 16u, 17u, 31u, 32u, 33u, 48u, 1000u}) {
    SCOPED_TRACE(n);
    Bytes plain(n);
    for (std::size_t i = 0; i < n; ++i) plain[i] = static_cast<std::uint8_t>(i * 7 + 3);
    const Bytes cipher = Aes128CbcEncrypt(kKey, kIv, plain);
    // A whole block of padding is added when the text already ends on a boundary.
    EXPECT_EQ(cipher.size(), (n / 16 + 1) * 16);
    EXPECT_EQ(Aes128CbcDecrypt(kKey, kIv, cipher), plain);
  }
}

TEST(Aes128CbcDecryptFailures, RejectsLengthsThatAreNotWholeBlocks) {
  const Bytes good = Concat(kCipher, kPadBlock);
  for (std::size_t n : {0u, 1u, 15u, 17u, 79u}) {
    SCOPED_TRACE(n);
    const Bytes cut(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(n));
    EXPECT_THROW(Aes128CbcDecrypt(kKey, kIv, cut), CryptoError);
  }
}

TEST(Aes128CbcDecryptFailures, RejectsBadPadding) {
  // Without its padding block the NIST message ends in ...37 10, which is not valid PKCS #7.
  EXPECT_THROW(Aes128CbcDecrypt(kKey, kIv, kCipher), CryptoError);

  // Changing the second-to-last block flips the same bits of the last plaintext block, so these
  // edits set the final padding byte to 0x00 and to 0x20 — both invalid, whatever the key.
  const Bytes plain(16, 'A');
  Bytes cipher = Aes128CbcEncrypt(kKey, kIv, plain);
  ASSERT_EQ(cipher.size(), 32u);
  for (std::uint8_t mask : {std::uint8_t{0x10}, std::uint8_t{0x30}}) {
    SCOPED_TRACE(static_cast<int>(mask));
    Bytes bad = cipher;
    bad[15] ^= mask;
    EXPECT_THROW(Aes128CbcDecrypt(kKey, kIv, bad), CryptoError);
  }
}

TEST(Aes128CbcDecryptFailures, AnotherKeyDoesNotYieldText) {
  // What a file from another device looks like: decryption fails instead of returning noise.
  const Bytes other = Hex("000102030405060708090a0b0c0d0e0f");
  const Bytes cipher = Aes128CbcEncrypt(kKey, kIv, Bytes{'{', '}'});
  EXPECT_THROW(Aes128CbcDecrypt(other, kIv, cipher), CryptoError);
}

TEST(Aes128CbcArguments, KeyAndVectorMustBeSixteenBytes) {
  const Bytes short15(15), long17(17);
  EXPECT_THROW(Aes128CbcEncrypt(short15, kIv, kPlain), std::invalid_argument);
  EXPECT_THROW(Aes128CbcEncrypt(kKey, long17, kPlain), std::invalid_argument);
  EXPECT_THROW(Aes128CbcDecrypt(long17, kIv, kCipher), std::invalid_argument);
  EXPECT_THROW(Aes128CbcDecrypt(kKey, short15, kCipher), std::invalid_argument);
}

}  // namespace
