#pragma once
// The amounts that travel everywhere outside the wallet: a definition plus a number, passed by
// value, of int or double kind.

#include <string>
#include <type_traits>

#include "economy/currency/currency_definition.h"
#include "economy/currency/currency_definitions.h"
#include "platform/serialization/serializer.h"

namespace zindle {

class ICurrencyAmount {
 public:
  virtual ~ICurrencyAmount() = default;
  virtual std::string GetID() const = 0;
  // Members are described by the two kinds of amount.
  template <class V>
  void Describe(V&) {}
};

// Shared by both kinds of amount. An amount read with an id that resolves to no definition keeps
// that id and writes it back, so a currency missing from one build is not lost from the file.
template <class T, class Def, const char* Undefined>
class CurrencyAmountT : public ICurrencyAmount {
 public:
  Def* CurrencyDefinition = nullptr;
  T Value{};

  CurrencyAmountT() = default;
  CurrencyAmountT(Def* currency, T value) : CurrencyDefinition(currency), Value(value) {}
  CurrencyAmountT(const std::string& uniqueID, T value)
      : CurrencyDefinition(CurrencyDefinitions::GetDefinition<Def>(uniqueID)), Value(value) {
    if (CurrencyDefinition == nullptr) _unresolvedID = uniqueID;
  }

  // The definition's id; without one, the id the amount was read or built with, else the
  // fixed "undefined" id that matches no currency.
  std::string UniqueID() const {
    if (CurrencyDefinition != nullptr) return CurrencyDefinition->UniqueID;
    return _unresolvedID.empty() ? std::string(Undefined) : _unresolvedID;
  }
  std::string GetID() const override { return UniqueID(); }
  // The id a wallet looks pockets up by: an amount without a definition matches no pocket.
  std::string PocketID() const { return CurrencyDefinition != nullptr ? CurrencyDefinition->UniqueID : std::string(Undefined); }

  int CompareTo(const CurrencyAmountT& other) const {
    if (CurrencyDefinition == nullptr || other.CurrencyDefinition == nullptr) return 0;
    if (CurrencyDefinition != other.CurrencyDefinition) return 0;
    if (Value < other.Value) return -1;
    if (Value > other.Value) return 1;
    return 0;
  }

  template <class V>
  void Describe(V& v) {
    std::string uid = UniqueID();
    v("UID", uid);
    v("V", Value);
    if constexpr (std::is_same_v<V, engine::json::JsonReader>) {
      CurrencyDefinition = CurrencyDefinitions::GetDefinition<Def>(uid);
      _unresolvedID = CurrencyDefinition == nullptr && uid != Undefined ? uid : std::string();
    }
  }

 private:
  std::string _unresolvedID;
};

inline constexpr char kUndefinedIntID[] = "_undefInt";
inline constexpr char kUndefinedDoubleID[] = "_undefDbl";

class CurrencyAmountInt final : public CurrencyAmountT<int, CurrencyDefinitionInt, kUndefinedIntID> {
 public:
  using CurrencyAmountT::CurrencyAmountT;
};

class CurrencyAmountDouble final : public CurrencyAmountT<double, CurrencyDefinitionDouble, kUndefinedDoubleID> {
 public:
  using CurrencyAmountT::CurrencyAmountT;
  friend CurrencyAmountDouble operator*(double scalar, const CurrencyAmountDouble& amount) {
    CurrencyAmountDouble result = amount;
    result.Value = amount.Value * scalar;
    return result;
  }
};

}  // namespace zindle
