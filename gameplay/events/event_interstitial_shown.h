#pragma once
// An interstitial advert has started.
//
// Raised on the game's bus (ZindleGame::EventAggregator()).

#include <string>
#include <utility>

#include "core/event_bus/event_aggregator.h"

namespace zindle {

class EventInterstitialShown final : public IEvent {
 public:
  explicit EventInterstitialShown(std::string context) : Context(std::move(context)) {}
  const std::string Context;  // the source text of the interstitial request
};

}  // namespace zindle
