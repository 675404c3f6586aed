#pragma once
// How a counter is compared with its target. Saved as its number.

namespace zindle::achievements {

enum class NumberActivationRule {
  GreaterOrEqualsTo = 0,
  GreaterThan = 1,
  EqualsTo = 2,
  LessOrEqualsTo = 3,
  LessThan = 4,
};

}  // namespace zindle::achievements
