/*
 * Listens on the event bus for completed and claimed quests and drives the banner's animator. A
 * completed quest goes straight to ShowPopup or into _queue, and ProcessQueue drains that queue,
 * one frame at a time. Both paths and the claim handler share _nextShowTime: ShowPopup pushes it
 * forward, a claim of the shown quest pulls it back to now.
 */
#include "interface/quests/quest_completed_popup.h"

#include <algorithm>

#include "core/event_bus/event_aggregator.h"
#include "gameplay/root/zindle_game.h"
#include "meta/quests/quest.h"
#include "meta/quests/quest_events.h"
#include "platform/engine/rendering/animator.h"
#include "platform/engine/time.h"

namespace zindle {

namespace {
enum PopUpSlot : int { kCompletedSlot = 1, kClaimedSlot };
}  // namespace

// The bus may be absent; _registered then stays false and OnDestroy has nothing to undo.
void QuestCompletedPopUp::Start() {
  AQuestPopUp::Start();
  if (EventAggregator* bus = ZindleGame::LiveEventAggregator()) {
    bus->Register(EventHandler<EventQuestCompleted>(this, engine::SlotId{kCompletedSlot},
                                                    [this](EventQuestCompleted& e) { OnQuestCompleted(e); }),
                  HandlerPriority::Normal);
    bus->Register(
        EventHandler<EventQuestClaimed>(this, engine::SlotId{kClaimedSlot}, [this](EventQuestClaimed& e) { OnQuestClaimed(e); }),
        HandlerPriority::Normal);
    _registered = true;
  }
}

// Must undo what Start did, since the registered handlers capture this object.
void QuestCompletedPopUp::OnDestroy() {
  AQuestPopUp::OnDestroy();
  if (!_registered) return;
  _registered = false;
  if (EventAggregator* bus = ZindleGame::LiveEventAggregator()) {
    // The empty body never runs: this handler only names the registered one, so event type, owner
    // and slot must match those used in Start.
    bus->Unregister(EventHandler<EventQuestCompleted>(this, engine::SlotId{kCompletedSlot}, [](EventQuestCompleted&) {}));
    bus->Unregister(EventHandler<EventQuestClaimed>(this, engine::SlotId{kClaimedSlot}, [](EventQuestClaimed&) {}));
  }
}

void QuestCompletedPopUp::OnQuestCompleted(EventQuestCompleted& e) {
  if (engine::Time::time() >= _nextShowTime) {
    ShowPopup(e.Quest);
    return;
  }
  _queue.push_back(e.Quest);
  // A single routine serves the whole queue. Starting a second one while it runs would have two
  // loops popping the same deque.
  if (!_queueRoutine.IsRunning()) _queueRoutine = StartCoroutine(ProcessQueue());
}

void QuestCompletedPopUp::ShowPopup(const std::shared_ptr<Quest>& quest) {
  _currentlyShownQuest = quest;
  ShowQuestName(quest);
  if (engine::Animator* animator = Animator.Get()) animator->SetTrigger(kShowTrigger);
  _nextShowTime = engine::Time::time() + kInterval;
}

engine::Routine QuestCompletedPopUp::ProcessQueue() {
  while (!_queue.empty()) {
    while (engine::Time::time() < _nextShowTime) co_await engine::NextFrame{};
    // The queue may have been emptied by OnQuestClaimed during the wait above, and front() on an
    // empty deque is undefined.
    if (_queue.empty()) break;
    std::shared_ptr<Quest> next = std::move(_queue.front());
    _queue.pop_front();
    if (next) ShowPopup(next);
  }
}

void QuestCompletedPopUp::OnQuestClaimed(EventQuestClaimed& e) {
  std::erase_if(_queue, [&e](const std::shared_ptr<Quest>& queued) { return queued == e.Quest; });
  if (_currentlyShownQuest && _currentlyShownQuest == e.Quest) {
    if (engine::Animator* animator = Animator.Get()) animator->SetTrigger(kResetTrigger);
    // Ends the wait early: a running ProcessQueue sees the new time at its next check and goes on
    // to the next quest.
    _nextShowTime = engine::Time::time();
  }
}

}  // namespace zindle
