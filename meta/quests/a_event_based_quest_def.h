#pragma once
// Quest definitions that count one event of the game's bus, one per event: goals scored, figures
// knocked down, other quests claimed.

#include "core/event_bus/event_aggregator.h"
#include "gameplay/events/event_goal_scored.h"
#include "gameplay/events/event_npc_knocked_down.h"
#include "gameplay/root/zindle_game.h"
#include "meta/quests/a_quest_definition.h"
#include "meta/quests/quest_events.h"

namespace zindle {

template <class TEvent>
class AEventBasedQuestDef : public AQuestDefinition {
 public:
  using AQuestDefinition::AQuestDefinition;
  // A definition that goes while quests still hold it leaves nothing on the bus.
  ~AEventBasedQuestDef() override {
    if (IsInitialized()) AEventBasedQuestDef::TerminateInternal();
  }

  bool IsViable() const override { return RequiredCount > 0; }
  bool HasRedirect() const override { return false; }

 protected:
  void InitializeInternal() override {
    if (auto* bus = ZindleGame::EventAggregator()) {
      bus->template Register<TEvent>(EventHandler<TEvent>(this, &AEventBasedQuestDef::OnEvent), HandlerPriority::Normal);
    }
  }
  void TerminateInternal() override {
    if (auto* bus = ZindleGame::LiveEventAggregator()) {
      bus->template Unregister<TEvent>(EventHandler<TEvent>(this, &AEventBasedQuestDef::OnEvent));
    }
  }

 private:
  void OnEvent(TEvent&) { IncrementSignal.Emit(1); }
};

class QuestDefScoreGoals final : public AEventBasedQuestDef<EventGoalScored> {
 public:
  using AEventBasedQuestDef::AEventBasedQuestDef;
};

class QuestDefKnockDownNPCs final : public AEventBasedQuestDef<EventNPCKnockedDown> {
 public:
  using AEventBasedQuestDef::AEventBasedQuestDef;
};

class QuestDefCompleteQuests final : public AEventBasedQuestDef<EventQuestClaimed> {
 public:
  using AEventBasedQuestDef::AEventBasedQuestDef;
};

}  // namespace zindle
