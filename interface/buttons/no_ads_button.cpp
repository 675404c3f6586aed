/*
 * Shows a button for an offer only while that offer can be bought, and opens the offer's window on
 * a press. OnShowView decides the visibility, and until the next OnShowView the removal signal can
 * only hide the button. The _listening flag records a held connection, so hiding and then
 * destroying the view disconnects once.
 */
#include "interface/buttons/no_ads_button.h"

#include "gameplay/ads/i_ad_remover.h"
#include "gameplay/root/zindle_game.h"
#include "gameplay/save/save_data.h"
#include "platform/engine/game_object.h"
#include "view/windows/window_manager.h"

namespace zindle {

// Anything absent counts as not available, so a service or save data missing when the view is
// shown keeps the button hidden until a later OnShowView asks again.
bool NoAdsButton::IsOfferAvailable() {
  IAdRemover* remover = IAdRemover::Current();
  if (remover == nullptr || remover->RemoveAdsProduct().empty()) return false;
  IPurchasingManager* purchasing = ZindleGame::Purchasing();
  if (purchasing == nullptr || purchasing->GetProduct(remover->RemoveAdsProduct()) == nullptr) return false;
  const AppDataSO* app = SaveData::AppData();
  return app != nullptr && !app->HasRemoveAds();
}

void NoAdsButton::OnShowView(BaseParentViewBehaviour* parentView) {
  SingleButtonBehaviour::OnShowView(parentView);
  GetGameObject()->SetActive(IsOfferAvailable());
  // Drops a connection left from an earlier show, so two shows without a hide between them do not
  // connect twice.
  StopListening();
  if (IAdRemover* remover = IAdRemover::Current()) {
    remover->AdsRemovedSignal().Connect(this, &NoAdsButton::OnRemoveAdsBought);
    _listening = true;
  }
}

void NoAdsButton::OnHideView(BaseParentViewBehaviour* parentView) {
  StopListening();
  SingleButtonBehaviour::OnHideView(parentView);
}

void NoAdsButton::OnDestroy() {
  StopListening();
  SingleButtonBehaviour::OnDestroy();
}

void NoAdsButton::StopListening() {
  if (!_listening) return;
  // Cleared even when the remover is gone, as there is then nothing to disconnect from.
  _listening = false;
  if (IAdRemover* remover = IAdRemover::Current()) remover->AdsRemovedSignal().DisconnectAll(this);
}

void NoAdsButton::OnRemoveAdsBought() { GetGameObject()->SetActive(false); }

void NoAdsButton::OnClick() {
  if (WindowManager* windows = ZindleGame::WindowMgr()) windows->OpenWindowOnRoot(kNoAdsWindow);
}

}  // namespace zindle
