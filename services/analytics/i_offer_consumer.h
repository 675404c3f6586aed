#pragma once
// A purchase-framework component that reports offers it has consumed.

#include <string>

#include "platform/signals/signal.h"

namespace zindle {

struct OfferConsumedArgs {
  std::string OfferID;
};

class IOfferConsumer {
 public:
  // (sender, args).
  using OfferConsumedSignal = engine::Signal<const void*, const OfferConsumedArgs&>;
  virtual ~IOfferConsumer() = default;
  virtual OfferConsumedSignal& OnOfferConsumed() = 0;
};

}  // namespace zindle
