#pragma once
// The last stage's celebration is over.
//
// Raised on the game's bus (ZindleGame::EventAggregator()).

#include "core/event_bus/event_aggregator.h"

namespace zindle {

class EventLevelCompleted final : public IEvent {
 public:
  explicit EventLevelCompleted(int levelIndex) : LevelIndex(levelIndex) {}
  const int LevelIndex;
};

}  // namespace zindle
