#pragma once
// Whether a celebration animation is playing. The character's animator state behaviour sets it on
// entering and leaving a celebration state; the level manager waits on it (up to its maximum)
// before it completes a level. Class-level; the reload reset clears it.

namespace zindle {

class CelebrationState {
 public:
  CelebrationState() = delete;
  static bool IsCelebrationInProgress() { return _isCelebrationInProgress; }
  static void SetCelebrationInProgress(bool value);

 private:
  static void RegisterReset();
  static inline bool _isCelebrationInProgress = false;
};

}  // namespace zindle
