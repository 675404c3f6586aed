#pragma once
// The small assets that give a window a default result: the untyped base, the typed value and
// its three kinds.

#include <any>
#include <string>

#include "platform/engine/object.h"

namespace zindle {

// A default result asset. ACustomReturnValue<> is the untyped base, ACustomReturnValue<T> a typed
// value; GetValue() boxes the value with its exact type (a bool stays a bool).
template <class T = void>
class ACustomReturnValue;

template <>
class ACustomReturnValue<void> : public engine::ScriptableObject {
 public:
  using engine::ScriptableObject::ScriptableObject;
  virtual std::any GetValue() const = 0;
};

template <class T>
class ACustomReturnValue : public ACustomReturnValue<void> {
 public:
  using ACustomReturnValue<void>::ACustomReturnValue;
  std::any GetValue() const override { return std::any(Value); }

  T Value{};
};

class BoolReturnValue : public ACustomReturnValue<bool> {
 public:
  using ACustomReturnValue<bool>::ACustomReturnValue;
};

class IntReturnValue : public ACustomReturnValue<int> {
 public:
  using ACustomReturnValue<int>::ACustomReturnValue;
};

class StringReturnValue : public ACustomReturnValue<std::string> {
 public:
  using ACustomReturnValue<std::string>::ACustomReturnValue;
};

}  // namespace zindle
