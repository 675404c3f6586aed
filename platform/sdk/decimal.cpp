/*
 * Does the decimal arithmetic in 128-bit integers and narrows the result back to 64 bits at the
 * end. Two operands are first brought to the larger of their scales by Align; division and scale
 * reduction go through DivideRounded, the one place where digits are lost. Narrow throws when a
 * result is too large, whereas Parse reports bad text by returning nothing. The text methods build
 * on the digits of the absolute value and add the sign separately.
 */
#include "platform/sdk/decimal.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <stdexcept>

namespace engine {

namespace {

__extension__ using Wide = __int128;

// The index is the exponent, 0 to kMaxScale. CheckScale has to pass before a caller's scale is
// used as an index here.
constexpr Wide kPow10[] = {
    1,
    10,
    100,
    1000,
    10000,
    100000,
    1000000,
    10000000,
    100000000,
    1000000000,
    10000000000,
    100000000000,
    1000000000000,
    10000000000000,
    100000000000000,
    1000000000000000,
    10000000000000000,
    100000000000000000,
    1000000000000000000,
};

void CheckScale(int scale) {
  if (scale < 0 || scale > Decimal::kMaxScale) {
    throw std::invalid_argument("[Decimal] scale " + std::to_string(scale) + " is outside 0.." +
                                std::to_string(Decimal::kMaxScale));
  }
}

std::int64_t Narrow(Wide value) {
  if (value > std::numeric_limits<std::int64_t>::max() || value < std::numeric_limits<std::int64_t>::min()) {
    throw std::overflow_error("[Decimal] the result does not fit in 64 bits");
  }
  return static_cast<std::int64_t>(value);
}

// Both at the larger scale, in wide units.
void Align(const Decimal& a, const Decimal& b, Wide& ua, Wide& ub, int& scale) {
  // The scales differ by at most 18, so each product stays below 10^37, and the sum or difference
  // of two still fits in 128 bits.
  scale = std::max(a.Scale(), b.Scale());
  ua = static_cast<Wide>(a.Units()) * kPow10[scale - a.Scale()];
  ub = static_cast<Wide>(b.Units()) * kPow10[scale - b.Scale()];
}

enum class Rounding { HalfEven, HalfAwayFromZero };

// numerator / divisor, rounded; the divisor is not 0.
Wide DivideRounded(Wide numerator, Wide divisor, Rounding rounding) {
  // With the divisor made positive, the remainder's sign is the sign of the exact result.
  if (divisor < 0) {
    numerator = -numerator;
    divisor = -divisor;
  }
  Wide quotient = numerator / divisor;
  Wide remainder = numerator % divisor;
  if (remainder == 0) return quotient;
  // The sign is taken from the remainder because the quotient may be 0: -5 / 10 gives quotient 0
  // and remainder -5, and rounding away must give -1, not 1.
  const bool negative = remainder < 0;
  const Wide twice = (negative ? -remainder : remainder) * 2;
  bool away = twice > divisor;
  // An exact half: 25 / 10 leaves quotient 2 and remainder 5. Half-even keeps 2 because it is
  // even, half-away gives 3; for 35 / 10 both give 4.
  if (twice == divisor) away = rounding == Rounding::HalfAwayFromZero || (quotient % 2 != 0);
  if (away) quotient += negative ? -1 : 1;
  return quotient;
}

Decimal Round(const Decimal& value, int digits, Rounding rounding) {
  CheckScale(digits);
  // The value keeps its own smaller scale here, so a caller that needs exactly `digits` places
  // must pad the text itself.
  if (digits >= value.Scale()) return value;
  const Wide units = DivideRounded(value.Units(), kPow10[value.Scale() - digits], rounding);
  return Decimal(Narrow(units), digits);
}

// Takes values from 0 up. Zero is handled apart because the loop would give it no digit at all.
std::string WideDigits(Wide value) {
  if (value == 0) return "0";
  std::string out;
  while (value > 0) {
    out.push_back(static_cast<char>('0' + static_cast<int>(value % 10)));
    value /= 10;
  }
  return std::string(out.rbegin(), out.rend());
}

// Widened before the sign is changed, since the lowest 64-bit value has no positive counterpart in
// 64 bits.
Wide Magnitude(std::int64_t units) { return units < 0 ? -static_cast<Wide>(units) : static_cast<Wide>(units); }

}  // namespace

Decimal::Decimal(std::int64_t units, int scale) : units_(units), scale_(scale) { CheckScale(scale); }

std::optional<Decimal> Decimal::Parse(std::string_view text) {
  std::size_t i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
    negative = text[i] == '-';
    ++i;
  }
  Wide units = 0;
  int scale = 0;
  int digits = 0;
  bool point = false;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '.') {
      if (point) return std::nullopt;
      point = true;
      continue;
    }
    if (c < '0' || c > '9') return std::nullopt;
    ++digits;
    if (point && ++scale > kMaxScale) return std::nullopt;
    units = units * 10 + (c - '0');
    // Past 64 bits already; the wide number cannot overflow before this test stops it.
    if (units > static_cast<Wide>(std::numeric_limits<std::int64_t>::max()) + 1) return std::nullopt;
  }
  // Refuses the empty text, a lone sign and a lone point, while ".5" and "5." pass.
  if (digits == 0) return std::nullopt;
  if (negative) units = -units;
  // The loop lets a magnitude of 2^63 through because it is valid with a minus sign; without one
  // it is refused here.
  if (units > std::numeric_limits<std::int64_t>::max() || units < std::numeric_limits<std::int64_t>::min()) {
    return std::nullopt;
  }
  return Decimal(static_cast<std::int64_t>(units), scale);
}

