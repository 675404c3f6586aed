#pragma once
// Answers the level index from which a feature is available; the feature hints read it to tell a
// locked feature from an unlocked one.

namespace zindle {

class IUnlockLevelProvider {
 public:
  virtual ~IUnlockLevelProvider() = default;
  virtual int GetUnlockLevel() const = 0;
};

}  // namespace zindle
