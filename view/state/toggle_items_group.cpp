#include "view/state/toggle_items_group.h"

namespace zindle {

void ToggleItemsGroup::UpdateState() {
  const long long size = static_cast<long long>(Items.size());
  // Wide arithmetic: a huge Count must not wrap round to a short range.
  const long long end = Count < 0 ? size : static_cast<long long>(StartIndex) + Count;
  for (long long i = 0; i < size; ++i) {
    SetToggleableAt(static_cast<int>(i), StartIndex <= i && i < end);
  }
}

void ToggleItemsGroup::Setup(bool state, int startIndex, int count) {
  StartIndex = startIndex;
  Count = count;
  SetState(state);
}

}  // namespace zindle
