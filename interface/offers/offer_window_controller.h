#pragma once
// The window "SpecialOffer": one offer from its preparation to its close. Opening starts the
// offer timer for the offer's duration unless it already runs (showing an offer again does not
// extend it); the overlay shows the reward's currencies. It closes as not bought when the offer
// timer expires, unless a purchase is in progress, and as bought when its view reports the
// purchase. A close through a result logs the offer's "bought" event and registers a showing; any
// close without a purchase raises the offer result event as not bought.

#include "interface/offers/offer_display.h"
#include "meta/game_windows/zindle_window_controller.h"
#include "meta/offers/offer_window_context.h"
#include "platform/engine/object.h"
#include "platform/engine/ui/button.h"

namespace zindle {

class SpecialOfferWindowController : public ZindleWindowController<SpecialOfferWindowContext> {
 public:
  engine::Ref<zindle::SpecialOfferDisplay> SpecialOfferDisplay;
  // Closes the window as not bought.
  engine::Ref<engine::Button> CloseButton;

  bool OfferBought() const { return _offerBought; }
  const std::shared_ptr<ISpecialOfferRewardPack>& CurrentOffer() const { return _offer; }

  void Close(bool bought);
  void OnCloseClicked() { Close(false); }
  void OnWindowClosing() override;
  void OnShow() override;
  void OnHide() override;

 protected:
  void PrepareToOpenWindow(SpecialOfferWindowContext* context) override;

 private:
  void OnOfferTimerState(TimerState state);
  void StopListeningToTimer();

  std::shared_ptr<ISpecialOfferRewardPack> _offer;
  SpecialOfferSource _source;
  bool _offerBought = false;
  engine::Ref<BaseTimerController> _listenedTimer;
  engine::Ref<zindle::SpecialOfferDisplay> _listenedDisplay;
  engine::Ref<engine::Button> _subscribedClose;
};

}  // namespace zindle
