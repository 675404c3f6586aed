#include "interface/buttons/buy_button.h"

#include "core/saving/dirty_flag.h"
#include "economy/currency/i_currency_manager.h"
#include "gameplay/root/zindle_game.h"
#include "interface/buttons/button_feedback.h"
#include "interface/hud/hint_messages_manager.h"
#include "platform/engine/transform.h"

namespace zindle {

engine::Button* BuyButton::Button() {
  if (_button.Get() == nullptr) _button = GetComponent<engine::Button>();
  return _button.Get();
}

void BuyButton::SetPurchaseCost(const CurrencyAmountDouble& cost) {
  _purchaseCost = cost;
  if (zindle::CurrencyDisplay* display = _currencyDisplay.Get()) display->SetAmount(cost);
  UpdateVisualState();
}

bool BuyButton::CanAfford() const {
  if (_purchaseCost.CurrencyDefinition == nullptr) return false;
  ICurrencyManager* currencies = ZindleGame::CurrencyMgr();
  return currencies != nullptr && currencies->HasEnoughCurrency(_purchaseCost);
}

void BuyButton::UpdateVisualState() { SetState(CanAfford()); }

void BuyButton::OnCurrencyChanged(ACurrencyPocket* pocket, CurrencyValue data) {
  (void)data;
  if (_purchaseCost.CurrencyDefinition == nullptr || pocket == nullptr) return;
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
  SetState(false);
  if (CanAfford()) {
    ICurrencyManager* currencies = ZindleGame::CurrencyMgr();
    // Saved at the end of this frame: the owner saves what was bought when it hears of the
    // purchase, and a spend kept only until the next pause could be lost with a kill in between.
    const CurrencyPocketChangeEntryDouble entry = currencies->SpendCurrencySilent(_purchaseCost, DirtyFlag::OnEndOfFrame);
    entry.ApplyToDisplayValue();
    entry.Animate(GetTransform()->position(), 0.0f);
    OnPurchaseSuccess();
  } else {
    OnInsufficientFunds();
  }
  UpdateVisualState();
}

void BuyButton::SetState(bool ready) { button_feedback::Dim(_targetCanvasGroup.Get(), Button(), ready); }

void BuyButton::ShowMessage(const std::string& term) { button_feedback::ShowRefusal(term, Button(), this); }

}  // namespace zindle
