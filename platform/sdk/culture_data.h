#pragma once
// The device's culture data, as far as prices need it: a fixed table of cultures, each with its
// region's ISO 4217 currency code and its currency number format. The table's order is the order
// "every culture" is walked in; neutral cultures (a language without a region) carry no currency
// of their own and are listed for completeness, as the device lists them.
//
// FormatCurrency writes an amount in a culture's currency format (the "C" format): rounded to the
// culture's currency decimals (halves away from zero, as number formatting rounds), digits grouped
// in threes, the culture's separators and its symbol placed by its pattern. FormatInvariant is the
// current culture's plain number form, which is the invariant one here ("." and no grouping).

#include <span>
#include <string>
#include <string_view>

#include "platform/sdk/decimal.h"

namespace engine {

// Where the symbol goes around the number, as the positive currency patterns number them.
enum class CurrencyPattern {
  SymbolBefore = 0,       // "$n"
  SymbolAfter = 1,        // "n$"
  SymbolBeforeSpaced = 2, // "$ n"
  SymbolAfterSpaced = 3,  // "n $"
};

struct CultureInfo {
  std::string_view name;  // "en-US"; "" for the invariant culture
  bool isNeutral = false;
  std::string_view isoCurrencySymbol;  // the region's ISO 4217 code; "" for a neutral culture
  std::string_view currencySymbol;     // UTF-8
  CurrencyPattern positivePattern = CurrencyPattern::SymbolBefore;
  int currencyDecimalDigits = 2;
  std::string_view groupSeparator;    // UTF-8
  std::string_view decimalSeparator;  // UTF-8
};

// Every culture, in the table's order.
std::span<const CultureInfo> AllCultures();

// The first specific culture with a name whose region uses the ISO code (compared without regard
// to ASCII case); null when none does.
const CultureInfo* FindCultureForCurrency(std::string_view isoCode);

// The amount in the culture's currency format ("C"): "$1,234.50", "19,99 €", "¥600".
std::string FormatCurrency(const Decimal& amount, const CultureInfo& culture);

// The amount in the current culture's plain decimal form: "19.99", "-0.5".
std::string FormatInvariant(const Decimal& amount);

}  // namespace engine
