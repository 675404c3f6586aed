#pragma once
// Canvas-group faders shown from shared variables. While the view is shown they follow the change
// events of their variables: the group is set at once when the view shows and faded on every
// change after that.
//
//   ShowIfNotNull       shown while Variable is set and its value is not null
//   ShowIfEqualToAnyOf  shown while Variable's value is the very same object as the value of one of
//                       the variables of EqualToAnyOf (identity, not equality: two equal numbers
//                       are two values, never the same object; a null value is the same as a null
//                       value, and an unset Variable counts as null). Empty slots of the list take
//                       no part at all, so the default two empty slots never show the group.
//
// A slot holds a variable of any value type together with how to tell which object its value is.

#include <cstddef>
#include <memory>
#include <type_traits>
#include <vector>

#include "core/variables/a_variable.h"
#include "view/components/canvas_group_fader.h"
#include "platform/engine/object.h"
#include "platform/signals/delegate.h"

namespace zindle {

// A variable's value seen as an object reference.
struct ValueIdentity {
  enum class Kind { Null, Object, Value };
  Kind kind = Kind::Null;
  // The object for Kind::Object.
  const void* object = nullptr;

  bool IsNull() const { return kind == Kind::Null; }
  // Null is the same as null and an object the same as itself; plain values are never the same.
  bool SameAs(const ValueIdentity& other) const {
    if (kind != other.kind) return false;
    if (kind == Kind::Null) return true;
    return kind == Kind::Object && object == other.object;
  }

  template <class P>
  static ValueIdentity OfPointer(const P* pointer) {
    if (pointer == nullptr) return {};
    return {Kind::Object, engine::detail::IdentityOf(pointer)};
  }
};

namespace detail {
// Plain values (numbers, flags, strings, vectors) are values, not objects.
template <class T>
struct ValueIdentityOf {
  static ValueIdentity Of(const T&) { return {ValueIdentity::Kind::Value, nullptr}; }
};
template <class U>
struct ValueIdentityOf<U*> {
  static ValueIdentity Of(U* value) { return ValueIdentity::OfPointer(value); }
};
// A handle reads through Get(): a destroyed target is null.
template <class U>
struct ValueIdentityOf<engine::Ref<U>> {
  static ValueIdentity Of(const engine::Ref<U>& value) { return ValueIdentity::OfPointer(value.Get()); }
};
template <class U>
struct ValueIdentityOf<std::shared_ptr<U>> {
  static ValueIdentity Of(const std::shared_ptr<U>& value) { return ValueIdentity::OfPointer(value.get()); }
};
template <>
struct ValueIdentityOf<std::nullptr_t> {
  static ValueIdentity Of(std::nullptr_t) { return {}; }
};
}  // namespace detail

class VariableSlot {
 public:
  VariableSlot() = default;
  VariableSlot(std::nullptr_t) {}
  template <class V>
    requires std::is_base_of_v<AVariable<typename V::ValueType>, V>
  VariableSlot(V* variable)
      : _variable(variable), _identity(variable != nullptr ? &IdentityOf<typename V::ValueType> : nullptr) {}

  AVariable<>* Get() const { return _variable.Get(); }
  AVariable<>* operator->() const { return Get(); }
  explicit operator bool() const { return Get() != nullptr; }

  // The current value as an object; null for an empty slot.
  ValueIdentity Identity() const {
    AVariable<>* variable = Get();
    if (variable == nullptr || _identity == nullptr) return {};
    return _identity(*variable);
  }

 private:
  template <class T>
  static ValueIdentity IdentityOf(const AVariable<>& variable) {
    return detail::ValueIdentityOf<T>::Of(static_cast<const AVariable<T>&>(variable).Value());
  }

  engine::Ref<AVariable<>> _variable;
  ValueIdentity (*_identity)(const AVariable<>&) = nullptr;
};

class AShowIf : public CanvasGroupFader {
 public:
  // ---- editor data ----
  VariableSlot Variable;

  virtual bool EvaluateState() const = 0;

  void OnShow() override;
  void OnHide() override;

  // Fades to the evaluated state.
  void UpdateState();
  void UpdateStateImmediately();

 protected:
  // Follows the variable's change events until the view hides (one subscription per variable).
  void Watch(AVariable<>* variable);

 private:
  engine::Delegate<void()> ChangeHandler();

  std::vector<engine::Ref<AVariable<>>> _watched;
};

class ShowIfNotNull : public AShowIf {
 public:
  bool EvaluateState() const override;
};

class ShowIfEqualToAnyOf : public AShowIf {
 public:
  // ---- editor data ----
  std::vector<VariableSlot> EqualToAnyOf = std::vector<VariableSlot>(2);

  bool EvaluateState() const override;

  void OnShow() override;
};

}  // namespace zindle
