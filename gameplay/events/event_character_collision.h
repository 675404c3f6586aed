#pragma once
// A figure was hit.
//
// Raised on the game's bus (ZindleGame::EventAggregator()); what it points at belongs to whoever
// raised it and is valid for the length of the trigger.

#include "core/event_bus/event_aggregator.h"

namespace zindle {

class Stage;
class EmoteController;

class EventCharacterCollision final : public IEvent {
 public:
  EventCharacterCollision(zindle::EmoteController* emoteController, zindle::Stage* stage)
      : EmoteController(emoteController), Stage(stage) {}
  zindle::EmoteController* const EmoteController;  // the figure that was hit
  zindle::Stage* const Stage;                      // that figure's stage
};

}  // namespace zindle