Decimal Decimal::Rescaled(int scale) const {
  CheckScale(scale);
  if (scale >= scale_) return Decimal(Narrow(static_cast<Wide>(units_) * kPow10[scale - scale_]), scale);
  return Round(*this, scale, Rounding::HalfEven);
}

Decimal Decimal::RoundHalfEven(int digits) const { return Round(*this, digits, Rounding::HalfEven); }

Decimal Decimal::RoundHalfAwayFromZero(int digits) const { return Round(*this, digits, Rounding::HalfAwayFromZero); }

Decimal Decimal::DividedBy(std::int64_t divisor, int digits) const {
  CheckScale(digits);
  if (divisor == 0) throw std::domain_error("[Decimal] division by zero");
  // units * 10^(digits - scale) / divisor, kept exact until the one rounding.
  Wide numerator = units_;
  Wide denominator = divisor;
  // The power of ten goes to whichever side keeps both numbers whole. For 10.00 (1000 at scale 2)
  // divided by 3: two digits give 1000 / 3 = 333, so 3.33; no digits give 1000 / 300 = 3.
  if (digits >= scale_) {
    numerator *= kPow10[digits - scale_];
  } else {
    denominator *= kPow10[scale_ - digits];
  }
  return Decimal(Narrow(DivideRounded(numerator, denominator, Rounding::HalfEven)), digits);
}

std::string Decimal::IntegerDigits() const { return WideDigits(Magnitude(units_) / kPow10[scale_]); }

std::string Decimal::FractionDigits() const {
  if (scale_ == 0) return "";
  std::string digits = WideDigits(Magnitude(units_) % kPow10[scale_]);
  // Leading zeros are lost in the remainder and put back here: 4.05 is 405 units, 405 % 100 gives
  // "5", and padding to scale 2 makes "05".
  return std::string(static_cast<std::size_t>(scale_) - digits.size(), '0') + digits;
}

std::string Decimal::ToString() const {
  // The sign comes from the units, because the whole part of -0.01 is just "0".
  std::string out = units_ < 0 ? "-" : "";
  out += IntegerDigits();
  if (scale_ > 0) out += "." + FractionDigits();
  return out;
}

Decimal operator+(const Decimal& a, const Decimal& b) {
  Wide ua, ub;
  int scale;
  Align(a, b, ua, ub, scale);
  return Decimal(Narrow(ua + ub), scale);
}

Decimal operator-(const Decimal& a, const Decimal& b) {
  Wide ua, ub;
  int scale;
  Align(a, b, ua, ub, scale);
  return Decimal(Narrow(ua - ub), scale);
}

Decimal operator*(const Decimal& a, std::int64_t b) {
  // The product of two 64-bit numbers always fits in 128 bits, so Narrow sees the true value.
  return Decimal(Narrow(static_cast<Wide>(a.Units()) * b), a.Scale());
}

Decimal Decimal::operator-() const { return Decimal(Narrow(-static_cast<Wide>(units_)), scale_); }

// Comparison goes through Align, so 4.9 becomes 490 units beside the 490 of 4.90. Comparing units
// and scale directly would call them different.
bool operator==(const Decimal& a, const Decimal& b) { return (a <=> b) == 0; }

std::strong_ordering operator<=>(const Decimal& a, const Decimal& b) {
  Wide ua, ub;
  int scale;
  Align(a, b, ua, ub, scale);
  if (ua < ub) return std::strong_ordering::less;
  if (ua > ub) return std::strong_ordering::greater;
  return std::strong_ordering::equal;
}

}  // namespace engine
