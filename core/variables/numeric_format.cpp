/*
 * Turns numbers into text by way of decimal digits, so that rounding works on the digits a reader
 * sees and not on the binary value. A value first becomes a Decimal, from the shortest scientific
 * text for floating-point types or from the magnitude for integers. An empty format goes straight
 * to WriteGeneral, a letter with optional digits to FormatStandard, and other text to
 * FormatCustom. Where a format limits the digits, the Decimal must be rounded before WriteFixed,
 * which cuts digits off without rounding. No state is kept between calls.
 */
#include "core/variables/numeric_format.h"

#include <cctype>
#include <charconv>
#include <climits>
#include <cmath>
#include <locale>
#include <stdexcept>
#include <system_error>

namespace zindle {

namespace {

// A number as its significant decimal digits: value = 0.<digits> x 10^point. Zero has no digits.
struct Decimal {
  // Rounding can leave this set on a number that has become zero, so the writers check IsZero
  // before they put a minus sign.
  bool negative = false;
  std::string digits;
  // Counted from the first digit, and it may lie outside the digits: 1200 is "12" with point 4,
  // and 0.05 is "5" with point -1.
  int point = 0;
  bool integer = false;     // came from an integer type
  int generalPrecision = 15;  // where the general format turns scientific

  bool IsZero() const { return digits.empty(); }
  // Positions before or after the stored digits read as '0', which brings back the zeros Normalise
  // stripped and those between the point and the first digit.
  char DigitAt(int index) const {
    return index >= 0 && index < static_cast<int>(digits.size()) ? digits[static_cast<std::size_t>(index)] : '0';
  }
};

// Strips zeros at both ends so that a value has one form and zero is the empty string. A leading
// zero moves the point, a trailing one does not: "0050" with point 3 becomes "5" with point 1.
void Normalise(Decimal& d) {
  std::size_t lead = d.digits.find_first_not_of('0');
  if (lead == std::string::npos) {
    d.digits.clear();
    d.point = 0;
    return;
  }
  d.digits.erase(0, lead);
  d.point -= static_cast<int>(lead);
  std::size_t last = d.digits.find_last_not_of('0');
  d.digits.resize(last + 1);
}

// Reads "[-]d[.ddd]e[+-]xx", the shortest scientific text of a floating-point value.
Decimal FromScientific(std::string_view text) {
  Decimal d;
  std::size_t i = 0;
  if (i < text.size() && text[i] == '-') {
    d.negative = true;
    ++i;
  }
  int before = 0;
  bool seenPoint = false;
  for (; i < text.size() && text[i] != 'e'; ++i) {
    if (text[i] == '.') {
      seenPoint = true;
      continue;
    }
    d.digits.push_back(text[i]);
    if (!seenPoint) ++before;
  }
  int exponent = 0;
  if (i < text.size()) {
    ++i;
    if (i < text.size() && text[i] == '+') ++i;
    std::from_chars(text.data() + i, text.data() + text.size(), exponent);
  }
  // "1.5e+07" has one digit before the point, so point is 1 + 7 = 8, and 0.15 x 10^8 is the same
  // value.
  d.point = before + exponent;
  Normalise(d);
  return d;
}

// Works in the value's own type: a float 0.1 gives "1e-01", whereas widening it to double first
// would bring out the digits of its binary error.
template <class F>
Decimal FromFloating(F value, int generalPrecision) {
  char buf[64];
  auto res = std::to_chars(buf, buf + sizeof(buf), value, std::chars_format::scientific);
  Decimal d = FromScientific(std::string_view(buf, static_cast<std::size_t>(res.ptr - buf)));
  d.generalPrecision = generalPrecision;
  return d;
}

Decimal FromInteger(std::int64_t value) {
  Decimal d;
  d.integer = true;
  d.negative = value < 0;
  // The magnitude through unsigned arithmetic, so the smallest value has one too.
  std::uint64_t magnitude = d.negative ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
  d.digits = std::to_string(magnitude);
  d.point = static_cast<int>(d.digits.size());
  Normalise(d);
  return d;
}

// Keeps the first `keep` significant digits, rounding half away from zero.
void RoundToDigits(Decimal& d, int keep) {
  if (keep >= static_cast<int>(d.digits.size())) return;
  // The cut lies above the first digit's place, so the value is less than a tenth of the last kept
  // unit and rounds to zero.
  if (keep < 0) {
    d.digits.clear();
    d.point = 0;
    return;
  }
  // With keep 0 the first digit alone decides: 0.5 to no decimals has digits "5" and point 0, and
  // becomes "1" with point 1.
  const bool up = d.digits[static_cast<std::size_t>(keep)] >= '5';
  d.digits.resize(static_cast<std::size_t>(keep));
  if (up) {
    int i = keep - 1;
    while (i >= 0 && d.digits[static_cast<std::size_t>(i)] == '9') {
      d.digits[static_cast<std::size_t>(i)] = '0';
      --i;
    }
    // The kept digits were all nines, or none were kept, so a new leading 1 is needed: 9.996 to
    // two decimals keeps "999", which turns to "000", then "1000" with point 2, which is 10.
    if (i < 0) {
      d.digits.insert(d.digits.begin(), '1');
      ++d.point;
    } else {
      ++d.digits[static_cast<std::size_t>(i)];
    }
  }
  Normalise(d);
}

void RoundToDecimals(Decimal& d, int decimals) {
  if (d.IsZero()) return;
  RoundToDigits(d, d.point + decimals);
}

std::string Group(const std::string& intDigits, char separator) {
  std::string out;
  const std::size_t n = intDigits.size();
  out.reserve(n + n / 3);
  for (std::size_t i = 0; i < n; ++i) {
    if (i > 0 && (n - i) % 3 == 0) out.push_back(separator);
    out.push_back(intDigits[i]);
  }
  return out;
}

// The rounded number in fixed notation.
std::string WriteFixed(const Decimal& d, int minInt, int minDec, int maxDec, bool grouped,
                       const NumericFormat::Culture& culture) {
  std::string intPart;
  for (int i = 0; i < d.point; ++i) intPart.push_back(d.DigitAt(i));
  if (static_cast<int>(intPart.size()) < minInt) {
    intPart.insert(0, static_cast<std::size_t>(minInt) - intPart.size(), '0');
  }
  // Grouping comes after the padding so that padded zeros are grouped too: 12 with four digits
  // gives "0,012".
  if (grouped) intPart = Group(intPart, culture.GroupSeparator);

  std::string frac;
  for (int j = 0; j < maxDec; ++j) frac.push_back(d.DigitAt(d.point + j));
  while (static_cast<int>(frac.size()) > minDec && frac.back() == '0') frac.pop_back();

  std::string out;
  if (d.negative && !d.IsZero()) out.push_back('-');
  out += intPart;
  if (!frac.empty()) {
    out.push_back(culture.DecimalPoint);
    out += frac;
  }
  return out;
}

// Only a positive precision rounds; -1 from a plain "G" and 0 from "R" keep the shortest digits.
// The notation is chosen after rounding because a carry can raise the exponent: 999.9 with three
// digits becomes "1E+03".
std::string WriteGeneral(Decimal d, int precision, const NumericFormat::Culture& culture) {
  int limit;
  if (precision > 0) {
    RoundToDigits(d, precision);
    limit = precision;
  } else {
    limit = d.integer ? INT_MAX : d.generalPrecision;
  }
  if (d.IsZero()) return "0";
  const int exponent = d.point - 1;
  if (exponent > -5 && exponent < limit) {
    const int decimals = std::max(0, static_cast<int>(d.digits.size()) - d.point);
    return WriteFixed(d, 1, 0, decimals, false, culture);
  }
  std::string out;
  if (d.negative) out.push_back('-');
  out.push_back(d.digits[0]);
  if (d.digits.size() > 1) {
    out.push_back(culture.DecimalPoint);
    out.append(d.digits, 1, std::string::npos);
  }
  out.push_back('E');
  out.push_back(exponent < 0 ? '-' : '+');
  std::string e = std::to_string(exponent < 0 ? -exponent : exponent);
  if (e.size() < 2) e.insert(0, 1, '0');
  out += e;
  return out;
}

[[noreturn]] void Unsupported(std::string_view format, const char* why) {
  throw std::invalid_argument("[NumericFormat] Format() - Format \"" + std::string(format) + "\" " + why);
}

bool IsStandard(std::string_view f) {
  if (f.empty() || !std::isalpha(static_cast<unsigned char>(f[0]))) return false;
  for (std::size_t i = 1; i < f.size(); ++i) {
    if (!std::isdigit(static_cast<unsigned char>(f[i]))) return false;
  }
  return true;
}

std::string FormatStandard(Decimal d, std::string_view format, const NumericFormat::Culture& culture) {
  const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(format[0])));
  // -1 marks an omitted precision, so that "F" can mean two decimals while "F0" means none.
  int precision = -1;
  if (format.size() > 1) {
    if (format.size() > 3) Unsupported(format, "has a precision above 99");
    precision = 0;
    std::from_chars(format.data() + 1, format.data() + format.size(), precision);
  }
  switch (letter) {
    case 'F':
    case 'N': {
      const int decimals = precision < 0 ? 2 : precision;
      RoundToDecimals(d, decimals);
      return WriteFixed(d, 1, decimals, decimals, letter == 'N', culture);
    }
    case 'D': {
      if (!d.integer) Unsupported(format, "applies to integers only");
      const int width = precision < 0 ? 1 : std::max(precision, 1);
      return WriteFixed(d, width, 0, 0, false, culture);
    }
    case 'G':
      return WriteGeneral(std::move(d), precision, culture);
    case 'R':
      return WriteGeneral(std::move(d), 0, culture);
    default:
      Unsupported(format, "is not supported");
  }
}

