/*
 * Hands the state to each listed toggleable, which stores and applies it itself.
 */
#include "view/state/toggle_items.h"

namespace zindle {

void ToggleItems::UpdateState() {
  // Goes through the virtual SetToggleableAt, so a subclass can change how an item is written.
  for (std::size_t i = 0; i < Items.size(); ++i) SetToggleableAt(static_cast<int>(i), _state);
}

void ToggleItems::SetToggleableAt(int index, bool state) {
  if (index < 0 || static_cast<std::size_t>(index) >= Items.size()) return;
  if (AToggleableBehaviour* item = Items[static_cast<std::size_t>(index)].Get()) item->SetState(state);
}

}  // namespace zindle
