#pragma once
// Counts the coins collected in the current level and not yet paid out (the level manager pays
// them with the level reward). Replaying a stage takes back the coins collected in it; a level
// restart clears the count.

#include "core/variables/variables.h"
#include "gameplay/events/event_coin_collected.h"
#include "gameplay/events/event_level_restarted.h"
#include "gameplay/events/event_reset_stage.h"
#include "gameplay/levels/stage.h"
#include "gameplay/listeners/a_event_listener_behaviour.h"
#include "platform/engine/object.h"

namespace zindle {

class CoinCollector : public AEventListenerBehaviour<EventCoinCollected, EventLevelRestarted, EventResetStage> {
 public:
  // ---- editor data ----
  engine::Ref<IntVariable> UnclaimedCollectedCoins;
  engine::Ref<StageVariable> CurrentStage;

  void OnEnable() override;
  void OnDisable() override;

  void OnEventTriggered(EventCoinCollected& evt) override;
  void OnEventTriggered(EventLevelRestarted& evt) override;
  void OnEventTriggered(EventResetStage& evt) override;

  int CoinsCollectedInCurrentStage() const { return _coinsCollectedInCurrentStage; }

 private:
  void OnStageChanged(const engine::Ref<zindle::Stage>& stage);

  engine::Ref<StageVariable> _registeredStage;
  int _coinsCollectedInCurrentStage = 0;
};

}  // namespace zindle
