/*
 * Ties the buy button to the selected skin from a show pass to the following hide pass. A
 * selection change sets the price and switches the object on or off. A successful purchase unlocks
 * and wears the skin, then sends the selection round again so that the same handler runs on the
 * new state.
 */
#include "interface/equipment/buy_selected_skin_button.h"

#include "core/event_bus/event_aggregator.h"
#include "economy/currency/currency_amount.h"
#include "gameplay/events/event_skin_shop_action.h"
#include "gameplay/root/zindle_game.h"
#include "gameplay/skins/skins_manager.h"
#include "platform/engine/game_object.h"

namespace zindle {

void BuySelectedSkinButton::OnShowView(BaseParentViewBehaviour* parentView) {
  AViewBehaviour::OnShowView(parentView);
  // The kept reference doubles as the connected flag: a second show pass without a hide does not
  // connect again, which would handle one purchase twice.
  if (zindle::BuyButton* buy = BuyButton.Get(); buy != nullptr && _followedButton.Get() == nullptr) {
    buy->SignalPurchaseSuccess.Connect(this, &BuySelectedSkinButton::OnPurchaseSuccess);
    _followedButton = buy;
  }
  if (SkinDefinitionVariable* selected = SelectedSkin.Get()) {
    _followed = selected;
    selected->RegisterAutoUpdate({this, &BuySelectedSkinButton::OnSelectionChanged});
  }
}

void BuySelectedSkinButton::OnHideView(BaseParentViewBehaviour* parentView) {
  if (SkinDefinitionVariable* followed = _followed.Get()) followed->UnregisterAutoUpdate({this, &BuySelectedSkinButton::OnSelectionChanged});
  _followed.Reset();
  if (zindle::BuyButton* buy = _followedButton.Get()) buy->SignalPurchaseSuccess.Disconnect(this, &BuySelectedSkinButton::OnPurchaseSuccess);
  _followedButton.Reset();
  AViewBehaviour::OnHideView(parentView);
}

void BuySelectedSkinButton::OnSelectionChanged(SkinDefinition* const& skin) {
  if (skin == nullptr) {
    GetGameObject()->SetActive(false);
    return;
  }
  if (zindle::BuyButton* buy = BuyButton.Get()) {
    buy->SetPurchaseCost(CurrencyAmountDouble(skin->UnlockPrice.Currency, skin->UnlockPrice.Value));
  }
  GetGameObject()->SetActive(skin->UnlockType == SkinUnlockType::Purchase && !SkinsManager::GetSkinData(skin).IsOwned());
}

void BuySelectedSkinButton::OnPurchaseSuccess() {
  SkinDefinitionVariable* selected = SelectedSkin.Get();
  SkinDefinition* skin = selected != nullptr ? selected->Value() : nullptr;
  if (skin == nullptr) return;
  SkinsManager::UnlockSkin(skin);
  SkinsManager::SetSkinActive(skin);
  // The variable still holds the same skin, so a forced notification is what brings
  // OnSelectionChanged back to check ownership after the unlock.
  selected->ForceUpdate();
  if (EventAggregator* bus = ZindleGame::LiveEventAggregator()) {
    EventSkinShopAction e(SkinPurchaseType::PurchaseForCoins, skin, skin->UnlockPrice.Value, 0.0, skin);
    bus->Trigger(e);
  }
}

}  // namespace zindle
