/*
 * Turns goal, miss and final-stage events into messages on the pitch, at least a minimum delay
 * apart. An event picks a preset; ShowMessage shows it at once or reserves a later time for it,
 * and ShowMessageImmediately takes a controller from the pool and starts it. When its animation
 * ends, the controller calls back and returns to the pool.
 */
#include "interface/hud/gameplay_messages_manager.h"

#include <algorithm>
#include <optional>
#include <string>

#include "gameplay/events/event_final_stage_reached.h"
#include "gameplay/events/event_goal_scored.h"
#include "gameplay/events/event_missed_goal.h"
#include "gameplay/root/zindle_game.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/player.h"
#include "platform/engine/time.h"

namespace zindle {

namespace {

// Registering and unregistering both build their handler here, so the two sides are bound to the
// same method and object.
template <class T, void (GameplayMessagesManager::*Method)(T&)>
EventHandler<T> HandlerOf(GameplayMessagesManager* self) {
  return EventHandler<T>::template Bind<Method>(self);
}

}  // namespace

void GameplayMessagesManager::Awake() {
  // Controllers placed in the scene fill the pool first. It is used from the back, so the last one
  // listed is taken first.
  for (const auto& controller : _preinstantiatedMessages) {
    if (controller) _pooledMessages.push_back(controller);
  }
  // The term lists are prepared up front, before a message draws from them.
  for (GameplayMessagePreset* preset : {&GoalMessage, &MissMessage, &FinalStageMessage}) {
    if (TermList* terms = preset->Messages.Get()) terms->EnsureInitialized();
  }
}

void GameplayMessagesManager::OnEnable() {
  EventAggregator* bus = ZindleGame::LiveEventAggregator();
  if (bus == nullptr) return;
  bus->Register<EventGoalScored>(HandlerOf<EventGoalScored, &GameplayMessagesManager::OnGoalScored>(this));
  bus->Register<EventMissedGoal>(HandlerOf<EventMissedGoal, &GameplayMessagesManager::OnMissedGoal>(this));
  bus->Register<EventFinalStageReached>(
      HandlerOf<EventFinalStageReached, &GameplayMessagesManager::OnFinalStageReached>(this));
}

void GameplayMessagesManager::OnDisable() {
  // The bus may already be gone at shutdown; there is then nothing to unregister from.
  EventAggregator* bus = ZindleGame::LiveEventAggregator();
  if (bus == nullptr) return;
  bus->Unregister<EventGoalScored>(HandlerOf<EventGoalScored, &GameplayMessagesManager::OnGoalScored>(this));
  bus->Unregister<EventMissedGoal>(HandlerOf<EventMissedGoal, &GameplayMessagesManager::OnMissedGoal>(this));
  bus->Unregister<EventFinalStageReached>(
      HandlerOf<EventFinalStageReached, &GameplayMessagesManager::OnFinalStageReached>(this));
}

void GameplayMessagesManager::OnGoalScored(EventGoalScored&) { ShowMessage(GoalMessage); }
void GameplayMessagesManager::OnMissedGoal(EventMissedGoal&) { ShowMessage(MissMessage); }
void GameplayMessagesManager::OnFinalStageReached(EventFinalStageReached&) { ShowMessage(FinalStageMessage); }

void GameplayMessagesManager::ShowMessage(const GameplayMessagePreset& preset) {
  const float now = engine::Time::time();
  // With a delay of 2, a time of 10 and the next message allowed at 12, the wait is 2 and the
  // limit moves to 14. Another message at time 10 then waits 4 and moves it to 16, so the two
  // appear at 12 and 14.
  const float wait = std::max(_nextMessageMinTime - now, 0.0f);
  if (wait > 0.0f) {
    // One more delay after the last one promised, so waiting messages line up a delay apart.
    _nextMessageMinTime = wait + now + MinDelayBetweenMessages;
    // The wait runs on the game root, which outlives this manager: a manager gone by then shows
    // nothing.
    engine::Ref<GameplayMessagesManager> self(this);
    // The preset is captured by value, as a reference could point into a manager that is gone by
    // then. The call skips the wait check, since its time is already reserved.
    ZindleGame::WaitAndInvoke(wait, [self, preset] {
      if (GameplayMessagesManager* manager = self.Get()) manager->ShowMessageImmediately(preset);
    });
    return;
  }
  ShowMessageImmediately(preset);
}

void GameplayMessagesManager::ShowMessageImmediately(const GameplayMessagePreset& preset) {
  GameplayMessageController* controller = GetMessageController();
  // Without a controller the message is dropped, and this call does not push back the next one.
  if (controller == nullptr) return;
  // Listed as running before it starts, so the finish callback finds the entry to remove.
  _runningMessages.emplace_back(controller);
  std::string term;
  // Without a list or a drawn term the message text is empty, but the title still appears.
  if (TermList* terms = preset.Messages.Get()) term = terms->GetRandomTerm().value_or(std::string());
  engine::Ref<GameplayMessagesManager> self(this);
  controller->ShowMessage(preset.Title, term, preset.MessageColor, [self](GameplayMessageController* finished) {
    if (GameplayMessagesManager* manager = self.Get()) manager->OnMessageFinished(finished);
  });
  // The maximum keeps times already promised to waiting messages: shown at 12 with a delay of 2
  // and a limit of 16, the limit stays 16 rather than dropping to 14.
  _nextMessageMinTime = std::max(_nextMessageMinTime, engine::Time::time() + MinDelayBetweenMessages);
}

GameplayMessageController* GameplayMessagesManager::GetMessageController() {
  // Controllers destroyed with their scene objects are passed over.
  while (!_pooledMessages.empty()) {
    GameplayMessageController* top = _pooledMessages.back().Get();
    _pooledMessages.pop_back();
    if (top != nullptr) return top;
  }
  const engine::Template* prefab = MessagePrefab.Get();
  if (prefab == nullptr) {
    engine::Log::Error("[GameplayMessagesManager] GetMessageController() - no message template to make a message from");
    return nullptr;
  }
  // A new controller joins the pool only when its message finishes, so the pool grows with the
  // number of messages that overlap.
  engine::GameObject* made = engine::Instantiate(prefab, GetTransform());
  auto* controller = made->GetComponent<GameplayMessageController>();
  if (controller == nullptr) {
    engine::Log::Error("[GameplayMessagesManager] GetMessageController() - the message template carries no GameplayMessageController");
    // The useless object is removed, and the null controller returned below tells the caller to
    // drop the message.
    engine::Destroy(made);
  }
  return controller;
}

void GameplayMessagesManager::OnMessageFinished(GameplayMessageController* controller) {
  auto running = std::find_if(_runningMessages.begin(), _runningMessages.end(),
                              [controller](const engine::Ref<GameplayMessageController>& r) { return r.Raw() == controller; });
  if (running != _runningMessages.end()) _runningMessages.erase(running);
  // One controller waits in the stack at most once, or two messages would share it.
  const bool waiting = std::any_of(_pooledMessages.begin(), _pooledMessages.end(),
                                   [controller](const engine::Ref<GameplayMessageController>& r) { return r.Raw() == controller; });
  // A controller destroyed by now is not kept.
  if (!waiting && engine::IsAlive(controller)) _pooledMessages.emplace_back(controller);
}

}  // namespace zindle
