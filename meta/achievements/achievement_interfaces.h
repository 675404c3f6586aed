#pragma once
// The faces of the achievements framework: something that unlocks, an achievement that can also be
// claimed and carries its ids on the four outside achievement services, a named one sorted into
// check groups, and a group.
//
// The framework's types live in zindle::achievements, since gameplay has a
// requirement base of the same name for its own conditions.

#include <string>
#include <vector>

namespace zindle::achievements {

class IUnlockable {
 public:
  virtual ~IUnlockable() = default;
  virtual bool Unlocked() const = 0;
  // Tests the conditions again (deepCheck) or only reads what they answered last, and unlocks
  // when all hold; answers whether it is unlocked.
  virtual bool CheckUnlocked(bool deepCheck) = 0;
};

class IAchievementBase : public virtual IUnlockable {
 public:
  virtual bool Claimed() const = 0;
  virtual void SetClaimed(bool claimed) = 0;
  virtual const std::string& AndroidID() const = 0;
  virtual const std::string& AmazonID() const = 0;
  virtual const std::string& IosID() const = 0;
  virtual const std::string& WebID() const = 0;
  virtual void Unlock() = 0;
  virtual bool IsClaimable() const = 0;
};

class IAchievement : public virtual IAchievementBase {
 public:
  virtual std::string ID() const = 0;
  // The ids of the groups it is checked in; the manager edits it as it sorts the achievement.
  virtual std::vector<std::string>& Groups() = 0;
};

class IAchievementGroup {
 public:
  virtual ~IAchievementGroup() = default;
  virtual const std::string& ID() const = 0;
};

}  // namespace zindle::achievements
