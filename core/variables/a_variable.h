#pragma once
// Observable value assets. Components that share a value without knowing each other reference one
// variable asset: writers set Value, readers follow its change events.
//
// AVariable<> is the type-free view of every variable (used by code that shows or tests any
// variable); AVariable<T> holds a value of T. Setting a value equal to the current one does
// nothing; any other value is stored, then OnChanged is raised, then OnValueChanged with the value
// as it is after OnChanged. Callbacks run inside the setter, so one that sets the variable again
// raises a nested round of events before the outer round goes on (the outer round keeps passing the
// value it started with). Loading the asset (its Awake) resets the value to the initial value
// without raising anything.
//
// Equality (VariableEquality<T>, which a value type may specialise): floating-point numbers by
// value with not-a-number equal to not-a-number, vectors component by component under that rule,
// strings by content, pointers by identity, everything else by operator==.
//
// SetValue(std::any) takes exactly a T (for reference types, pointers and handles, also an empty
// std::any or a nullptr, meaning null); anything else, a derived pointer type included, throws
// InvalidCastError, a std::bad_any_cast whose message starts "[AVariable]", and keeps the value.

#include <any>
#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "core/variables/numeric_format.h"
#include "platform/engine/object.h"
#include "platform/signals/event.h"

namespace zindle {

class InvalidCastError : public std::bad_any_cast {
 public:
  explicit InvalidCastError(std::string message) : message_(std::move(message)) {}
  const char* what() const noexcept override { return message_.c_str(); }

 private:
  std::string message_;
};

// A readable name of a type for error messages.
std::string TypeDisplayName(const std::type_info& type);

template <class T>
struct VariableEquality {
  static bool Equals(const T& a, const T& b) {
    if constexpr (std::is_floating_point_v<T>) {
      return a == b || (std::isnan(a) && std::isnan(b));
    } else {
      return a == b;
    }
  }
};

template <glm::length_t L, class F, glm::qualifier Q>
struct VariableEquality<glm::vec<L, F, Q>> {
  static bool Equals(const glm::vec<L, F, Q>& a, const glm::vec<L, F, Q>& b) {
    for (glm::length_t i = 0; i < L; ++i) {
      if (!VariableEquality<F>::Equals(a[i], b[i])) return false;
    }
    return true;
  }
};

// The plain text of a value, for ToString(): booleans "True"/"False", numbers in their shortest
// form in the current culture, strings as they are, vectors "(x, y[, z[, w]])" with two decimals,
// engine objects by name (or "null"). Types without a text fall back to the variable's name.
template <class T>
struct VariableText {
  static constexpr bool Available = std::is_arithmetic_v<T> || std::is_same_v<T, std::string> ||
                                    (std::is_pointer_v<T> && std::is_base_of_v<engine::Object, std::remove_cv_t<std::remove_pointer_t<T>>>);
  static std::string Text(const T& v) {
    if constexpr (std::is_same_v<T, bool>) {
      return v ? "True" : "False";
    } else if constexpr (std::is_integral_v<T>) {
      return NumericFormat::Format(static_cast<std::int64_t>(v), "");
    } else if constexpr (std::is_floating_point_v<T>) {
      return NumericFormat::Format(v, "");
    } else if constexpr (std::is_same_v<T, std::string>) {
      return v;
    } else if constexpr (std::is_pointer_v<T>) {
      return v == nullptr ? std::string("null") : v->Name();
    } else {
      return std::string();
    }
  }
};

template <glm::length_t L, class F, glm::qualifier Q>
struct VariableText<glm::vec<L, F, Q>> {
  static constexpr bool Available = true;
  static std::string Text(const glm::vec<L, F, Q>& v) {
    std::string out = "(";
    for (glm::length_t i = 0; i < L; ++i) {
      if (i > 0) out += ", ";
      out += NumericFormat::Format(v[i], "0.00");
    }
    out += ")";
    return out;
  }
};

template <class T = void>
class AVariable;

// The type-free view of a variable.
template <>
class AVariable<void> : public engine::ScriptableObject {
 public:
  using engine::ScriptableObject::ScriptableObject;

