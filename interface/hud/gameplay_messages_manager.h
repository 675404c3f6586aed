#pragma once
// The pitch messages: one on each goal, each miss and when the last stage of a level begins. Their
// starts are spaced at least MinDelayBetweenMessages seconds of scaled game time apart; a message
// that comes too soon waits for its turn (on the game root), and the term it shows is drawn only
// when it really starts. Several messages may be on screen at once, each on its own controller;
// idle controllers are reused last in, first out, and more are made from the template when all are
// busy.

#include <vector>

#include "interface/hud/gameplay_message_controller.h"
#include "interface/hud/gameplay_message_preset.h"
#include "platform/engine/component.h"
#include "platform/engine/object.h"
#include "platform/engine/resources.h"

namespace zindle {

class EventGoalScored;
class EventMissedGoal;
class EventFinalStageReached;

class GameplayMessagesManager : public engine::Behaviour {
 public:
  // ---- editor data ----
  // Carries a GameplayMessageController.
  engine::Ref<engine::Template> MessagePrefab;
  float MinDelayBetweenMessages = 1.0f;
  GameplayMessagePreset GoalMessage;
  GameplayMessagePreset MissMessage;
  GameplayMessagePreset FinalStageMessage;
  std::vector<engine::Ref<GameplayMessageController>> _preinstantiatedMessages;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  void OnGoalScored(EventGoalScored& e);
  void OnMissedGoal(EventMissedGoal& e);
  void OnFinalStageReached(EventFinalStageReached& e);

  // Starts the message now, or as soon as the spacing allows.
  void ShowMessage(const GameplayMessagePreset& preset);
  void ShowMessageImmediately(const GameplayMessagePreset& preset);
  // An idle controller, or a new one under this object; none without a usable template.
  GameplayMessageController* GetMessageController();
  void OnMessageFinished(GameplayMessageController* controller);

  // ---- state, for tools and tests ----
  const std::vector<engine::Ref<GameplayMessageController>>& PooledMessages() const { return _pooledMessages; }
  const std::vector<engine::Ref<GameplayMessageController>>& RunningMessages() const { return _runningMessages; }
  float NextMessageMinTime() const { return _nextMessageMinTime; }

 private:
  // The top is the end.
  std::vector<engine::Ref<GameplayMessageController>> _pooledMessages;
  std::vector<engine::Ref<GameplayMessageController>> _runningMessages;
  float _nextMessageMinTime = 0.0f;
};

}  // namespace zindle
