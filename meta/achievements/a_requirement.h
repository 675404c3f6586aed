#pragma once
// One condition of an achievement. Once it has held it stays met: the flag is never cleared.
// Kinds are written with their "$type" (the game registers its own under ARequirement).

#include "meta/achievements/achievement_interfaces.h"

namespace zindle::achievements {

class ARequirement : public IUnlockable {
 public:
  bool Unlocked() const override { return _unlocked; }

  template <class V>
  void Describe(V&) {}

 protected:
  bool _unlocked = false;
};

}  // namespace zindle::achievements
