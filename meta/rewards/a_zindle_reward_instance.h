#pragma once
// Reward instances: one concrete grant each, made from a reward definition and saved inside the
// record that owns it (a quest, the daily week, an offer). An instance is granted at most once:
// the first Apply or ApplySilent sets the claimed flag ("clmd"), which is saved with the record, so
// a reloaded claimed instance never pays again.
//
// Apply gives the feedback at once; ApplySilent grants without it and hands the feedback back as a
// callback for the window that shows the reward to run later, at a screen position of its own.
//
// Instances are shared (records, window contexts, events and callbacks hold them), so they travel
// as std::shared_ptr. Reward members are declared as AZindleRewardInstance, so every saved reward
// carries its "$type" (RegisterRewardJsonTypes). The save records of lower layers hold them as
// IRewardInstance; every kind is registered under both.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec3.hpp>

#include "economy/currency/currency_definition.h"
#include "gameplay/save/reward_instance.h"

namespace zindle {

// Run by the window that shows a silently applied reward, with the screen position the reward
// flies from (none: the displays change at once). May be empty.
using RewardFeedback = std::function<void(std::optional<glm::vec3>)>;

// Analytics entries describing a reward (text to text).
using RewardAnalytics = std::map<std::string, std::string>;

class ARewardInstance : public IRewardInstance {
 public:
  virtual bool IsClaimed() const { return _isClaimed; }
  virtual void SetIsClaimed(bool claimed) { _isClaimed = claimed; }

  template <class V>
  void Describe(V& v) {
    IRewardInstance::Describe(v);
    v("clmd", _isClaimed);
  }

 private:
  bool _isClaimed = false;
};

class AZindleRewardInstance : public ARewardInstance {
 public:
  // Grants now with feedback; false (and nothing granted) when already claimed.
  bool Apply(std::optional<glm::vec3> position = std::nullopt);
  // Grants now and returns the feedback; nothing (and nothing granted) when already claimed.
  RewardFeedback ApplySilent();

  // The distinct currencies the reward would credit, each once, in the order first met.
  std::vector<const CurrencyDefinitionDouble*> GetContainedCurrencies() const;
  virtual void GetContainedCurrencies(std::vector<const CurrencyDefinitionDouble*>& currencies) const = 0;
  // The amount of "coins" the reward holds.
  virtual double GetContainedCoins() const = 0;
  // The reward grants something the player owns already.
  virtual bool IsDuplicate() const { return false; }
  virtual void AddToDictionary(RewardAnalytics& entries) const = 0;

  // The stable name of the instance kind ("CurrencyRewardInstance", ...): display pools and
  // templates are keyed by it.
  virtual std::string_view TypeName() const = 0;

  // The nearest integer (halves to even) when v is within 0.1 of it, else one decimal.
  static std::string StringifyDoubleReward(double value);

  template <class V>
  void Describe(V& v) {
    ARewardInstance::Describe(v);
  }

  // Grant rules of each kind; Apply and ApplySilent add the claimed flag.
  virtual void ApplyInternal(std::optional<glm::vec3> position) = 0;
  virtual RewardFeedback ApplySilentInternal() = 0;
};

// Inserts the currency unless present or null.
void AddDistinctCurrency(std::vector<const CurrencyDefinitionDouble*>& currencies, const CurrencyDefinitionDouble* currency);

// The instance's kind name (for display templates); empty for none.
std::string_view GetRewardType(const IRewardInstance* reward);

}  // namespace zindle
