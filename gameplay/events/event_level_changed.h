#pragma once
// The last step of a level transition: the new level is shown.
//
// Raised on the game's bus (ZindleGame::EventAggregator()); what it points at belongs to whoever
// raised it and is valid for the length of the trigger.

#include "core/event_bus/event_aggregator.h"

namespace zindle {

class Level;

class EventLevelChanged final : public IEvent {
 public:
  EventLevelChanged(int levelIndex, zindle::Level* level) : LevelIndex(levelIndex), Level(level) {}
  const int LevelIndex;
  zindle::Level* const Level;  // the new level
};

}  // namespace zindle
