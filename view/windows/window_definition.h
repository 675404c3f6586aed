#pragma once
// The data side of a window: the definition asset that names a window and says how it is loaded
// and kept, the result handed to the opener when it has closed, and the small assets that give a
// window a default result.

#include <any>
#include <string>

#include "platform/engine/object.h"

namespace zindle {

enum class WindowPreloadSetting : int {
  Preload = 0,         // loaded by the preload passes and kept after closing
  LoadAndStore = 1,    // loaded at the first opening and kept after closing
  LoadAndDestroy = 2,  // loaded at every opening and destroyed at every close
};

// How a put-away window is kept.
enum class WindowHidingBehaviour : int {
  Hide = 0,        // the object stays active; the controller makes it invisible and non-blocking
  Deactivate = 1,  // the object is deactivated
};

// Compared by identity of the asset; ID is unique within the manager's list.
class WindowDefinition : public engine::ScriptableObject {
 public:
  using engine::ScriptableObject::ScriptableObject;

  std::string ID;
  // The path of the window's template among the engine's resources.
  std::string ResourcePath;
  WindowPreloadSetting PreloadSetting = WindowPreloadSetting::LoadAndDestroy;
  WindowHidingBehaviour PoolingBehaviour = WindowHidingBehaviour::Hide;
};

// What a closed window hands back to its opener. An empty Result is "no result".
struct WindowReturnData {
  engine::Ref<zindle::WindowDefinition> WindowDefinition;
  int UniqueID = 0;
  std::any Result;

  WindowReturnData() = default;
  WindowReturnData(zindle::WindowDefinition* windowDefinition, int uniqueID, std::any result)
      : WindowDefinition(windowDefinition), UniqueID(uniqueID), Result(std::move(result)) {}
};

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
