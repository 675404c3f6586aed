/*
 * Works out which pass through the levels list is being played and switches the object off at
 * Start if the filter rejects that pass. A negative world means the pass is unknown and lets the
 * object stay.
 */
#include "gameplay/levels/world_filter.h"

#include <stdexcept>
#include <string>

#include "platform/engine/game_object.h"

namespace zindle {

void WorldFilter::Start() {
  if (!Evaluate(CurrentWorld())) GetGameObject()->SetActive(false);
}

int WorldFilter::CurrentWorld() const {
  const IntVariable* index = _currentLevelIndex.Get();
  const LevelsList* levels = _levels.Get();
  // Without the campaign there is no world to filter by; the part stays as designed.
  if (index == nullptr || levels == nullptr || levels->Count() <= 0) return -1;
  // Integer division: with 10 levels, indices 0 to 9 give world 0 and index 23 gives world 2.
  return index->Value() / levels->Count();
}

bool WorldFilter::Evaluate(int world) const {
  if (world < 0) return true;
  switch (_filterType) {
    case FilterType::UniquelyAt:
      return world == _worldIndex;
    case FilterType::Since:
      return world >= _worldIndex;
    case FilterType::Until:
      return world <= _worldIndex;
  }
  throw std::out_of_range("[WorldFilter] Evaluate() - Unknown filter type " +
                          std::to_string(static_cast<int>(_filterType)));
}

}  // namespace zindle
