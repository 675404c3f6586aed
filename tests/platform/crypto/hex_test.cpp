/*
 * Checks strict conversion between hex text and bytes, then the stricter salt parser, which
 * reports bad text by throwing where the decoder returns an empty optional.
 */
#include "platform/crypto/hex.h"

#include <gtest/gtest.h>

#include <string>

using namespace engine::crypto;

namespace {

TEST(Hex, DecodesEitherCaseAndEncodesLowercase) {
  auto bytes = HexDecode("00ff10AbcD");
  ASSERT_TRUE(bytes.has_value());
  EXPECT_EQ(*bytes, (Bytes{0x00, 0xFF, 0x10, 0xAB, 0xCD}));
  EXPECT_EQ(HexEncode(*bytes), "00ff10abcd");
  // Empty text is a successful decode to zero bytes, not a missing result.
  EXPECT_EQ(HexDecode(""), Bytes{});
}

TEST(Hex, RejectsAnythingButPairsOfDigits) {
  for (const char* text : {"0", "abc", "0g", "g0", " 00", "00 ", "0x00", "+1", "-1", "0\n"}) {
    EXPECT_FALSE(HexDecode(text).has_value()) << '"' << text << '"';
  }
}

TEST(SaltSetting, ThirtyTwoDigitsGiveSixteenBytes) {
  const auto salt = SaltFromHex("000102030405060708090A0B0C0D0E0f");
  for (std::size_t i = 0; i < salt.size(); ++i) EXPECT_EQ(salt[i], i);
}

TEST(SaltSetting, OtherTextIsRejectedWithoutEchoingIt) {
  // These are 31, 33 and 32 characters long, so the last gets past a length check and must fail on
  // its 'z'.
  const std::string kTooShort = "0123456789abcdef0123456789abcde";
  const std::string kTooLong = kTooShort + "f0";
  const std::string kBadDigit = "0123456789abcdef0123456789abcdez";
  for (const std::string& text : {kTooShort, kTooLong, kBadDigit, std::string()}) {
    try {
      SaltFromHex(text);
      ADD_FAILURE() << "accepted " << text;
    } catch (const std::invalid_argument& e) {
      const std::string message = e.what();
      EXPECT_EQ(message.rfind("[Salt]", 0), 0u) << message;
      // Searching for an empty string matches at position 0, so the echo check needs some text.
      if (!text.empty()) {
        EXPECT_EQ(message.find(text.substr(0, 8)), std::string::npos) << message;
      }
    }
  }
}

}  // namespace