  // Raised on every change, without arguments.
  engine::Event<> OnChanged;

  virtual void SetValue(std::any value) = 0;
  virtual std::any GetValue() const = 0;

  // Raises the change events without a change.
  void ForceUpdate() { DispatchChangeEvent(); }

  virtual std::string ToString() const { return Name(); }
  // The base ignores the format and gives ToString().
  virtual std::string ToString(std::string_view formatString) const {
    (void)formatString;
    return ToString();
  }

 protected:
  virtual void DispatchChangeEvent() { OnChanged.Invoke(); }
};

template <class T>
class AVariable : public AVariable<void> {
 public:
  using ValueType = T;
  using Callback = engine::Delegate<void(const T&)>;

  // Raised after OnChanged with the value.
  engine::Event<const T&> OnValueChanged;

  explicit AVariable(std::string name = {}, T initialValue = T{})
      : AVariable<void>(std::move(name)), _initialValue(initialValue), _value(std::move(initialValue)) {}

  // Editor data: changing it touches neither the value nor any event; it counts from the next load.
  const T& InitialValue() const { return _initialValue; }
  void SetInitialValue(T value) { _initialValue = std::move(value); }

  const T& Value() const { return _value; }
  // The change point.
  void SetValue(const T& value) {
    if (VariableEquality<T>::Equals(value, _value)) return;
    _value = value;
    DispatchChangeEvent();
  }
  // Anything that converts to T (a string literal for a string variable, a double for a float one).
  template <class U>
    requires(!std::is_same_v<std::remove_cvref_t<U>, T> && !std::is_same_v<std::remove_cvref_t<U>, std::any> &&
             std::is_convertible_v<U, T>)
  void SetValue(U&& value) {
    SetValue(static_cast<const T&>(T(std::forward<U>(value))));
  }

  operator const T&() const { return _value; }

  std::any GetValue() const override { return std::any(_value); }

  void SetValue(std::any value) override {
    if (value.type() == typeid(T)) {
      SetValue(std::any_cast<const T&>(value));
      return;
    }
    if constexpr (std::is_constructible_v<T, std::nullptr_t>) {
      // A reference type (pointer or handle): nothing means null.
      if (!value.has_value() || value.type() == typeid(std::nullptr_t)) {
        SetValue(static_cast<const T&>(T(nullptr)));
        return;
      }
    }
    throw InvalidCastError("[AVariable] SetValue() - Cannot set " + Name() + " (" + TypeDisplayName(typeid(T)) +
                           ") from a value of type " +
                           (value.has_value() ? TypeDisplayName(value.type()) : std::string("null")));
  }

  // Subscribes the callback to OnValueChanged once (an earlier subscription of it is replaced) and
  // calls it at once with the current value.
  void RegisterAutoUpdate(Callback autoUpdateCallback) {
    if (!autoUpdateCallback) {
      throw std::invalid_argument("[AVariable] RegisterAutoUpdate() - Callback is null");
    }
    OnValueChanged.Remove(autoUpdateCallback);
    OnValueChanged.Add(autoUpdateCallback);
    const T current = _value;
    autoUpdateCallback(current);
  }

  void UnregisterAutoUpdate(const Callback& autoUpdateCallback) { OnValueChanged.Remove(autoUpdateCallback); }

  using AVariable<void>::ToString;
  std::string ToString() const override {
    if constexpr (VariableText<T>::Available) {
      return VariableText<T>::Text(_value);
    } else {
      return AVariable<void>::ToString();
    }
  }

  // Loading the asset starts it from its initial value, silently.
  void Awake() override { _value = _initialValue; }

 protected:
  void DispatchChangeEvent() override {
    OnChanged.Invoke();
    // A copy: a callback that sets the variable again must not change what the later callbacks of
    // this round receive.
    const T current = _value;
    OnValueChanged.Invoke(current);
  }

 private:
  T _initialValue;
  T _value;
};

}  // namespace zindle
