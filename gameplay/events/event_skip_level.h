#pragma once
// A level is skipped.
//
// Raised on the game's bus (ZindleGame::EventAggregator()).

#include "core/event_bus/event_aggregator.h"

namespace zindle {

class EventSkipLevel final : public IEvent {
 public:
  explicit EventSkipLevel(int levelIndex) : LevelIndex(levelIndex) {}
  const int LevelIndex;  // the level being skipped
};

}  // namespace zindle
