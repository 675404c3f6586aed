/*
 * Pins down the text that NumericFormat produces for doubles, floats and 64-bit integers, with
 * standard formats such as F2 or N0 and with custom patterns. Tables pair a value and a format
 * with the exact text under a fixed culture, and separate tests cover other separators and refused
 * formats.
 */
#include "core/variables/numeric_format.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using zindle::NumericFormat;

struct DoubleCase {
  double value;
  const char* format;
  const char* expected;
};

// Rounding works on the shortest decimal digits, with halves going away from zero: 1.005 is stored
// slightly below that value, yet F2 gives 1.01, and -2.5 with F0 gives -3. A negative number that
// rounds to zero loses its sign, so -0.001 with F2 is 0.00. G stays plain up to 15 integer digits
// and from 0.0001 upwards, then turns to an exponent.
TEST(NumericFormatDouble, StandardAndCustomFormats) {
  // In custom patterns 0 forces a digit and # drops a needless zero. A comma between digit places
  // groups, while one after the last integer place divides by 1000: 12345 with "0," gives 12, and
  // 12345678 with "0,,.0" gives 12.3. Values that are not finite ignore the pattern.
  const std::vector<DoubleCase> cases = {
      // fixed
      {1.5, "F2", "1.50"},
      {1.5, "F", "1.50"},
      {2.5, "F0", "3"},
      {-2.5, "F0", "-3"},
      {1.005, "F2", "1.01"},
      {9.995, "F2", "10.00"},
      {0.0, "f3", "0.000"},
      {-0.001, "F2", "0.00"},
      {123456789.0, "F1", "123456789.0"},
      // grouped
      {1234567.891, "N2", "1,234,567.89"},
      {999.5, "N0", "1,000"},
      {-1234.0, "N", "-1,234.00"},
      {12.0, "n1", "12.0"},
      // general
      {1.5, "", "1.5"},
      {1.5, "G", "1.5"},
      {0.1 + 0.2, "R", "0.30000000000000004"},
      {1e15, "G", "1E+15"},
      {1e14, "G", "100000000000000"},
      {0.0001, "G", "0.0001"},
      {0.00001, "G", "1E-05"},
      {-1234.5678, "G3", "-1.23E+03"},
      {1234.5678, "G6", "1234.57"},
      {0.0, "G", "0"},
      // custom
      {2.675, "0.00", "2.68"},
      {0.4, "0", "0"},
      {0.5, "0", "1"},
      {0.999, "0", "1"},
      {5.0, "00", "05"},
      {0.0, "#", ""},
      {0.5, "#.##", ".5"},
      {1.234, "0.0#", "1.23"},
      {1.2, "0.0#", "1.2"},
      {1.0, "0.##", "1"},
      {1234.5, "#,##0.00", "1,234.50"},
      {1234567.0, "#,0", "1,234,567"},
      {12345.0, "0,", "12"},
      {12345678.0, "0,,.0", "12.3"},
      {3.14159, "0.00 'm'", "3.14 m"},
      {42.0, "'x'0", "x42"},
      {42.0, "\\#0", "#42"},
      {-0.4, "0", "0"},
      {-7.25, "0.0", "-7.3"},
      // not numbers
      {std::numeric_limits<double>::quiet_NaN(), "0.00", "NaN"},
      {std::numeric_limits<double>::infinity(), "N2", "Infinity"},
      {-std::numeric_limits<double>::infinity(), "F2", "-Infinity"},
  };
  const NumericFormat::Culture invariant;
  for (const auto& c : cases) {
    EXPECT_EQ(NumericFormat::Format(c.value, c.format, invariant), c.expected)
        << c.value << " with \"" << c.format << "\"";
  }
}

TEST(NumericFormatFloat, UsesTheFloatsOwnShortestText) {
  const NumericFormat::Culture invariant;
  EXPECT_EQ(NumericFormat::Format(0.1f, "", invariant), "0.1") << "not the widened double's digits";
  EXPECT_EQ(NumericFormat::Format(1.1f, "0.00", invariant), "1.10");
  // Widened to double, 2.675f is about 2.67499995 and would round to 2.67; working from the
  // float's own digits gives 2.68.
  EXPECT_EQ(NumericFormat::Format(2.675f, "0.00", invariant), "2.68");
  // Floats switch to an exponent after seven integer digits, where doubles allow fifteen.
  EXPECT_EQ(NumericFormat::Format(1234567.0f, "G", invariant), "1234567");
  EXPECT_EQ(NumericFormat::Format(12345678.0f, "G", invariant), "1.2345678E+07");
}

struct IntCase {
  std::int64_t value;
  const char* format;
  const char* expected;
};

// D pads the digits and does not count the sign, so -5 with D2 is -05, and it never cuts a longer
// number. The limits need care: the magnitude of the minimum does not fit in int64, and the
// maximum would lose its last digit in a double.
TEST(NumericFormatInteger, StandardAndCustomFormats) {
  const std::vector<IntCase> cases = {
      {7, "D3", "007"},
      {-5, "D2", "-05"},
      {0, "D", "0"},
      {123, "D1", "123"},
      {1234567, "", "1234567"},
      {1234567, "G", "1234567"},
      {1234567, "G2", "1.2E+06"},
      {1234567, "N0", "1,234,567"},
      {12, "F2", "12.00"},
      {5, "00", "05"},
      {1500, "#,0", "1,500"},
      {std::numeric_limits<std::int64_t>::min(), "N0", "-9,223,372,036,854,775,808"},
      {std::numeric_limits<std::int64_t>::max(), "D", "9223372036854775807"},
  };
  const NumericFormat::Culture invariant;
  for (const auto& c : cases) {
    EXPECT_EQ(NumericFormat::Format(c.value, c.format, invariant), c.expected)
        << c.value << " with \"" << c.format << "\"";
  }
}

TEST(NumericFormatCulture, SeparatorsComeFromTheCulture) {
  // The decimal separator comes first, then the group separator.
  const NumericFormat::Culture comma{',', '.'};
  EXPECT_EQ(NumericFormat::Format(1234.5, "N2", comma), "1.234,50");
  EXPECT_EQ(NumericFormat::Format(1.5, "0.00", comma), "1,50");
  EXPECT_EQ(NumericFormat::Format(1.5e-7, "G", comma), "1,5E-07");
  EXPECT_EQ(NumericFormat::Format(std::int64_t{1234}, "#,0", comma), "1.234");
}

TEST(NumericFormatErrors, UnsupportedFormatsAreRefused) {
  // An unsupported format must throw rather than yield partly formatted text.
  for (const char* format : {"E2", "P", "C2", "X", "0%", "0;(0)", "0.00E+0", "0 x 0", "F100"}) {
    EXPECT_THROW(NumericFormat::Format(1.5, format), std::invalid_argument) << format;
  }
  EXPECT_THROW(NumericFormat::Format(1.5, "D2"), std::invalid_argument) << "D is for integers";
  // The same format passes here because the int64 argument selects the integer overload.
  EXPECT_NO_THROW(NumericFormat::Format(std::int64_t{1}, "D2"));
}

}  // namespace
