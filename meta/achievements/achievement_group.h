#pragma once
// A check group named by its id; two groups with one id are the same group. The seven built-in
// ones: every achievement, every locked one, a once-a-second group nothing checks by itself, the
// every-frame, every-15-frames and every-60-frames groups of a level, and the end of a level.

#include <string>
#include <utility>
#include <vector>

#include "meta/achievements/achievement_interfaces.h"

namespace zindle::achievements {

class AchievementGroup : public IAchievementGroup {
 public:
  AchievementGroup() = default;
  explicit AchievementGroup(std::string id) : _id(std::move(id)) {}
  AchievementGroup(const AchievementGroup&) = default;
  AchievementGroup& operator=(const AchievementGroup&) = default;

  const std::string& ID() const override { return _id; }
  friend bool operator==(const AchievementGroup& a, const AchievementGroup& b) { return a._id == b._id; }

  static const AchievementGroup& All();
  static const AchievementGroup& AllLocked();
  static const AchievementGroup& Global_1STimerGroup();
  static const AchievementGroup& LevelEachFrameGroup();
  static const AchievementGroup& Level15FramesGroup();
  static const AchievementGroup& Level60FramesGroup();
  static const AchievementGroup& LevelEndGroup();
  // The seven, in the order above.
  static const std::vector<AchievementGroup>& GetAll();

 private:
  std::string _id;
};

}  // namespace zindle::achievements
