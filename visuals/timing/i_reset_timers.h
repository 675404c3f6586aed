#pragma once
// Components whose timers a whole hierarchy can restart at once (TimeAnimatorEngine::ResetAllTimers).

namespace zindle::visuals {

class IResetTimers {
 public:
  virtual ~IResetTimers() = default;
  virtual void ResetTimers() = 0;
  virtual bool isActiveAndEnabled() const = 0;
};

}  // namespace zindle::visuals
