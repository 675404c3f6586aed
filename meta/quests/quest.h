#pragma once
// One running quest on the board: a definition and the saved state it counts in.
//
// Required count and reward scale with the campaign level and with two independent random
// offsets drawn when the quest is made (GetLevelMod, GetRandomModOffset); all of it in single
// precision, the required count rounded to the nearest whole number with halves to even. A
// required count is at least 1: a quest is never complete before anything was counted.
//
// Life: made (new or from a saved state), initialised (listening to its definition while
// incomplete), counted up by OnIncrement, completed once (time stamp, stops listening,
// EventQuestCompleted), then claimed once (reward applied, terminated, EventQuestClaimed) or
// cancelled (terminated, EventQuestCanceled). Terminating twice is harmless: the quest lets go of
// its definition once.
//
// Quests are shared (the board, the window's rows and the events hold them), so they are made
// through Create and always live in a std::shared_ptr.

#include <array>
#include <memory>
#include <optional>
#include <string>

#include <glm/vec3.hpp>

#include "meta/quests/a_quest_definition.h"
#include "meta/quests/quest_events.h"
#include "meta/quests/quest_state_so.h"
#include "meta/rewards/a_zindle_reward_instance.h"
#include "platform/signals/signal.h"

namespace zindle {

class Quest : public std::enable_shared_from_this<Quest> {
  struct Token {};

 public:
  static constexpr std::array<float, 4> kRandomModOffsets = {0.0f, -0.2f, 0.2f, 0.4f};

  // A new quest of the definition: draws both modifiers and makes a new state.
  static std::shared_ptr<Quest> Create(AQuestDefinition* definition);
  // A quest of the definition over a given state.
  static std::shared_ptr<Quest> Create(AQuestDefinition* definition, std::shared_ptr<QuestStateSO> state);
  // A quest over a saved state; its definition is the state's QuestType.
  static std::shared_ptr<Quest> Create(std::shared_ptr<QuestStateSO> state);

  Quest(Token, AQuestDefinition* definition, std::shared_ptr<QuestStateSO> state);
  ~Quest();
  Quest(const Quest&) = delete;
  Quest& operator=(const Quest&) = delete;

  AQuestDefinition* Definition() const { return _definition.Get(); }
  const std::shared_ptr<QuestStateSO>& State() const { return _state; }
  engine::Signal<> SignalStateChanged;

  // The state's count (0 without a state); setting it stores it in the state.
  int CurrentCount() const;
  void SetCurrentCount(int value);
  int RequiredCount() const;
  // Count over required count.
  float CurrentProgress() const;
  bool IsClaimable() const;
  bool IsTerminated() const { return _terminated; }

  // Holds the definition and listens while incomplete. False when the definition is not valid:
  // the quest is then cancelled (DefinitionNotValid).
  bool Initialize();
  void Terminate();
  void Cancel(QuestCancelSourceType source);
  // Pays the reward (a currency reward times multiplier when it is 2 or more), terminates and
  // raises EventQuestClaimed. Nothing without a state, while incomplete, or once paid.
  void Claim(int multiplier, const std::string& source, std::optional<glm::vec3> position = std::nullopt);
  // The state's reward, made from the definition on the first call (a currency sum scaled by the
  // reward modifier).
  std::shared_ptr<AZindleRewardInstance> GetCompletionReward();

  // Adds n, up to the required count. Completes on reaching it; increments after that are ignored.
  void OnIncrement(int n);

  // The level modifier for the current campaign level index (see the definition's cap).
  static float GetLevelMod(const AQuestDefinition& definition);
  static float GetLevelModAt(const AQuestDefinition& definition, int levelIndex);
  // One of kRandomModOffsets, drawn uniformly with the engine's random generator.
  static float GetRandomModOffset();
  // round-half-even(mod x count) in single precision, at least 1.
  static int ComputeRequiredCount(float requiredCountMod, int definitionCount);

 private:
  void Complete();
  void Listen();
  void StopListening();

  engine::Ref<AQuestDefinition> _definition;
  std::shared_ptr<QuestStateSO> _state;
  bool _listening = false;
  bool _holdsDefinition = false;
  bool _terminated = false;
};

}  // namespace zindle
