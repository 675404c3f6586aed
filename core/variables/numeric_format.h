#pragma once
// Numbers as text under the numeric format strings the game's editor data uses, in the device's
// number culture (here: the decimal point and group separator of the C++ global locale).
//
// Supported formats:
//   ""  / "G" / "G<n>" / "R"  general: the shortest text that reads back as the same value, or <n>
//                             significant digits; scientific ("1.5E+07") when the exponent is -5
//                             or lower or reaches the precision (15 for double, 7 for float, <n> if given;
//                             integers are never scientific without <n>)
//   "F<n>"                    fixed, <n> decimals (2 when omitted)
//   "N<n>"                    fixed with groups of three, <n> decimals (2 when omitted)
//   "D<n>"                    integers only: at least <n> digits, the sign before the padding
//   custom patterns           "0", "00", "0.00", "#.##", "0.0#", "#,##0.00", "#,0" ...: '0' a digit
//                             that is always written, '#' one written only when significant, '.' the
//                             decimal point, ',' between placeholders groups by three, ',' right
//                             after the last integer placeholder divides by 1000; literal text may
//                             come before and after the placeholders (quoted '..' or "..", or \x)
// Lower-case letters work as upper-case. A letter followed only by digits is always a standard
// format ("x0" is hexadecimal, not a literal x). Not supported (std::invalid_argument): currency "C",
// exponent "E", percent "P" and '%', hexadecimal "X", ';' sections and literals between
// placeholders.
//
// Rounding: the shortest decimal text of the value (what it reads as) is rounded half away from
// zero, so 2.675 with "0.00" gives "2.68". A result that rounds to zero is written without a
// minus sign. Not-a-number and the infinities are "NaN", "Infinity" and "-Infinity".

#include <cstdint>
#include <string>
#include <string_view>

namespace zindle {

class NumericFormat {
 public:
  struct Culture {
    char DecimalPoint = '.';
    char GroupSeparator = ',';
    // The global locale's separators (std::locale()).
    static Culture Current();
  };

  static std::string Format(double value, std::string_view format, const Culture& culture = Culture::Current());
  static std::string Format(float value, std::string_view format, const Culture& culture = Culture::Current());
  static std::string Format(std::int64_t value, std::string_view format,
                            const Culture& culture = Culture::Current());
  static std::string Format(int value, std::string_view format, const Culture& culture = Culture::Current()) {
    return Format(static_cast<std::int64_t>(value), format, culture);
  }
};

}  // namespace zindle
