#pragma once
// A skin became owned.
//
// Raised on the game's bus (ZindleGame::EventAggregator()); what it points at belongs to whoever
// raised it and is valid for the length of the trigger.

#include "core/event_bus/event_aggregator.h"

namespace zindle {

class SkinDefinition;

class EventSkinUnlocked final : public IEvent {
 public:
  explicit EventSkinUnlocked(SkinDefinition* skin) : Skin(skin) {}
  SkinDefinition* const Skin;
};

}  // namespace zindle
