/*
 * Keeps two counts in step: the shared variable of unclaimed coins, which a coin raises and a
 * level restart clears, and the coins of the present stage, which a stage change sets to zero. A
 * stage reset subtracts the second from the first.
 */
#include "gameplay/collectables/coin_collector.h"

#include <algorithm>

namespace zindle {

void CoinCollector::OnEnable() {
  AEventListenerBehaviour::OnEnable();
  if (StageVariable* stage = CurrentStage.Get()) {
    stage->RegisterAutoUpdate(StageVariable::Callback(this, &CoinCollector::OnStageChanged));
    _registeredStage = stage;
  }
}

void CoinCollector::OnDisable() {
  AEventListenerBehaviour::OnDisable();
  if (StageVariable* stage = _registeredStage.Get()) {
    stage->UnregisterAutoUpdate(StageVariable::Callback(this, &CoinCollector::OnStageChanged));
  }
  _registeredStage = nullptr;
}

void CoinCollector::OnStageChanged(const engine::Ref<zindle::Stage>& stage) {
  (void)stage;
  _coinsCollectedInCurrentStage = 0;
}

void CoinCollector::OnEventTriggered(EventCoinCollected& evt) {
  (void)evt;
  if (IntVariable* coins = UnclaimedCollectedCoins.Get()) coins->SetValue(coins->Value() + 1);
  ++_coinsCollectedInCurrentStage;
}

void CoinCollector::OnEventTriggered(EventLevelRestarted& evt) {
  (void)evt;
  if (IntVariable* coins = UnclaimedCollectedCoins.Get()) coins->SetValue(0);
}

// With 7 unclaimed coins and 3 from this stage, a reset leaves 4; the floor of zero covers a total
// that a restart has already cleared.
void CoinCollector::OnEventTriggered(EventResetStage& evt) {
  (void)evt;
  if (IntVariable* coins = UnclaimedCollectedCoins.Get()) {
    coins->SetValue(std::max(0, coins->Value() - _coinsCollectedInCurrentStage));
  }
  _coinsCollectedInCurrentStage = 0;
}

}  // namespace zindle
