/*
 * Checks how two strings are woven into one password and how text is encrypted under it.
 * AddStrings alternates between its inputs by UTF-16 unit, and Crypt takes the result together
 * with a 16-byte salt. A separate decryption helper confirms the ciphertext. The last argument of
 * Decrypt chooses how bad input is reported: false with an emptied result, or a CryptoError.
 */
#include "core/saving/crypt.h"

#include <gtest/gtest.h>

#include <string>

#include "core/saving/data_storage_utils.h"
#include "platform/crypto/hex.h"
#include "saving_test_support.h"

namespace {

using zindle::Crypt;
using zindle::DataStorageUtils;

struct InterleaveCase {
  const char* s1;
  const char* s2;
  const char* expected;
};

class AddStringsInterleaves : public ::testing::TestWithParam<InterleaveCase> {};

TEST_P(AddStringsInterleaves, OneCharacterOfEachInTurnThenTheRest) {
  const auto& c = GetParam();
  const std::string out = DataStorageUtils::AddStrings(std::string(c.s1), std::string(c.s2));
  EXPECT_EQ(out, c.expected);
  EXPECT_EQ(out.size(), std::string(c.s1).size() + std::string(c.s2).size());
}

INSTANTIATE_TEST_SUITE_P(Cases, AddStringsInterleaves,
                         ::testing::Values(InterleaveCase{"abc", "XYZ", "aXbYcZ"},
                                           InterleaveCase{"abcdef", "XY", "aXbYcdef"},
                                           InterleaveCase{"ab", "WXYZ", "aWbXYZ"}, InterleaveCase{"", "word", "word"},
                                           InterleaveCase{"device", "", "device"}, InterleaveCase{"", "", ""}));

TEST(AddStrings, TheIdentifierHoldsTheEvenPositionsUpToTheShorterLength) {
  const std::string id = "0123456789abcdef0123456789abcdef";
  const std::string word = "kwrds";
  const std::string out = DataStorageUtils::AddStrings(id, word);
  ASSERT_EQ(out.size(), id.size() + word.size());
  // With 32 and 5 characters, id[0] to id[4] land on positions 0, 2, 4, 6 and 8 and the word on 1,
  // 3, 5, 7 and 9. The other 27 characters of id follow from position 10.
  for (std::size_t i = 0; i < word.size(); ++i) {
    EXPECT_EQ(out[2 * i], id[i]);
    EXPECT_EQ(out[2 * i + 1], word[i]);
  }
}

// Interleaving by bytes would put the x between C3 and A9 and break the character apart.
TEST(AddStrings, CountsUtf16CodeUnitsNotBytes) {
  // "é" is one UTF-16 unit but two UTF-8 bytes; it must stay whole.
  EXPECT_EQ(DataStorageUtils::AddStrings(std::string("\xC3\xA9" "a"), std::string("xy")), "\xC3\xA9xay");
  EXPECT_EQ(DataStorageUtils::AddStrings(std::u16string(u"ab"), std::u16string(u"\u00e9")), u"a\u00e9b");
}

constexpr unsigned char kSalt[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};

std::string SaltHex() { return engine::crypto::HexEncode(engine::crypto::ByteSpan(kSalt, 16)); }

TEST(Crypt, EncryptsAsOpenSslDoesWithTheKeyAndVectorDerivedFromThePassword) {
  const std::string password = DataStorageUtils::AddStrings(std::string("device-one"), std::string("word"));
  Crypt crypt(password, engine::crypto::ByteSpan(kSalt, 16), 128, 2);
  const std::string text = "{\"lvl\":12,\"name\":\"J\xC3\xBCrgen\"}";
  const std::string encrypted = crypt.Encrypt(text);
  // The helper gets the two password parts and the salt, not the finished password, so this also
  // checks how the parts are combined.
  EXPECT_EQ(saving_test::DecryptIndependently(encrypted, "device-one", "word", SaltHex()), text);

  std::string back;
  ASSERT_TRUE(crypt.Decrypt(encrypted, back, true));
  EXPECT_EQ(back, text);
  // Fixed key and vector: the same text gives the same ciphertext.
  EXPECT_EQ(crypt.Encrypt(text), encrypted);
}

TEST(Crypt, ABadTextGivesFalseAndAnEmptyResultOrAnErrorWhenAskedTo) {
  Crypt crypt("password", engine::crypto::ByteSpan(kSalt, 16), 128, 2);
  Crypt other("another password", engine::crypto::ByteSpan(kSalt, 16), 128, 2);
  const std::string good = crypt.Encrypt("{\"a\":1}");
  const std::string cases[] = {
      "not base64!",                      // characters outside the alphabet
      good.substr(0, good.size() - 4),    // truncated by a block
      good.substr(0, good.size() - 1),    // not a multiple of four
      good + "\n",                        // a line break
      other.Encrypt("{\"a\":1}"),         // another key
      "{\"a\":1}",                        // plain text
  };
  for (const std::string& bad : cases) {
    SCOPED_TRACE(bad);
    // Starting with text in out lets the test tell a result that was cleared from one that was
    // never touched.
    std::string out = "left over";
    EXPECT_FALSE(crypt.Decrypt(bad, out, true));
    EXPECT_EQ(out, "");
    EXPECT_THROW(crypt.Decrypt(bad, out, false), engine::crypto::CryptoError);
  }
}

TEST(Crypt, OnlyAes128IsSupported) {
  // The constructor itself rejects the key size, so the error comes before any text is processed.
  EXPECT_THROW(Crypt("p", engine::crypto::ByteSpan(kSalt, 16), 256, 2), std::invalid_argument);
}

}  // namespace
