#pragma once
// The game's event bus while it can still take handlers and events, for the collectables'
// spawners and items: during teardown the bus may already be disposed while components are still
// being destroyed.

#include "core/event_bus/event_aggregator.h"
#include "gameplay/root/zindle_game.h"

namespace zindle::detail {

// The game's bus; null without a game or once the bus is disposed.
inline EventAggregator* LiveEventBus() {
  EventAggregator* bus = ZindleGame::EventAggregator();
  return bus != nullptr && !bus->IsDisposed() ? bus : nullptr;
}

}  // namespace zindle::detail
