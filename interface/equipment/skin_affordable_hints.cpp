/*
 * Keeps a badge in step with a yes-or-no test supplied by the subclass. OnShow subscribes to both
 * sources of change and then tests once for the starting state; each notification repeats the
 * whole test, ignoring its arguments, and OnHide ends both subscriptions.
 */
#include "interface/equipment/skin_affordable_hints.h"

#include "core/event_bus/event_aggregator.h"
#include "economy/currency/i_currency_manager.h"
#include "gameplay/root/zindle_game.h"

namespace zindle {

void AAnySkinAffordableHint::Reevaluate() {
  if (engine::GameObject* badge = Badge.Get()) badge->SetActive(IsAnySkinRecommendable());
}

void AAnySkinAffordableHint::OnShow() {
  AViewBehaviour::OnShow();
  ICurrencyManager* currencies = ZindleGame::CurrencyMgr();
  Wallet::ChangeSignal* changes = currencies != nullptr ? currencies->SignalOnCurrencyChange() : nullptr;
  EventAggregator* bus = ZindleGame::LiveEventAggregator();
  // Checked before subscribing, so the hint follows both sources or neither; on this return the
  // badge keeps the state it had.
  if (changes == nullptr || bus == nullptr) return;
  // Disconnecting first leaves a single connection even if OnShow runs twice without OnHide; the
  // bus registration below does the same.
  changes->Disconnect(this, &AAnySkinAffordableHint::OnCurrencyChanged);
  changes->Connect(this, &AAnySkinAffordableHint::OnCurrencyChanged);
  bus->Unregister(EventHandler<EventSkinSeen>(this, &AAnySkinAffordableHint::OnSkinSeen));
  bus->Register(EventHandler<EventSkinSeen>(this, &AAnySkinAffordableHint::OnSkinSeen), HandlerPriority::Normal);
  Reevaluate();
}

void AAnySkinAffordableHint::OnHide() {
  if (ICurrencyManager* currencies = ZindleGame::CurrencyMgr()) {
    if (Wallet::ChangeSignal* changes = currencies->SignalOnCurrencyChange()) changes->Disconnect(this, &AAnySkinAffordableHint::OnCurrencyChanged);
  }
  if (EventAggregator* bus = ZindleGame::LiveEventAggregator()) {
    bus->Unregister(EventHandler<EventSkinSeen>(this, &AAnySkinAffordableHint::OnSkinSeen));
  }
  AViewBehaviour::OnHide();
}

void AAnySkinAffordableHint::OnCurrencyChanged(ACurrencyPocket*, CurrencyValue) { Reevaluate(); }

void AAnySkinAffordableHint::OnSkinSeen(EventSkinSeen&) { Reevaluate(); }

}  // namespace zindle
