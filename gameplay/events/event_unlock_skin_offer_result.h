#pragma once
// The skin offer window has closed, bought or not.
//
// Raised on the game's bus (ZindleGame::EventAggregator()); what it points at belongs to whoever
// raised it and is valid for the length of the trigger.

#include "core/event_bus/event_aggregator.h"

namespace zindle {

class SkinDefinition;

class EventUnlockSkinOfferResult final : public IEvent {
 public:
  EventUnlockSkinOfferResult(SkinDefinition* offeredSkin, bool bought) : OfferedSkin(offeredSkin), Bought(bought) {}
  SkinDefinition* const OfferedSkin;
  const bool Bought;
};

}  // namespace zindle
