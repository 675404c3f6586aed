#pragma once
// The banner that announces each completed quest. One shows at once when the shared banner clock
// allows it; later ones wait in a queue that a per-frame routine works through, one every
// kInterval seconds of game time (so the queue holds while time stands still). A claimed quest
// leaves the queue; when it is the one on show, the banner is reset and the next may show at once.

#include <deque>
#include <memory>

#include "interface/quests/a_quest_popup.h"
#include "platform/engine/object.h"
#include "platform/engine/routine.h"

namespace engine {
class Animator;
}

namespace zindle {

class EventQuestClaimed;
class EventQuestCompleted;

class QuestCompletedPopUp : public AQuestPopUp {
 public:
  static constexpr const char* kShowTrigger = "QuestCompleted";
  static constexpr const char* kResetTrigger = "Reset";

  // ---- editor data ----
  engine::Ref<engine::Animator> Animator;

  void Start() override;
  void OnDestroy() override;

  void OnQuestCompleted(EventQuestCompleted& e);
  void OnQuestClaimed(EventQuestClaimed& e);
  void ShowPopup(const std::shared_ptr<Quest>& quest);

  std::size_t QueuedCount() const { return _queue.size(); }

 private:
  engine::Routine ProcessQueue();

  std::deque<std::shared_ptr<Quest>> _queue;
  engine::Coroutine _queueRoutine;
  bool _registered = false;
};

}  // namespace zindle
