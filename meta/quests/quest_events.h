#pragma once
// The events of a quest's life, raised on the game's bus (ZindleGame::EventAggregator()).
//
// Each carries the quest as a shared pointer: the board drops a claimed or cancelled quest while
// the event is still being handled, and a listener may keep it. On the increment that completes a
// quest, EventQuestCompleted is raised before EventQuestProgress.

#include <memory>
#include <string>

#include "core/event_bus/event_aggregator.h"

namespace zindle {

class Quest;

enum class QuestCancelSourceType : int {
  Undefined = 0,
  User = 1,
  Prestige = 2,
  DefinitionNotValid = 3,
};

// The enum's name ("User", ...); "Undefined" for a value outside it.
const char* ToString(QuestCancelSourceType source);

class EventQuestProgress final : public IEvent {
 public:
  EventQuestProgress(std::shared_ptr<zindle::Quest> quest, int progressBefore, int progressAfter)
      : Quest(std::move(quest)), ProgressBefore(progressBefore), ProgressAfter(progressAfter) {}
  const std::shared_ptr<zindle::Quest> Quest;
  const int ProgressBefore;
  const int ProgressAfter;
};

class EventQuestCompleted final : public IEvent {
 public:
  explicit EventQuestCompleted(std::shared_ptr<zindle::Quest> quest) : Quest(std::move(quest)) {}
  const std::shared_ptr<zindle::Quest> Quest;
};

class EventQuestClaimed final : public IEvent {
 public:
  EventQuestClaimed(std::shared_ptr<zindle::Quest> quest, bool isDoubled, std::string source)
      : Quest(std::move(quest)), IsDoubled(isDoubled), Source(std::move(source)) {}
  const std::shared_ptr<zindle::Quest> Quest;
  const bool IsDoubled;
  const std::string Source;
};

class EventQuestCanceled final : public IEvent {
 public:
  EventQuestCanceled(std::shared_ptr<zindle::Quest> quest, QuestCancelSourceType source)
      : Quest(std::move(quest)), QuestCancelSource(source) {}
  const std::shared_ptr<zindle::Quest> Quest;
  const QuestCancelSourceType QuestCancelSource;
};

}  // namespace zindle