// Works in two passes: the first splits the format into literal text and the placeholders on each
// side of the point, the second turns the placeholders into digit counts for WriteFixed. The
// number must be one unbroken run: the first literal after it sends later text to the suffix, and
// another placeholder then throws.
std::string FormatCustom(Decimal d, std::string_view format, const NumericFormat::Culture& culture) {
  std::string prefix, suffix;
  std::string intPattern, fracPattern;  // placeholders and commas of each side of the point
  bool inNumber = false, afterNumber = false, seenPoint = false;

  auto literal = [&](char c) {
    if (inNumber) {
      inNumber = false;
      afterNumber = true;
    }
    (afterNumber ? suffix : prefix).push_back(c);
  };

  for (std::size_t i = 0; i < format.size(); ++i) {
    const char c = format[i];
    switch (c) {
      case '0':
      case '#':
      case '.':
        if (afterNumber) Unsupported(format, "has literal text between digit placeholders");
        inNumber = true;
        if (c == '.') {
          seenPoint = true;  // a second point is ignored
        } else {
          (seenPoint ? fracPattern : intPattern).push_back(c);
        }
        break;
      case ',':
        if (inNumber) {
          if (!seenPoint) intPattern.push_back(',');
        } else {
          literal(c);
        }
        break;
      case '%':
        Unsupported(format, "uses percent, which is not supported");
      case ';':
        Unsupported(format, "uses sections, which are not supported");
      case 'E':
      case 'e':
        if (i + 1 < format.size() && (format[i + 1] == '0' || format[i + 1] == '+' || format[i + 1] == '-')) {
          Unsupported(format, "uses an exponent, which is not supported");
        }
        literal(c);
        break;
      case '\'':
      case '"': {
        std::size_t end = format.find(c, i + 1);
        // An unclosed quote takes the rest of the format as literal text.
        if (end == std::string_view::npos) end = format.size();
        if (inNumber) {
          inNumber = false;
          afterNumber = true;
        }
        (afterNumber ? suffix : prefix).append(format.substr(i + 1, end - i - 1));
        i = end;
        break;
      }
      case '\\':
        if (i + 1 < format.size()) literal(format[++i]);
        break;
      default:
        literal(c);
    }
  }

  // Integer side: at least as many digits as placeholders from the first '0' on; a comma between
  // placeholders groups; commas after the last placeholder divide by a thousand each.
  int placeholders = 0, minInt = 0, scale = 0;
  bool grouped = false, seenZero = false;
  const std::size_t lastPlaceholder = intPattern.find_last_of("0#");
  for (std::size_t i = 0; i < intPattern.size(); ++i) {
    const char c = intPattern[i];
    if (c == ',') {
      if (lastPlaceholder != std::string::npos && i > lastPlaceholder) {
        ++scale;
      } else if (placeholders > 0) {
        grouped = true;
      }
      continue;
    }
    ++placeholders;
    if (c == '0') seenZero = true;
    // "#,##0" has four placeholders but a minInt of 1, while "0,000" gives 4.
    if (seenZero) ++minInt;
  }
  int minDec = 0;
  const int maxDec = static_cast<int>(fracPattern.size());
  const std::size_t lastZero = fracPattern.find_last_of('0');
  // "0.0#" gives minDec 1 and maxDec 2, so 1 is written "1.0" and 1.256 becomes "1.26".
  if (lastZero != std::string::npos) minDec = static_cast<int>(lastZero) + 1;

  // Without placeholders the value does not appear in the result at all.
  if (placeholders == 0 && maxDec == 0) return prefix + suffix;

  // Scaling moves the point before rounding, so "0," turns 1234567 into 1234.567 and then "1235".
  if (!d.IsZero()) d.point -= 3 * scale;
  RoundToDecimals(d, maxDec);
  return prefix + WriteFixed(d, minInt, minDec, maxDec, grouped, culture) + suffix;
}

