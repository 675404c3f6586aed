#pragma once
// A designer-made list of value writes that puts a group of objects into one look in a single
// call. Every write happens inside Apply, in list order, so a later write to the same target wins.

#include <memory>
#include <string>
#include <vector>

#include "view/state/a_state_preset.h"
#include "view/state/object_state_preset.h"

namespace zindle {

class StatePreset : public AStatePreset {
 public:
  void Apply() override;

  std::string Description;
  std::vector<std::unique_ptr<ObjectStatePreset>> ObjectPresets;
};

}  // namespace zindle
