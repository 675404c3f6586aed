/*
 * Drops the ignored children first and places the rest by their running index, so an ignored child
 * leaves no gap in the grid.
 */
#include "visuals/motion/align_helper.h"

#include <algorithm>

namespace zindle::visuals {

int AlignHelper::IndexOf(const std::vector<engine::Ref<engine::Transform>>& array, const engine::Transform* item) {
  for (std::size_t i = 0; i < array.size(); ++i) {
    if (array[i].Get() == item && item != nullptr) return static_cast<int>(i);
  }
  return -1;
}

void AlignHelper::RefreshPosition() {
  if (!_Enabled) return;
  std::vector<engine::Transform*> items;
  for (engine::Transform* child : GetTransform()->children()) {
    if (IndexOf(_IgnoreListTransforms, child) < 0) items.push_back(child);
  }
  const int width = std::max(_ItemsWidth, 1);
  float shift = 0.0f;
  if (_CenterX) {
    // Centring uses the first row's real item count: three items spaced 2 apart shift by 2 * (1 -
    // 3) / 2 = -2 and sit at -2, 0 and 2. A shorter last row gets the same shift and stays in line
    // with the columns.
    const int n = std::min(static_cast<int>(items.size()), width);
    shift = _SpaceWidth * static_cast<float>(1 - n) / 2.0f;
  }
  for (std::size_t i = 0; i < items.size(); ++i) {
    const int column = static_cast<int>(i) % width;
    const int row = static_cast<int>(i) / width;
    items[i]->SetLocalPosition({shift + _StartX + _SpaceWidth * static_cast<float>(column),
                                _StartY + _SpaceHeight * static_cast<float>(row), 0.0f});
  }
}

}  // namespace zindle::visuals
