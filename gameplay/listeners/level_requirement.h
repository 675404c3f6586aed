#pragma once
// Requirements: conditions that hold adverts and features back until they are met.

namespace zindle {

class ARequirement {
 public:
  virtual ~ARequirement() = default;
  virtual bool Evaluate() const = 0;
};

// Met once the current level index (0-based) has reached RequiredLevel. Nothing is remembered:
// each evaluation reads the level manager's index and RequiredLevel again, so a changed
// RequiredLevel counts from the next call.
class LevelRequirement : public ARequirement {
 public:
  int RequiredLevel;

  explicit LevelRequirement(int requiredLevel) : RequiredLevel(requiredLevel) {}

  // False while there is no level manager (or it has no level index linked).
  bool Evaluate() const override;
};

}  // namespace zindle
