#pragma once
// The first step of a level transition, before the new level loads.
//
// Raised on the game's bus (ZindleGame::EventAggregator()); what it points at belongs to whoever
// raised it and is valid for the length of the trigger.

#include "core/event_bus/event_aggregator.h"

namespace zindle {

class Level;

class EventLevelWillChange final : public IEvent {
 public:
  EventLevelWillChange(int newLevelIndex, Level* prevLevel) : NewLevelIndex(newLevelIndex), PrevLevel(prevLevel) {}
  const int NewLevelIndex;
  Level* const PrevLevel;  // the level shown until now; null for the first level of a run
};

}  // namespace zindle
