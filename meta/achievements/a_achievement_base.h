#pragma once
// What every achievement and achievement level shares: the check that unlocks it once all its
// requirements hold. The state itself (unlocked, claimed, just unlocked) is kept by the kind.

#include <memory>
#include <vector>

#include "meta/achievements/a_requirement.h"
#include "meta/achievements/achievement_interfaces.h"

namespace zindle::achievements {

using Requirements = std::vector<std::unique_ptr<ARequirement>>;

class AAchievementBase : public virtual IAchievementBase {
 public:
  virtual Requirements& GetRequirements() = 0;
  virtual void SetUnlocked(bool unlocked) = 0;
  virtual void SetJustUnlockedFlag(bool justUnlocked) = 0;

  // Unlocks when every requirement holds: tested again with deepCheck, else as each last
  // answered. One without requirements unlocks at its first check. A requirement that could not
  // be read (null) never holds.
  bool CheckUnlocked(bool deepCheck) final;

  template <class V>
  void Describe(V&) {}
};

// An achievement with an id and its check groups.
class AAchievement : public AAchievementBase, public virtual IAchievement {
 public:
  template <class V>
  void Describe(V& v) {
    AAchievementBase::Describe(v);
  }
};

}  // namespace zindle::achievements
