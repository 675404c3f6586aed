#pragma once
// A toggleable list that turns on a run of its items and the others off.

#include "view/state/toggle_items.h"

namespace zindle {

// Items StartIndex .. StartIndex + Count - 1 on (to the end when Count < 0), the others off.
class ToggleItemsGroup : public ToggleItems {
 public:
  void UpdateState() override;
  virtual void Setup(bool state, int startIndex, int count);

  int StartIndex = 0;
  int Count = -1;
};

}  // namespace zindle
