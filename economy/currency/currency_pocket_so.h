#pragma once
// The saved record of one pocket inside the currency save file.
//   {"$type":"_CDbl","id":"coins","V":1250.0}   {"$type":"_CInt","id":"gems","V":3}

#include <string>
#include <utility>

namespace zindle {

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
