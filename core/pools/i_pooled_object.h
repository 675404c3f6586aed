#pragma once

namespace zindle {

// Implemented by a component on a pooled object to hear when the object leaves and re-enters its
// pool. OnTakenOut comes after the object is activated; OnWillRecycle while it is still active,
// before it is moved back and deactivated.
class IPooledObject {
 public:
  virtual ~IPooledObject() = default;
  virtual void OnTakenOut() = 0;
  virtual void OnWillRecycle() = 0;
};

}  // namespace zindle
