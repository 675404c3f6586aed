#pragma once
// Reports each offer consumed by an offer consumer on the same object as "OfferConsumed" with
// "offer" = its id, through the IAnalytics service when one is registered.

#include "platform/engine/component.h"
#include "platform/engine/object.h"
#include "services/analytics/i_offer_consumer.h"

namespace zindle {

class OfferUsedTracking : public engine::Behaviour {
 public:
  static constexpr const char* kEventName = "OfferConsumed";
  static constexpr const char* kOfferParameter = "offer";

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void OnOfferConsumed(const OfferConsumedArgs& args);

  engine::Ref<engine::Component> _consumerComponent;
  IOfferConsumer* _consumer = nullptr;
};

}  // namespace zindle
