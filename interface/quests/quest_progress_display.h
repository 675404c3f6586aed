#pragma once
// How a quest row shows its progress: a bar with "count/required", or, for the main quest, a row
// of checkmarks of which the first `count` are on.

#include <vector>

#include "platform/engine/object.h"
#include "view/tree/a_view_behaviour.h"

namespace engine {
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace zindle {

class AQuestProgressDisplay : public AViewBehaviour {
 public:
  virtual void UpdateProgress(int currentCount, int requiredCount, float completedRatio) = 0;
};

class QuestProgressBar : public AQuestProgressDisplay {
 public:
  // ---- editor data; each may be missing ----
  engine::Ref<engine::Text> ProgressText;
  engine::Ref<engine::Image> ProgressFill;

  void UpdateProgress(int currentCount, int requiredCount, float completedRatio) override;
};

class MainQuestProgressDisplay : public AQuestProgressDisplay {
 public:
  // Needs at least as many entries as the required count, else nothing changes.
  std::vector<engine::Ref<engine::GameObject>> Checkmarks;

  void UpdateProgress(int currentCount, int requiredCount, float completedRatio) override;
};

}  // namespace zindle