// Not-a-number and the infinities have no digits to hold in a Decimal, so they return before the
// format is looked at, even an unsupported one.
template <class F>
std::string FormatFloating(F value, int generalPrecision, std::string_view format,
                           const NumericFormat::Culture& culture) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
  Decimal d = FromFloating(value, generalPrecision);
  if (format.empty()) return WriteGeneral(std::move(d), 0, culture);
  return IsStandard(format) ? FormatStandard(std::move(d), format, culture)
                            : FormatCustom(std::move(d), format, culture);
}

}  // namespace

NumericFormat::Culture NumericFormat::Culture::Current() {
  const auto& punct = std::use_facet<std::numpunct<char>>(std::locale());
  return Culture{punct.decimal_point(), punct.thousands_sep()};
}

std::string NumericFormat::Format(double value, std::string_view format, const Culture& culture) {
  return FormatFloating(value, 15, format, culture);
}

std::string NumericFormat::Format(float value, std::string_view format, const Culture& culture) {
  return FormatFloating(value, 7, format, culture);
}

std::string NumericFormat::Format(std::int64_t value, std::string_view format, const Culture& culture) {
  Decimal d = FromInteger(value);
  if (format.empty()) return WriteGeneral(std::move(d), 0, culture);
  return IsStandard(format) ? FormatStandard(std::move(d), format, culture)
                            : FormatCustom(std::move(d), format, culture);
}

}  // namespace zindle
