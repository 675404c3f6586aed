/*
 * Checks that HTML colour text is parsed into components from 0 to 1, that malformed text gives no
 * value, and that colours are written back as eight hexadecimal digits.
 */
#include "platform/engine/rendering/color_utility.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

TEST(HtmlColor, ReadsTheFourHexadecimalForms) {
  struct Case {
    const char* text;
    glm::vec4 expected;
  };
  // In the short forms each digit is doubled, so 8 becomes 0x88, and a missing alpha means opaque.
  const std::vector<Case> cases = {
      {"#F00", {1, 0, 0, 1}},
      {"#F008", {1, 0, 0, 0x88 / 255.0f}},
      {"#00ff80", {0, 1, 0x80 / 255.0f, 1}},
      {"#336699CC", {0x33 / 255.0f, 0x66 / 255.0f, 0x99 / 255.0f, 0xCC / 255.0f}},
  };
  for (const Case& c : cases) {
    const auto color = engine::ParseHtmlColor(c.text);
    ASSERT_TRUE(color.has_value()) << c.text;
    for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ((*color)[i], c.expected[i]) << c.text;
  }
  for (const char* bad : {"", "F00", "#", "#12", "#12345", "#GG0000", "#1234567890"}) {
    EXPECT_FALSE(engine::ParseHtmlColor(bad).has_value()) << bad;
  }
}

TEST(HtmlColor, WritesClampedRoundedUpperCaseRRGGBBAA) {
  EXPECT_EQ(engine::ToHtmlStringRGBA({1, 1, 1, 1}), "FFFFFFFF");
  // Values outside 0 to 1 are clamped and NaN is written as 00.
  EXPECT_EQ(engine::ToHtmlStringRGBA({2, -1, 0.5f, std::nanf("")}), "FF008000");
  // 0.5 x 255 = 127.5 rounds away from zero.
  EXPECT_EQ(engine::ToRgba32({0, 0, 0.5f, 0}), 0x00008000u);
  EXPECT_EQ(engine::ToHtmlStringRGBA(*engine::ParseHtmlColor("#336699CC")), "336699CC");
}

}  // namespace
