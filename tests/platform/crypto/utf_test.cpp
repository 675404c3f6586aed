#include "platform/crypto/utf.h"

#include <gtest/gtest.h>

#include <string>

using namespace engine::crypto;

namespace {

struct Case {
  std::string utf8;
  std::u16string utf16;
};

TEST(Utf8ToUtf16, ConvertsWellFormedText) {
  const Case kCases[] = {
      {"", u""},
      {"device-1", u"device-1"},
      {"\xC3\xA9", u"\u00E9"},
      {"\xE2\x82\xAC", u"\u20AC"},
      {"\xEF\xBF\xBF", u"\uFFFF"},
      {"\xF0\x9F\x98\x80", u"\U0001F600"},  // a surrogate pair
      {"\xF4\x8F\xBF\xBF", u"\U0010FFFF"},
      {std::string("a\0b", 3), std::u16string(u"a\0b", 3)},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(Utf8ToUtf16(c.utf8), c.utf16);
    EXPECT_EQ(Utf16ToUtf8(c.utf16), c.utf8);
  }
}

TEST(Utf8ToUtf16, ReplacesEachMaximalIllFormedPart) {
  const Case kCases[] = {
      {"\x80", u"\uFFFD"},                             // stray continuation byte
      {"\xC0\xAF", u"\uFFFD\uFFFD"},                   // C0 never starts a sequence
      {"\xE0\x80\x80", u"\uFFFD\uFFFD\uFFFD"},         // overlong three-byte form
      {"\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},         // encoded surrogate
      {"\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},  // above U+10FFFF
      {"\xF5", u"\uFFFD"},
      {"\xE2\x82", u"\uFFFD"},                         // truncated at the end
      {"\xE2\x82" "A", u"\uFFFDA"},                    // truncated before ASCII
      {"\xF0\x9F\x98", u"\uFFFD"},
      {"a\xFF" "b", u"a\uFFFDb"},
  };
  for (const auto& c : kCases) EXPECT_EQ(Utf8ToUtf16(c.utf8), c.utf16);
}

TEST(Utf16ToUtf8, LoneSurrogatesBecomeTheReplacementCharacter) {
  // An interleave of two strings can split a pair; each half then stands alone.
  EXPECT_EQ(Utf16ToUtf8(std::u16string(1, char16_t(0xD83D))), "\xEF\xBF\xBD");
  EXPECT_EQ(Utf16ToUtf8(std::u16string(1, char16_t(0xDE00))), "\xEF\xBF\xBD");
  EXPECT_EQ(Utf16ToUtf8(std::u16string{char16_t(0xD83D), u'k', char16_t(0xDE00)}), "\xEF\xBF\xBDk\xEF\xBF\xBD");
  // Halves in the wrong order are two lone surrogates, not a pair.
  EXPECT_EQ(Utf16ToUtf8(std::u16string{char16_t(0xDE00), char16_t(0xD83D)}), "\xEF\xBF\xBD\xEF\xBF\xBD");
}

}  // namespace
