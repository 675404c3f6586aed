#pragma once
// The base of the state presets: one call puts a group of objects into one look.

namespace zindle {

class AStatePreset {
 public:
  virtual ~AStatePreset() = default;
  virtual void Apply() = 0;
};

}  // namespace zindle
