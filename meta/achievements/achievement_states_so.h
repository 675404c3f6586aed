#pragma once
// The saved states of the unlocked achievements ("_ach"): {"States": [{"ID", "Unlocked",
// "Claimed"}, ...]}. A leveled achievement has one state per unlocked level, under the level's id.
// States is null until the first save.

#include <optional>
#include <string>
#include <vector>

#include "core/saving/a_save_object.h"

namespace zindle::achievements {

struct AchievementState {
  std::string ID;
  bool Unlocked = false;
  bool Claimed = false;

  template <class V>
  void Describe(V& v) {
    v("ID", ID);
    v("Unlocked", Unlocked);
    v("Claimed", Claimed);
  }
  friend bool operator==(const AchievementState&, const AchievementState&) = default;
};

class AchievementStatesSO : public ASaveObject {
 public:
  std::optional<std::vector<AchievementState>> States;

  void WriteDefaults() override { States.reset(); }

  template <class V>
  void Describe(V& v) {
    v("States", States);
  }
};

}  // namespace zindle::achievements
