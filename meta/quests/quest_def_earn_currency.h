#pragma once
// Counts a currency earned: each rise of the pocket's real value adds the rise, truncated to a
// whole number. Spending adds nothing.
//
// It listens to the pocket the currency service holds for CurrencyToEarn; without a service or a
// pocket at initialisation nothing is counted until the next holder starts it again.

#include <memory>

#include "economy/currency/currency_definition.h"
#include "economy/currency/currency_pocket.h"
#include "meta/quests/a_quest_definition.h"
#include "platform/engine/object.h"

namespace zindle {

class QuestDefEarnCurrency final : public AQuestDefinition {
 public:
  using AQuestDefinition::AQuestDefinition;
  ~QuestDefEarnCurrency() override;

  engine::Ref<CurrencyDefinitionDouble> CurrencyToEarn;

  bool IsViable() const override { return RequiredCount > 0; }
  bool HasRedirect() const override { return false; }

  // The whole part of a rise (0 for a fall or no change).
  static int EarnedAmount(double previousValue, double currentValue);

 protected:
  void InitializeInternal() override;
  void TerminateInternal() override;

 private:
  void OnCurrencyChange(ACurrencyPocketT<double>* pocket, CurrencyChangeOf<double> change);

  std::weak_ptr<ACurrencyPocketT<double>> _pocket;
};

}  // namespace zindle
