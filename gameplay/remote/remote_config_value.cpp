#include "gameplay/remote/remote_config_value.h"

#include <algorithm>
#include <cstdint>
#include <stdexcept>

namespace zindle {

namespace {

// The invariant culture's currency sign, U+00A4, in UTF-8.
constexpr std::string_view kCurrencySign = "\xC2\xA4";

bool IsWhite(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Exponents past this are saturated: any digit times 10^100000 is out of range, and any digit
// times 10^-100000 is not whole, so nothing is lost.
constexpr std::int64_t kExponentCap = 100000;

}  // namespace

RemoteConfigValue::ParseResult RemoteConfigValue::ParseInvariantInt(std::string_view s, int& result) {
  std::size_t i = 0;
  const std::size_t n = s.size();
  bool sign = false;
  bool negative = false;
  bool parens = false;
  bool currency = false;
  auto currencyAt = [&](std::size_t at) { return s.substr(at, kCurrencySign.size()) == kCurrencySign; };

  // Leading part: white space, one sign or an opening parenthesis, one currency sign. White space
  // after a sign is allowed only once a currency sign came ("-¤ 7" but not "- 7").
  while (i < n) {
    const char c = s[i];
    if (IsWhite(c) && (!sign || currency)) {
      ++i;
    } else if (!sign && (c == '+' || c == '-')) {
      sign = true;
      negative = c == '-';
      ++i;
    } else if (!sign && c == '(') {
      sign = parens = negative = true;
      ++i;
    } else if (!currency && currencyAt(i)) {
      currency = true;
      i += kCurrencySign.size();
    } else {
      break;
    }
  }

  // Digits, with separators after the first digit and one decimal point. Only significant digits
  // are kept: leading zeros say nothing, and `scale` tracks where the decimal point falls.
  std::string digits;
  bool anyDigit = false;
  bool decimal = false;
  std::int64_t fractionDigits = 0;
  while (i < n) {
    const char c = s[i];
    if (IsDigit(c)) {
      anyDigit = true;
      if (decimal) ++fractionDigits;
      if (c != '0' || !digits.empty()) digits.push_back(c);
      ++i;
    } else if (c == '.' && !decimal) {
      decimal = true;
      ++i;
    } else if (c == ',' && anyDigit && !decimal) {
      ++i;
    } else {
      break;
    }
  }
  if (!anyDigit) return ParseResult::NotANumber;

  // An exponent counts only with at least one digit; otherwise the "e" is left for the trailing
  // part, which refuses it.
  std::int64_t exponent = 0;
  if (i < n && (s[i] == 'e' || s[i] == 'E')) {
    std::size_t j = i + 1;
    bool expNegative = false;
    if (j < n && (s[j] == '+' || s[j] == '-')) {
      expNegative = s[j] == '-';
      ++j;
    }
    if (j < n && IsDigit(s[j])) {
      while (j < n && IsDigit(s[j])) {
        exponent = std::min<std::int64_t>(exponent * 10 + (s[j] - '0'), kExponentCap);
        ++j;
      }
      if (expNegative) exponent = -exponent;
      i = j;
    }
  }

  // Trailing part: white space, a sign when none came first, the closing parenthesis, a currency
  // sign when none came first.
  while (i < n) {
    const char c = s[i];
    if (IsWhite(c)) {
      ++i;
    } else if (!sign && (c == '+' || c == '-')) {
      sign = true;
      negative = c == '-';
      ++i;
    } else if (c == ')' && parens) {
      parens = false;
      ++i;
    } else if (!currency && currencyAt(i)) {
      currency = true;
      i += kCurrencySign.size();
    } else {
      break;
    }
  }
  // Trailing NULs are tolerated, as a fixed-size buffer leaves them.
  while (i < n && s[i] == '\0') ++i;
  if (i != n || parens) return ParseResult::NotANumber;

  if (digits.empty()) {
    result = 0;
    return ParseResult::Ok;
  }
  // value = digits * 10^power, with the digits' own trailing zeros moved into the power.
  std::int64_t power = exponent - fractionDigits;
  while (digits.back() == '0') {
    digits.pop_back();
    ++power;
  }
  // A last digit that is not zero below the units: not whole.
  if (power < 0) return ParseResult::OutOfRange;
  if (static_cast<std::int64_t>(digits.size()) + power > 10) return ParseResult::OutOfRange;
  std::int64_t value = 0;
  for (char d : digits) value = value * 10 + (d - '0');
  for (std::int64_t k = 0; k < power; ++k) value *= 10;
  if (negative) value = -value;
  if (value < INT32_MIN || value > INT32_MAX) return ParseResult::OutOfRange;
  result = static_cast<int>(value);
  return ParseResult::Ok;
}

int RemoteConfigValue::IntValue() const {
  int value = 0;
  switch (ParseInvariantInt(_stringValue, value)) {
    case ParseResult::Ok:
      return value;
    case ParseResult::NotANumber:
      throw std::invalid_argument("[RemoteConfigValue] IntValue() - '" + _stringValue + "' is not a number");
    case ParseResult::OutOfRange:
      break;
  }
  throw std::out_of_range("[RemoteConfigValue] IntValue() - '" + _stringValue + "' is not a whole 32-bit number");
}

bool RemoteConfigValue::TryGetIntValue(int& result) const {
  int value = 0;
  if (ParseInvariantInt(_stringValue, value) != ParseResult::Ok) return false;
  result = value;
  return true;
}

}  // namespace zindle
