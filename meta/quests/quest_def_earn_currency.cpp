#include "meta/quests/quest_def_earn_currency.h"

#include <cmath>
#include <limits>

#include "economy/currency/i_currency_manager.h"
#include "gameplay/root/zindle_game.h"

namespace zindle {

int QuestDefEarnCurrency::EarnedAmount(double previousValue, double currentValue) {
  const double rise = currentValue - previousValue;
  if (!(rise > 0.0)) return 0;
  if (rise >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
  return static_cast<int>(std::trunc(rise));
}

// A definition that goes while quests still hold it leaves nothing on the pocket.
QuestDefEarnCurrency::~QuestDefEarnCurrency() { QuestDefEarnCurrency::TerminateInternal(); }

void QuestDefEarnCurrency::InitializeInternal() {
  ICurrencyManager* currencies = ZindleGame::CurrencyMgr();
  CurrencyPocketDouble* pocket =
      currencies != nullptr && CurrencyToEarn ? currencies->GetDoubleCurrencyPocket(CurrencyToEarn.Get()) : nullptr;
  if (pocket == nullptr) return;
  pocket->SignalOnCurrencyChange().Connect(this, &QuestDefEarnCurrency::OnCurrencyChange);
  _pocket = pocket->weak_from_this();
}

void QuestDefEarnCurrency::TerminateInternal() {
  // A pocket that is gone took its connections with it.
  if (auto pocket = _pocket.lock()) pocket->SignalOnCurrencyChange().Disconnect(this, &QuestDefEarnCurrency::OnCurrencyChange);
  _pocket.reset();
}

void QuestDefEarnCurrency::OnCurrencyChange(ACurrencyPocketT<double>*, CurrencyChangeOf<double> change) {
  // A rise below one whole unit adds nothing, so it raises nothing either.
  if (const int earned = EarnedAmount(change.PreviousValue, change.CurrentValue); earned > 0) IncrementSignal.Emit(earned);
}

}  // namespace zindle
