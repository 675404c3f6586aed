#pragma once
// Whole numbers with thousands groups for currency and score displays: "1,234,567", "-1,234".

#include <concepts>
#include <cstdint>
#include <string>

namespace zindle {

class FormatHelper {
 public:
  static std::string FormatLargeNumber(std::int64_t value);
  // Rounded to a whole number, halves to the even neighbour (2.5 -> "2", -2.5 -> "-2"); no decimal
  // places ever. Every finite value is written with all its whole digits; NaN is "NaN" and the
  // infinities "Infinity" and "-Infinity".
  static std::string FormatLargeNumber(double value);

  // Narrower integers go through the 64-bit form (an int would otherwise be ambiguous between the two).
  template <std::integral I>
    requires(!std::same_as<I, std::int64_t> && (std::signed_integral<I> || sizeof(I) < sizeof(std::int64_t)))
  static std::string FormatLargeNumber(I value) {
    return FormatLargeNumber(static_cast<std::int64_t>(value));
  }
};

}  // namespace zindle
