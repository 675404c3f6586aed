#pragma once
// Shows a scene part only in some passes through the levels list ("worlds"): world = current
// level index / number of authored levels. Decided once, before the component's first frame: an
// object whose filter fails is deactivated.
//
// The level index and the list are the level manager's shared assets, linked in the editor.

#include "core/variables/variables.h"
#include "gameplay/levels/levels_list.h"
#include "platform/engine/component.h"
#include "platform/engine/object.h"

namespace zindle {

class WorldFilter : public engine::Behaviour {
 public:
  enum class FilterType : int { UniquelyAt = 0, Since = 1, Until = 2 };

  void Start() override;

  // True for a negative world; std::out_of_range for a filter type outside the three.
  bool Evaluate(int world) const;
  // The current world; -1 while the level index or the list is missing or the list is empty.
  int CurrentWorld() const;

  FilterType _filterType = FilterType::UniquelyAt;
  int _worldIndex = 0;
  engine::Ref<IntVariable> _currentLevelIndex;
  engine::Ref<LevelsList> _levels;
};

}  // namespace zindle
