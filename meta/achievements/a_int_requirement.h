#pragma once
// A condition on an integer counter that a game supplies (SourceValue): the counter's progress
// since StartVal is compared with ActivationVal by ActivationRule. With StartVal 10 and the rule
// GreaterOrEqualsTo 5, it is met once the counter reaches 15.

#include "meta/achievements/a_requirement.h"
#include "meta/achievements/number_activation_rule.h"

namespace zindle::achievements {

class AIntRequirement : public ARequirement {
 public:
  int StartVal = 0;
  NumberActivationRule ActivationRule = NumberActivationRule::GreaterOrEqualsTo;
  int ActivationVal = 0;

  virtual int SourceValue() const = 0;
  // Widened, so that a counter far from its start cannot overflow the difference.
  long long CurrentValue() const { return static_cast<long long>(SourceValue()) - StartVal; }

  // Throws std::out_of_range for a rule outside the five.
  bool CheckUnlocked(bool deepCheck) override;

  template <class V>
  void Describe(V& v) {
    ARequirement::Describe(v);
    v("StartVal", StartVal);
    v("ActivationRule", ActivationRule);
    v("ActivationVal", ActivationVal);
  }
  // A rule outside the five in a definition is logged and read as GreaterOrEqualsTo.
  void OnDeserialized();
};

}  // namespace zindle::achievements
