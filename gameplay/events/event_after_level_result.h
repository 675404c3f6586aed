#pragma once
// The after-level window has returned its result.
//
// Raised on the game's bus (ZindleGame::EventAggregator()); what it points at belongs to whoever
// raised it and is valid for the length of the trigger.

#include "core/event_bus/event_aggregator.h"

namespace zindle {

class AfterLevelContext;
class AfterLevelResult;

class EventAfterLevelResult final : public IEvent {
 public:
  EventAfterLevelResult(AfterLevelContext* context, AfterLevelResult* result) : Context(context), Result(result) {}
  AfterLevelContext* const Context;
  AfterLevelResult* const Result;
};

}  // namespace zindle
