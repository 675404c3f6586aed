#pragma once
// A pocket: the live balance of one currency in one wallet. The real value is the balance (saved,
// checked, changed); the display value is what counters show and only moves when someone applies
// or animates a change entry.

#include <glm/vec3.hpp>

#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <variant>

#include "core/saving/a_save_object_dirty.h"
#include "economy/currency/currency_amount.h"
#include "economy/currency/currency_change.h"
#include "economy/currency/currency_definition.h"
#include "platform/signals/signal.h"

namespace zindle {

class ACurrencyPocket {
 public:
  virtual ~ACurrencyPocket() = default;
  ACurrencyPocket(const ACurrencyPocket&) = delete;
  ACurrencyPocket& operator=(const ACurrencyPocket&) = delete;

  virtual void Dispose() = 0;
  virtual ISaveObjectDirty* Saving() const = 0;
  virtual ABaseCurrencyDefinition* BaseDefinition() const = 0;
  virtual ACurrencyPocketSO* PocketSO() const = 0;
  virtual void SyncDisplayValue() = 0;

 protected:
  ACurrencyPocket() = default;
};

template <class T>
class ACurrencyPocketT;

// The warning of a refused change: "[<pocketClass>] <operation> - ...".
void LogRefusedCurrencyChange(const char* pocketClass, const char* operation, const std::string& currencyID,
                              double amount, double balance);

// The result of a real-value change; applied to the display value or animated later. It refers
// to its pocket weakly: an entry outliving its pocket does nothing.
template <class T>
class CurrencyPocketChangeEntry {
 public:
  CurrencyPocketChangeEntry() = default;
  CurrencyPocketChangeEntry(CurrencyChangeOf<T> change, std::weak_ptr<ACurrencyPocketT<T>> pocket)
      : _isValid(true), CurrencyChange_(change), _pocket(std::move(pocket)) {}
  static CurrencyPocketChangeEntry GetInvalid() { return {}; }

  bool IsValid() const { return _isValid; }
  const zindle::CurrencyChangeOf<T>& CurrencyChange() const { return CurrencyChange_; }
  std::shared_ptr<ACurrencyPocketT<T>> CurrencyPocket() const { return _pocket.lock(); }

  void ApplyToDisplayValue() const;
  void Animate(std::optional<glm::vec3> fromPosition, float delay) const;

 private:
  bool _isValid = false;
  CurrencyChangeOf<T> CurrencyChange_{};
  std::weak_ptr<ACurrencyPocketT<T>> _pocket;
};

using CurrencyPocketChangeEntryInt = CurrencyPocketChangeEntry<int>;
using CurrencyPocketChangeEntryDouble = CurrencyPocketChangeEntry<double>;
// An entry of either kind where the kind is known only at run time; monostate is none.
using IUpdateCurrencyDisplayValue = std::variant<std::monostate, CurrencyPocketChangeEntryInt, CurrencyPocketChangeEntryDouble>;

template <class T>
class ACurrencyPocketT : public ACurrencyPocket, public std::enable_shared_from_this<ACurrencyPocketT<T>> {
 public:
  using Change = CurrencyChangeOf<T>;
  using CurrencyChange = CurrencyChangeOf<T>;
  using AnimatedChange = CurrencyAnimatedChange<T>;
  using Entry = CurrencyPocketChangeEntry<T>;
  using ChangeSignal = engine::Signal<ACurrencyPocketT*, Change>;
  using AnimateSignal = engine::Signal<ACurrencyPocketT*, AnimatedChange>;

  ACurrencyDefinition<T>* Definition() const { return _definition; }
  ABaseCurrencyDefinition* BaseDefinition() const override { return _definition; }
  ISaveObjectDirty* Saving() const override { return SaveObject; }
  ACurrencyPocketSO* PocketSO() const override { return _record.get(); }
  const std::shared_ptr<CurrencyPocketSOT<T>>& Record() const { return _record; }

  T Value() const { return _value; }
  T DisplayValue() const { return _displayValue; }
  // A value that is not a number is refused (logged), the counter keeps what it shows.
  void SetDisplayValue(T value) {
    if constexpr (std::is_floating_point_v<T>) {
      if (!std::isfinite(value)) {
        RefuseChange("SetDisplayValue()", value);
        return;
      }
    }
    const T previous = _displayValue;
    _displayValue = value;
    DispatchOnDisplayValueChanged(Change(previous, value));
  }

  // An amount that is not a finite number of zero or more, or a result out of the kind's range, is
  // refused: logged, the balance kept, nothing raised, and the entry is invalid. Spending beyond
  // the balance is allowed and gives a negative balance.
  Entry Add(T value) {
    T result{};
    if (!IsFiniteNonNegative(value) || !Sum(_value, value, result)) return RefuseChange("Add()", value);
    return SetValue(result);
  }
  Entry Subtract(T value) {
    T result{};
    if (!IsFiniteNonNegative(value) || !Sum(_value, -value, result)) return RefuseChange("Subtract()", value);
    return SetValue(result);
  }
  Entry Set(T value) {
    if (!IsFiniteNonNegative(value)) return RefuseChange("Set()", value);
    return SetValue(value);
  }
  // The raw change under Add, Subtract and Set; only a value that is not a number is refused.
  Entry SetValue(T value) {
    if constexpr (std::is_floating_point_v<T>) {
      if (!std::isfinite(value)) return RefuseChange("SetValue()", value);
    }
    const T previous = _value;
    _value = value;
    SaveValue(value);
    return DispatchChange(previous);
  }
  void SaveValue(T value) {
    if (_record) _record->Value = value;
  }

