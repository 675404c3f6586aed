#pragma once
// A quest definition: an editor asset that knows what to count and how much is required. One
// definition is shared by every quest made from it; the quests listen to its IncrementSignal,
// which carries the amount to add.
//
// The definition listens to its source (the bus, a pocket, the advert service) only while at
// least one live quest holds it: Initialize and Terminate count the holders, and the source is
// let go when the last one terminates. Claiming or cancelling one quest of a definition so leaves
// the other quests of that definition counting.

#include <memory>
#include <string>

#include "meta/rewards/a_zindle_reward_definition.h"
#include "platform/engine/object.h"
#include "platform/signals/signal.h"

namespace zindle {

class AQuestDefinition : public engine::ScriptableObject {
 public:
  using engine::ScriptableObject::ScriptableObject;
  ~AQuestDefinition() override = default;

  // Editor data. DescTerm's text takes the required count as "PARAM1".
  std::string DescTerm;
  int RequiredCount = 3;
  bool AllowMod = true;
  // From 1 on: the level modifier stops growing at this level number (index CapModAtLevel - 1).
  int CapModAtLevel = 0;
  // What a completed quest pays; none gives the default reward.
  std::shared_ptr<const AZindleRewardDefinition> CompletionReward;

  // The amount to add to every quest that listens.
  engine::Signal<int> IncrementSignal;

  // One more holder; the first starts listening to the source.
  void Initialize();
  // One holder fewer; the last stops listening. Without holders it does nothing.
  void Terminate();
  bool IsInitialized() const { return _holders > 0; }
  int Holders() const { return _holders; }

  virtual bool IsViable() const = 0;
  virtual bool IsValid() const { return true; }
  virtual bool HasRedirect() const = 0;
  virtual bool HasWatchAdButton() const { return false; }
  virtual void Redirect() {}

 protected:
  virtual void InitializeInternal() = 0;
  virtual void TerminateInternal() = 0;

 private:
  int _holders = 0;
};

}  // namespace zindle
