#pragma once
// Read-only value assets: the counterpart of the variables for values fixed in the editor.

#include <string>
#include <utility>

#include "platform/engine/object.h"

namespace zindle {

template <class T = void>
class AConstant;

// The type-free view of a constant.
template <>
class AConstant<void> : public engine::ScriptableObject {
 public:
  using engine::ScriptableObject::ScriptableObject;
};

template <class T>
class AConstant : public AConstant<void> {
 public:
  using ValueType = T;

  explicit AConstant(std::string name = {}, T value = T{}) : AConstant<void>(std::move(name)), _value(std::move(value)) {}

  const T& Value() const { return _value; }
  operator const T&() const { return _value; }

 protected:
  T _value;
};

// An object template to instantiate, named by the path under which the engine registered it.
class PrefabReference : public AConstant<std::string> {
 public:
  using AConstant<std::string>::AConstant;
};

}  // namespace zindle
