/*
 * Finds an offer consumer on its own object at Awake, listens to it until OnDestroy, and turns
 * each signal into one analytics event.
 */
#include "services/analytics/offer_used_tracking.h"

#include "core/game/a_game.h"
#include "gameplay/analytics/i_analytics.h"
#include "platform/engine/game_object.h"

namespace zindle {

void OfferUsedTracking::Awake() {
  for (engine::Component* c : GetGameObject()->GetComponents<engine::Component>()) {
    if (auto* consumer = dynamic_cast<IOfferConsumer*>(c)) {
      _consumer = consumer;
      _consumerComponent = c;
      // Only the first consumer found is listened to.
      break;
    }
  }
  if (_consumer == nullptr) return;
  _consumer->OnOfferConsumed().Connect(this, [this](const void*, const OfferConsumedArgs& args) { OnOfferConsumed(args); });
}

void OfferUsedTracking::OnDestroy() {
  // The raw pointer cannot tell whether its object still exists, so the component reference is
  // tested before it is used.
  if (_consumer != nullptr && _consumerComponent) _consumer->OnOfferConsumed().DisconnectAll(this);
  _consumer = nullptr;
}

void OfferUsedTracking::OnOfferConsumed(const OfferConsumedArgs& args) {
  if (IAnalytics* analytics = AGame::Service<IAnalytics>()) analytics->LogEvent(kEventName, kOfferParameter, args.OfferID);
}

}  // namespace zindle