  T ApplyChangeToDisplayValue(const Change& change) {
    SetDisplayValue(_displayValue + (change.CurrentValue - change.PreviousValue));
    return _displayValue;
  }
  T AddDisplayValue(T value) {
    SetDisplayValue(_displayValue + value);
    return _displayValue;
  }
  T SubtractDisplayValue(T value) {
    SetDisplayValue(_displayValue - value);
    return _displayValue;
  }
  void SyncDisplayValue() override { SetDisplayValue(_value); }

  Entry DispatchChange(T previousValue) {
    const Change change(previousValue, _value);
    DispatchOnValueChanged(change);
    return Entry(change, this->weak_from_this());
  }
  void DispatchOnValueChanged(const Change& change) {
    if (!_disposed) _signalOnCurrencyChange.Emit(this, change);
  }
  void DispatchOnDisplayValueChanged(const Change& change) {
    if (!_disposed) _signalOnCurrencyDisplayValueChange.Emit(this, change);
  }
  void DispatchOnCurrencyAnimateChange(const AnimatedChange& change) {
    if (!_disposed) _signalOnCurrencyAnimateChange.Emit(this, change);
  }

  ChangeSignal& SignalOnCurrencyChange() { return _signalOnCurrencyChange; }
  ChangeSignal& SignalOnCurrencyDisplayValueChange() { return _signalOnCurrencyDisplayValueChange; }
  AnimateSignal& SignalOnCurrencyAnimateChange() { return _signalOnCurrencyAnimateChange; }

  void Dispose() override {
    _disposed = true;
    _definition = nullptr;
    SaveObject = nullptr;
    _signalOnCurrencyChange.Clear();
    _signalOnCurrencyDisplayValueChange.Clear();
    _signalOnCurrencyAnimateChange.Clear();
  }
  bool IsDisposed() const { return _disposed; }

  ISaveObjectDirty* SaveObject = nullptr;

 protected:
  ACurrencyPocketT(ACurrencyDefinition<T>* definition, std::shared_ptr<CurrencyPocketSOT<T>> record,
                   ISaveObjectDirty* saveObject)
      : SaveObject(saveObject), _definition(definition), _record(std::move(record)) {
    if (_record) _value = _record->Value;
  }

 private:
  // False when the sum leaves the kind's range (an int overflows, a double becomes infinite).
  static bool Sum(T a, T b, T& out) {
    if constexpr (std::is_floating_point_v<T>) {
      out = a + b;
      return std::isfinite(out);
    } else {
      return !__builtin_add_overflow(a, b, &out);
    }
  }
  Entry RefuseChange(const char* operation, T value) const {
    LogRefusedCurrencyChange(std::is_floating_point_v<T> ? "CurrencyPocketDouble" : "CurrencyPocketInt", operation,
                             _definition != nullptr ? _definition->UniqueID : std::string(), static_cast<double>(value),
                             static_cast<double>(_value));
    return Entry::GetInvalid();
  }

  ACurrencyDefinition<T>* _definition;
  std::shared_ptr<CurrencyPocketSOT<T>> _record;
  T _value{};
  T _displayValue{};
  bool _disposed = false;
  ChangeSignal _signalOnCurrencyChange;
  ChangeSignal _signalOnCurrencyDisplayValueChange;
  AnimateSignal _signalOnCurrencyAnimateChange;
};

class CurrencyPocketInt final : public ACurrencyPocketT<int> {
 public:
  CurrencyPocketInt(CurrencyDefinitionInt* definition, std::shared_ptr<CurrencyPocketIntSO> record,
                    ISaveObjectDirty* saveObject)
      : ACurrencyPocketT<int>(definition, std::move(record), saveObject) {}
  CurrencyDefinitionInt* Definition() const { return static_cast<CurrencyDefinitionInt*>(ACurrencyPocketT<int>::Definition()); }
};

class CurrencyPocketDouble final : public ACurrencyPocketT<double> {
 public:
  CurrencyPocketDouble(CurrencyDefinitionDouble* definition, std::shared_ptr<CurrencyPocketDoubleSO> record,
                       ISaveObjectDirty* saveObject)
      : ACurrencyPocketT<double>(definition, std::move(record), saveObject) {}
  CurrencyDefinitionDouble* Definition() const {
    return static_cast<CurrencyDefinitionDouble*>(ACurrencyPocketT<double>::Definition());
  }
};

template <class T>
void CurrencyPocketChangeEntry<T>::ApplyToDisplayValue() const {
  if (!_isValid) return;
  if (auto pocket = _pocket.lock()) pocket->ApplyChangeToDisplayValue(CurrencyChange_);
}

template <class T>
void CurrencyPocketChangeEntry<T>::Animate(std::optional<glm::vec3> fromPosition, float delay) const {
  if (!_isValid) return;
  if (auto pocket = _pocket.lock()) pocket->DispatchOnCurrencyAnimateChange(CurrencyAnimatedChange<T>(CurrencyChange_, fromPosition, delay));
}

}  // namespace zindle
