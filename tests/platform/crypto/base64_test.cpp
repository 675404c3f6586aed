#include "platform/crypto/base64.h"

#include <gtest/gtest.h>

#include <string>

using namespace engine::crypto;

namespace {

struct Pair {
  std::string plain;
  std::string encoded;
};

// RFC 4648, section 10, plus the two characters past the letters and digits.
const Pair kVectors[] = {
    {"", ""},
    {"f", "Zg=="},
    {"fo", "Zm8="},
    {"foo", "Zm9v"},
    {"foob", "Zm9vYg=="},
    {"fooba", "Zm9vYmE="},
    {"foobar", "Zm9vYmFy"},
    {"\xfb\xff", "+/8="},
    {"\xff\xff\xfe", "///+"},
    {std::string("\0\0\0", 3), "AAAA"},
};

TEST(Base64, EncodesTheRfcVectors) {
  for (const auto& v : kVectors) EXPECT_EQ(Base64Encode(AsBytes(v.plain)), v.encoded) << v.encoded;
}

TEST(Base64, DecodesTheRfcVectors) {
  for (const auto& v : kVectors) {
    auto decoded = Base64Decode(v.encoded);
    ASSERT_TRUE(decoded.has_value()) << v.encoded;
    EXPECT_EQ(ToString(*decoded), v.plain) << v.encoded;
  }
}

TEST(Base64, LongInputIsOneLine) {
  Bytes data(1000);
  for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<std::uint8_t>(i);
  const std::string text = Base64Encode(data);
  EXPECT_EQ(text.size(), 4 * ((data.size() + 2) / 3));
  EXPECT_EQ(text.find_first_of("\r\n"), std::string::npos);
  EXPECT_EQ(Base64Decode(text), data);
}

TEST(Base64, RejectsMalformedText) {
  const char* kRejected[] = {
      "Z",          // length not a multiple of four
      "Zg",         //
      "Zg=",        //
      "Zm9vY",      //
      "Zm9v\n",     // line break
      "Zm9v\r\nYmFy",
      " Zm9v",      // whitespace
      "Zm9v YmFy",  //
      "Zm-v",       // URL-safe alphabet is not accepted
      "Zm_v",       //
      "Zm9*",       // other punctuation
      "Zg==Zm9v",   // padding before the end
      "Zm=v",       // padding inside a quantum
      "=Zm9",       //
      "Z===",       // three pad characters
      "====",       //
      "Zh==",       // leftover bits not zero ('h' has its low four bits set)
      "Zm9=",       // leftover bits not zero ('9' has its low two bits set)
  };
  for (const char* text : kRejected) EXPECT_FALSE(Base64Decode(text).has_value()) << '"' << text << '"';
  // Bytes outside ASCII and an embedded NUL.
  EXPECT_FALSE(Base64Decode("Zm9\xC3").has_value());
  EXPECT_FALSE(Base64Decode(std::string("Zm9\0", 4)).has_value());
}

}  // namespace
