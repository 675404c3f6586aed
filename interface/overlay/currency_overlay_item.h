#pragma once
// One currency's amount in the overlay strip: a counter that follows the currency service's pocket,
// an optional button that opens the shop for that currency, and an optional animator told whether
// the shown amount went up ("Flash") or down ("Spent").

#include <string>

#include "economy/currency/currency_change.h"
#include "economy/currency/currency_pocket.h"
#include "economy/currency_display/currency_controllers.h"
#include "platform/engine/object.h"
#include "platform/engine/rendering/animator.h"
#include "platform/engine/ui/button.h"
#include "view/tree/parent_view_behaviour.h"

namespace zindle {

class CurrencyOverlayItem : public ParentViewBehaviour {
 public:
  engine::Ref<GlobalCurrencyController> CurrencyController;
  engine::Ref<engine::Button> Button;
  engine::Ref<engine::Animator> animator;
  // Trigger names; hashed when the item wakes.
  std::string FlashStateName = "Flash";
  std::string SpentStateName = "Spent";

  bool Clickable() const { return _clickable; }
  // With a button set, adds (true) or removes (false) the click listener at once.
  void SetClickable(bool value);

  virtual void HandleIntCurrencyChange(CurrencyChangeOf<int> change);
  virtual void HandleDoubleCurrencyChange(CurrencyChangeOf<double> change);
  // Opens the shop for the shown currency.
  virtual void OnClick();

  void Awake() override;
  void OnDestroy() override;

 protected:
  void OnShow() override;
  void OnHide() override;

  // The flash trigger on an increase, the spent trigger on a decrease; nothing without an animator
  // or for an unchanged value.
  void FireChangeTrigger(bool increased, bool changed);

  bool _clickable = true;
  int _flashStateHash = 0;
  int _spentStateHash = 0;

 private:
  void AddClickListener();
  void RemoveClickListener();
  void SubscribeToController();
  void UnsubscribeFromController();

  // The controller the change handlers were added to, so that they come off the same one even
  // when the field was changed meanwhile.
  engine::Ref<GlobalCurrencyController> _subscribedController;
};

}  // namespace zindle
