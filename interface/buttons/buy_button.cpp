/*
 * Takes a currency payment on a press and reports the outcome by signal. Between OnShow and OnHide
 * it listens to clicks and currency changes, and a new price or a changed balance of the price's
 * currency recomputes the dimming through CanAfford. A press spends first, then updates the
 * balance display, and only then emits success, so listeners run with the payment already made.
 */
#include "interface/buttons/buy_button.h"

#include "core/saving/dirty_flag.h"
#include "economy/currency/i_currency_manager.h"
#include "gameplay/root/zindle_game.h"
#include "interface/buttons/button_feedback.h"
#include "interface/hud/hint_messages_manager.h"
#include "platform/engine/transform.h"

namespace zindle {

engine::Button* BuyButton::Button() {
  // Looked up on first use and kept. While no component is found, the lookup is repeated on the
  // next call.
  if (_button.Get() == nullptr) _button = GetComponent<engine::Button>();
  return _button.Get();
}

void BuyButton::SetPurchaseCost(const CurrencyAmountDouble& cost) {
  _purchaseCost = cost;
  if (zindle::CurrencyDisplay* display = _currencyDisplay.Get()) display->SetAmount(cost);
  UpdateVisualState();
}

bool BuyButton::CanAfford() const {
  // A cost without a currency counts as not affordable, so the button stays dimmed and a press
  // ends in OnInsufficientFunds.
  if (_purchaseCost.CurrencyDefinition == nullptr) return false;
  ICurrencyManager* currencies = ZindleGame::CurrencyMgr();
  return currencies != nullptr && currencies->HasEnoughCurrency(_purchaseCost);
}

void BuyButton::UpdateVisualState() { SetState(CanAfford()); }

void BuyButton::OnCurrencyChanged(ACurrencyPocket* pocket, CurrencyValue data) {
  (void)data;
  if (_purchaseCost.CurrencyDefinition == nullptr || pocket == nullptr) return;
  // A change in another currency cannot affect this price, so it is ignored.
  if (pocket->BaseDefinition() == _purchaseCost.CurrencyDefinition) UpdateVisualState();
}

void BuyButton::OnShow() {
  if (ICurrencyManager* currencies = ZindleGame::CurrencyMgr()) {
    if (Wallet::ChangeSignal* changes = currencies->SignalOnCurrencyChange()) {
      // Once, however often the view is shown.
      changes->Disconnect(this, &BuyButton::OnCurrencyChanged);
      changes->Connect(this, &BuyButton::OnCurrencyChanged);
    }
  }
  // AddClickOnce checks the flag as well; testing it here also spares the button lookup on a
  // repeated show.
  if (!_isClickListenerRegistered) {
    button_feedback::AddClickOnce(Button(), {this, &BuyButton::OnClick}, _isClickListenerRegistered, _clickSource);
  }
  UpdateVisualState();
}

void BuyButton::OnHide() {
  if (ICurrencyManager* currencies = ZindleGame::CurrencyMgr()) {
    if (Wallet::ChangeSignal* changes = currencies->SignalOnCurrencyChange()) {
      changes->Disconnect(this, &BuyButton::OnCurrencyChanged);
    }
  }
  button_feedback::RemoveClick({this, &BuyButton::OnClick}, _isClickListenerRegistered, _clickSource);
}

void BuyButton::OnInsufficientFunds() {
  ShowMessage(HintMessagesManager::InsufficientFundsTerm());
  SignalInsufficientFunds.Emit();
  UpdateVisualState();
}

void BuyButton::OnPurchaseSuccess() {
  SignalPurchaseSuccess.Emit();
  UpdateVisualState();
}

void BuyButton::OnClick() {
  // This dimming is provisional: the UpdateVisualState calls that follow set the look again from
  // the balance that is left.
  SetState(false);
  // Checked anew at the press, because a dimmed button still takes clicks. A true result also
  // means a currency manager was found, which is why the pointer below is used without a test.
  if (CanAfford()) {
    ICurrencyManager* currencies = ZindleGame::CurrencyMgr();
    // Written at once: the owner saves what was bought when it hears of the purchase, and the
    // end-of-frame saves run last flagged first, so a spend left to the frame's end would be
    // written after the thing it paid for (a kill between the two keeps both).
    const CurrencyPocketChangeEntryDouble entry = currencies->SpendCurrencySilent(_purchaseCost, DirtyFlag::Immediate);
    entry.ApplyToDisplayValue();
    entry.Animate(GetTransform()->position(), 0.0f);
    OnPurchaseSuccess();
  } else {
    OnInsufficientFunds();
  }
  // With 50 held and a price of 30, the first press leaves 20 and the button ends dimmed; the next
  // press takes the insufficient-funds branch. Refreshing here also covers overrides of the two
  // outcome handlers that do not do it themselves.
  UpdateVisualState();
}

void BuyButton::SetState(bool ready) { button_feedback::Dim(_targetCanvasGroup.Get(), Button(), ready); }

void BuyButton::ShowMessage(const std::string& term) { button_feedback::ShowRefusal(term, Button(), this); }

}  // namespace zindle
