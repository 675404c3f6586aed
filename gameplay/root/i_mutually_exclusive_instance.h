#pragma once
// A member of a mutual-exclusion group: something that can be switched on and off and that ranks
// by a priority (smaller wins).

namespace zindle {

class IMutuallyExclusiveInstance {
 public:
  virtual ~IMutuallyExclusiveInstance() = default;
  virtual bool IsActiveMutex() const = 0;
  virtual void SetActiveMutex(bool active) = 0;
  virtual int GetPriorityForMutex() const = 0;
};

}  // namespace zindle
