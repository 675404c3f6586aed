/*
 * Checks the parsing of hex colour text into four floats. One table lists texts that are accepted,
 * with the bytes expected from them, and a second lists texts that must throw. Both run through
 * parameterized tests, so a new case is a new table row.
 */
#include "core/util/color_helper.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace {

using zindle::ColorHelper;

struct ColorCase {
  const char* hex;
  int r, g, b;
  int a;  // -1: no alpha pair read, alpha is 1
};

class ConvertStringToColor : public testing::TestWithParam<ColorCase> {};

TEST_P(ConvertStringToColor, ReadsBytesAsFractionsOf255) {
  const ColorCase& c = GetParam();
  const glm::vec4 color = ColorHelper::ConvertStringToColor(c.hex);
  EXPECT_FLOAT_EQ(color.r, c.r / 255.0f);
  EXPECT_FLOAT_EQ(color.g, c.g / 255.0f);
  EXPECT_FLOAT_EQ(color.b, c.b / 255.0f);
  EXPECT_FLOAT_EQ(color.a, c.a < 0 ? 1.0f : c.a / 255.0f);
}

// Every '#' is dropped, wherever it stands: "#32#58#00#80" reads as 32, 58, 00, 80, which is 50,
// 88, 0 and 128. The alpha pair counts only when exactly eight characters remain.
INSTANTIATE_TEST_SUITE_P(Cases, ConvertStringToColor,
                         testing::Values(ColorCase{"325800FF", 50, 88, 0, 255}, ColorCase{"#325800FF", 50, 88, 0, 255},
                                         ColorCase{"FF8800", 255, 136, 0, -1}, ColorCase{"#ff88aa", 255, 136, 170, -1},
                                         ColorCase{"00000000", 0, 0, 0, 0}, ColorCase{"#32#58#00#80", 50, 88, 0, 128},
                                         ColorCase{"##FFFFFF##", 255, 255, 255, -1},
                                         // Seven or nine characters: no alpha pair, whatever follows.
                                         ColorCase{"3258001", 50, 88, 0, -1}, ColorCase{"325800G", 50, 88, 0, -1},
                                         ColorCase{"325800FF0", 50, 88, 0, -1}));

class ConvertStringToColorRejects : public testing::TestWithParam<const char*> {};

TEST_P(ConvertStringToColorRejects, ThrowsAnArgumentError) {
  try {
    ColorHelper::ConvertStringToColor(GetParam());
    FAIL() << "no error for \"" << GetParam() << "\"";
  } catch (const std::invalid_argument& e) {
    EXPECT_EQ(std::string(e.what()).rfind("[ColorHelper]", 0), 0u) << e.what();
  }
}

// Length is judged after the '#' signs are gone, so "#12#34#5" has five digits and is too short.
// "325800GG" has eight characters, so its bad alpha pair is read and fails, while "325800G" above
// passes because its seventh character is ignored.
INSTANTIATE_TEST_SUITE_P(Cases, ConvertStringToColorRejects,
                         testing::Values("", "#", "12345", "#12#34#5", "GG0000", "00zz00", "3258 0FF", "-12345",
                                         "325800GG", "0x1234"));

}  // namespace
