/*
 * Compares a counter's progress with a target and latches the result. OnDeserialized replaces an
 * unknown rule from a definition, while CheckUnlocked throws on one set in code.
 */
#include "meta/achievements/a_int_requirement.h"

#include <stdexcept>
#include <string>

#include "platform/engine/log.h"

namespace zindle::achievements {

namespace {

// A range test, so it relies on GreaterOrEqualsTo being the lowest value, LessThan the highest,
// and no gaps between them.
bool IsKnownRule(NumberActivationRule rule) {
  const int value = static_cast<int>(rule);
  return value >= static_cast<int>(NumberActivationRule::GreaterOrEqualsTo) &&
         value <= static_cast<int>(NumberActivationRule::LessThan);
}

}  // namespace

bool AIntRequirement::CheckUnlocked(bool) {
  // Once met, the counter is no longer read, so a later drop changes nothing.
  if (_unlocked) return true;
  const long long current = CurrentValue();
  const long long target = ActivationVal;
  bool holds = false;
  switch (ActivationRule) {
    case NumberActivationRule::GreaterOrEqualsTo: holds = current >= target; break;
    case NumberActivationRule::GreaterThan: holds = current > target; break;
    // Only an exact hit at a check counts: with StartVal 10 and ActivationVal 5, a counter seen at
    // 14 and next at 16 gives 4 and 6, and misses.
    case NumberActivationRule::EqualsTo: holds = current == target; break;
    case NumberActivationRule::LessOrEqualsTo: holds = current <= target; break;
    case NumberActivationRule::LessThan: holds = current < target; break;
    default:
      throw std::out_of_range("[AIntRequirement] CheckUnlocked() - unknown activation rule " +
                              std::to_string(static_cast<int>(ActivationRule)));
  }
  if (holds) _unlocked = true;
  return _unlocked;
}

void AIntRequirement::OnDeserialized() {
  if (IsKnownRule(ActivationRule)) return;
  engine::Log::Warning("[AIntRequirement] unknown activation rule " + std::to_string(static_cast<int>(ActivationRule)) +
                       " read as GreaterOrEqualsTo");
  ActivationRule = NumberActivationRule::GreaterOrEqualsTo;
}

}  // namespace zindle::achievements
