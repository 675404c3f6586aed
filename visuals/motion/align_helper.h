#pragma once
// Lays the direct children of its object (inactive ones too, in hierarchy order, except those in
// the ignore list) out on a grid of _ItemsWidth columns, optionally centring the rows on the start.

#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/object.h"
#include "platform/engine/transform.h"

namespace zindle::visuals {

class AlignHelper : public engine::Behaviour {
 public:
  std::vector<engine::Ref<engine::Transform>> _IgnoreListTransforms;
  // Items per row; below 1 counts as 1.
  int _ItemsWidth = 1;
  float _SpaceWidth = 0.0f;
  // A negative value lays the rows downwards.
  float _SpaceHeight = 0.0f;
  float _StartX = 0.0f;
  float _StartY = 0.0f;
  bool _Enabled = false;
  bool _CenterX = false;

  void RefreshPosition();

  // The item's index in the array, -1 when absent.
  static int IndexOf(const std::vector<engine::Ref<engine::Transform>>& array, const engine::Transform* item);
};

}  // namespace zindle::visuals
