#pragma once
// An exact decimal number for prices: a signed 64-bit count of units of 10^-scale (4.99 is 499
// units at scale 2). Sums, differences, products and comparisons are exact; division and a smaller
// scale round, halves to the even neighbour, as money arithmetic does. A result that would not fit
// in 64 bits throws std::overflow_error rather than wrap.
//
// The text form is the invariant culture's: an optional "-", digits, and "." before the fraction
// digits when the scale is above 0 ("4.99", "600", "-0.01").

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class Decimal {
 public:
  static constexpr int kMaxScale = 18;

  constexpr Decimal() = default;
  // `units` of 10^-scale; std::invalid_argument for a scale outside 0..kMaxScale.
  Decimal(std::int64_t units, int scale);
  static Decimal FromInteger(std::int64_t value) { return Decimal(value, 0); }

  // Reads the invariant text form (also "+1", ".5", "5."; no exponent, no separators, no blanks).
  // None for anything else, for more than kMaxScale fraction digits and for a value beyond 64 bits.
  static std::optional<Decimal> Parse(std::string_view text);

  std::int64_t Units() const { return units_; }
  int Scale() const { return scale_; }
  bool IsNegative() const { return units_ < 0; }

  // The same value at another scale: exact upwards, rounded halves-to-even downwards.
  Decimal Rescaled(int scale) const;
  // Rounded to `digits` fraction digits, halves to even; a value with fewer digits is unchanged.
  Decimal RoundHalfEven(int digits) const;
  // Rounded to `digits` fraction digits, halves away from zero (the currency formats' rounding).
  Decimal RoundHalfAwayFromZero(int digits) const;
  // This divided by `divisor`, rounded halves-to-even to `digits` fraction digits.
  // std::domain_error for a divisor of 0.
  Decimal DividedBy(std::int64_t divisor, int digits) const;

  // The invariant text form with exactly Scale() fraction digits.
  std::string ToString() const;
  // The whole part's digits (without sign) and the fraction's digits, for formatting.
  std::string IntegerDigits() const;
  std::string FractionDigits() const;

  friend Decimal operator+(const Decimal& a, const Decimal& b);
  friend Decimal operator-(const Decimal& a, const Decimal& b);
  friend Decimal operator*(const Decimal& a, std::int64_t b);
  Decimal operator-() const;

  // By value: 4.90 equals 4.9.
  friend bool operator==(const Decimal& a, const Decimal& b);
  friend std::strong_ordering operator<=>(const Decimal& a, const Decimal& b);

 private:
  std::int64_t units_ = 0;
  int scale_ = 0;
};

}  // namespace engine
