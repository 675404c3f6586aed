#pragma once
// The offer tile of the in-app shop: the active offer on its offer view while one runs, the
// inactive object otherwise, and the cooldown object with the time until the next offer while the
// cooldown runs. When the cooldown ends while the tile is shown it starts the next offer (source
// PopUp), which may open the offer window at once.

#include "economy/timers/timer_view.h"
#include "interface/offers/offer_display.h"
#include "platform/engine/game_object.h"
#include "platform/engine/object.h"
#include "view/tree/a_view_behaviour.h"

namespace zindle {

class ShopSpecialOfferDisplay : public AViewBehaviour {
 public:
  engine::Ref<engine::GameObject> InactiveOfferObject;
  engine::Ref<engine::GameObject> CooldownObject;
  engine::Ref<engine::GameObject> ActiveOfferObject;
  engine::Ref<zindle::SpecialOfferDisplay> SpecialOfferDisplay;
  engine::Ref<TimerView> CooldownTimerView;

  void Awake() override;
  void OnShow() override;
  void OnHide() override;

  void Refresh();

 private:
  void OnOfferTimerState(TimerState state);
  void OnCooldownTimerState(TimerState state);
  void StopListening();

  engine::Ref<BaseTimerController> _offerTimer;
  engine::Ref<BaseTimerController> _cooldownTimer;
  engine::Ref<zindle::SpecialOfferDisplay> _listenedDisplay;
};

}  // namespace zindle
