/*
 * Looks up a culture by its currency code in a constant table and turns a Decimal into price text
 * by that culture's rules. FormatCurrency rounds first, takes the integer and fraction digits from
 * the Decimal as separate strings, groups the former and then joins the symbol and sign around
 * them. The table does not change at run time, so the pointers and spans handed out stay valid.
 */
#include "platform/sdk/culture_data.h"

#include <array>
#include <cctype>

namespace engine {

namespace {

// The French format groups with a narrow no-break space, the Polish and Russian ones with a
// no-break space.
constexpr std::string_view kNarrowNbsp = "\u202F";
constexpr std::string_view kNbsp = "\u00A0";

// FindCultureForCurrency returns the first match, so row order decides between cultures that share
// a currency: EUR gives de-DE, not fr-FR.
constexpr std::array kCultures = {
    CultureInfo{"", false, "XDR", "\u00A4", CurrencyPattern::SymbolBefore, 2, ",", "."},
    CultureInfo{"en", true, "", "\u00A4", CurrencyPattern::SymbolBefore, 2, ",", "."},
    CultureInfo{"en-US", false, "USD", "$", CurrencyPattern::SymbolBefore, 2, ",", "."},
    CultureInfo{"en-GB", false, "GBP", "\u00A3", CurrencyPattern::SymbolBefore, 2, ",", "."},
    CultureInfo{"en-IN", false, "INR", "\u20B9", CurrencyPattern::SymbolBefore, 2, ",", "."},
    CultureInfo{"de", true, "", "\u00A4", CurrencyPattern::SymbolAfterSpaced, 2, ".", ","},
    CultureInfo{"de-DE", false, "EUR", "\u20AC", CurrencyPattern::SymbolAfterSpaced, 2, ".", ","},
    CultureInfo{"fr-FR", false, "EUR", "\u20AC", CurrencyPattern::SymbolAfterSpaced, 2, kNarrowNbsp, ","},
    CultureInfo{"ja-JP", false, "JPY", "\uFFE5", CurrencyPattern::SymbolBefore, 0, ",", "."},
    CultureInfo{"pl-PL", false, "PLN", "z\u0142", CurrencyPattern::SymbolAfterSpaced, 2, kNbsp, ","},
    CultureInfo{"pt-BR", false, "BRL", "R$", CurrencyPattern::SymbolBeforeSpaced, 2, ".", ","},
    CultureInfo{"ru-RU", false, "RUB", "\u20BD", CurrencyPattern::SymbolAfterSpaced, 2, kNbsp, ","},
    CultureInfo{"tr-TR", false, "TRY", "\u20BA", CurrencyPattern::SymbolBefore, 2, ".", ","},
};

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    // The casts matter: std::tolower is undefined for a negative char, which a byte above 127 can
    // be.
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  }
  return true;
}

std::string Grouped(const std::string& digits, std::string_view separator) {
  std::string out;
  const std::size_t n = digits.size();
  for (std::size_t i = 0; i < n; ++i) {
    // A separator goes in where the digits left are a multiple of three: in "1234567" before index
    // 1 (6 left) and index 4 (3 left), giving 1,234,567. It is a string because it can be several
    // bytes long.
    if (i > 0 && (n - i) % 3 == 0) out += separator;
    out += digits[i];
  }
  return out;
}

}  // namespace

std::span<const CultureInfo> AllCultures() { return kCultures; }

const CultureInfo* FindCultureForCurrency(std::string_view isoCode) {
  if (isoCode.empty()) return nullptr;
  for (const CultureInfo& c : kCultures) {
    // The invariant row has the code XDR but no name, so a search for XDR finds nothing.
    if (c.isNeutral || c.name.empty()) continue;
    if (EqualsIgnoringCase(c.isoCurrencySymbol, isoCode)) return &c;
  }
  return nullptr;
}

// The digits come without a sign, and the minus goes before the whole text, as in -$5.00. It is
// tested on the rounded value, so -0.001 in dollars is written without one.
std::string FormatCurrency(const Decimal& amount, const CultureInfo& culture) {
  // Padded by hand rather than rescaled, so that no amount is too large to write.
  const Decimal rounded = amount.RoundHalfAwayFromZero(culture.currencyDecimalDigits);
  std::string number = Grouped(rounded.IntegerDigits(), culture.groupSeparator);
  if (culture.currencyDecimalDigits > 0) {
    std::string fraction = rounded.FractionDigits();
    // Rounding leaves at most this many digits, so this only pads: 1234.5 in en-US has the
    // fraction "5", which becomes "50".
    fraction.resize(static_cast<std::size_t>(culture.currencyDecimalDigits), '0');
    number += std::string(culture.decimalSeparator) + fraction;
  }
  const std::string symbol(culture.currencySymbol);
  std::string out;
  switch (culture.positivePattern) {
    case CurrencyPattern::SymbolBefore: out = symbol + number; break;
    case CurrencyPattern::SymbolAfter: out = number + symbol; break;
    case CurrencyPattern::SymbolBeforeSpaced: out = symbol + " " + number; break;
    case CurrencyPattern::SymbolAfterSpaced: out = number + " " + symbol; break;
  }
  // Prices are never negative; a negative amount still reads as one.
  return rounded.IsNegative() ? "-" + out : out;
}

std::string FormatInvariant(const Decimal& amount) { return amount.ToString(); }

}  // namespace engine
