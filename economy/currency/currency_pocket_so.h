#pragma once
// The saved record of one pocket inside the currency save file.
//   {"$type":"_CDbl","id":"coins","V":1250.0}   {"$type":"_CInt","id":"gems","V":3}
//
// A balance read from a file is a finite number, never negative: "NaN", "Infinity" or -5 is a bad
// member, reported by the reader's own error, so the storage treats it like a member of the wrong
// type (the file is copied aside, the built-in value used) instead of paying it out and saving it
// back.

#include <cmath>
#include <string>
#include <type_traits>
#include <utility>

#include "platform/serialization/json.h"
#include "platform/serialization/serializer.h"

namespace zindle {

// What a balance and an amount given to a change must be.
template <class T>
bool IsFiniteNonNegative(T value) {
  if constexpr (std::is_floating_point_v<T>) {
    return std::isfinite(value) && value >= 0;
  } else {
    return value >= 0;
  }
}

class ACurrencyPocketSO {
 public:
  virtual ~ACurrencyPocketSO() = default;
  std::string CurrencyID;

  // Copies the other record's value (not its id) when it is of the same kind.
  virtual bool OverrideWith(const ACurrencyPocketSO& other) = 0;
  // The class name, as the mismatch message writes it.
  virtual const char* KindName() const = 0;

  template <class V>
  void Describe(V& v) {
    v("id", CurrencyID);
  }

 protected:
  ACurrencyPocketSO() = default;
  explicit ACurrencyPocketSO(std::string id) : CurrencyID(std::move(id)) {}
};

template <class T>
class CurrencyPocketSOT : public ACurrencyPocketSO {
 public:
  T Value{};
  CurrencyPocketSOT() = default;
  CurrencyPocketSOT(std::string id, T value) : ACurrencyPocketSO(std::move(id)), Value(value) {}

  bool OverrideWith(const ACurrencyPocketSO& other) override {
    const auto* same = dynamic_cast<const CurrencyPocketSOT*>(&other);
    if (same == nullptr) return false;
    Value = same->Value;
    return true;
  }

  template <class V>
  void Describe(V& v) {
    ACurrencyPocketSO::Describe(v);
    v("V", Value);
    if constexpr (std::is_same_v<V, engine::json::JsonReader>) {
      if (!IsFiniteNonNegative(Value)) {
        Value = T{};
        engine::json::JsonError error("[" + std::string(KindName()) + "]",
                                      "Describe() - the balance of '" + CurrencyID +
                                          "' is not a finite number of zero or more");
        error.PrependKey("V");
        throw error;
      }
    }
  }
};

class CurrencyPocketIntSO final : public CurrencyPocketSOT<int> {
 public:
  using CurrencyPocketSOT<int>::CurrencyPocketSOT;
  const char* KindName() const override { return "CurrencyPocketIntSO"; }
};

class CurrencyPocketDoubleSO final : public CurrencyPocketSOT<double> {
 public:
  using CurrencyPocketSOT<double>::CurrencyPocketSOT;
  const char* KindName() const override { return "CurrencyPocketDoubleSO"; }
};

}  // namespace zindle
