/*
 * Subscribes to the purchase service while the view is shown, redraws the text fields on its state
 * changes and filters purchase results down to the view's own product. The service subscribed to
 * is remembered, so hiding or destroying the view disconnects from that one even if the game has
 * since switched to another.
 */
#include "gameplay/purchasing/a_purchase_display.h"

#include <utility>

#include "gameplay/root/zindle_game.h"

namespace zindle {

void APurchaseDisplay::SetProductID(std::string productID) {
  _productID.ID = std::move(productID);
  if (GetGameObject()->activeInHierarchy()) OnStateChange();
}

void APurchaseDisplay::OnShow() {
  ParentViewBehaviour::OnShow();
  // A second show without a hide between them would otherwise connect the handlers twice and pass
  // each result on twice.
  StopListening();
  if (IPurchasingManager* service = ZindleGame::Purchasing()) {
    service->OnStateChange().Connect(this, &APurchaseDisplay::OnStateChange);
    service->OnPurchaseResult().Connect(this, &APurchaseDisplay::CheckPurchaseResult);
    _listenedTo = service;
  }
  // State changes made while the view was hidden were not heard, so the texts are brought up to
  // date here.
  OnStateChange();
}

void APurchaseDisplay::OnHide() {
  ParentViewBehaviour::OnHide();
  StopListening();
}

void APurchaseDisplay::OnDestroy() {
  StopListening();
  ParentViewBehaviour::OnDestroy();
}

void APurchaseDisplay::StopListening() {
  if (IPurchasingManager* service = _listenedTo.Get()) {
    service->OnStateChange().DisconnectAll(this);
    service->OnPurchaseResult().DisconnectAll(this);
  }
  _listenedTo.Reset();
}

void APurchaseDisplay::OnStateChange() {
  IPurchasingManager* service = ZindleGame::Purchasing();
  if (service == nullptr || !service->Initialized()) {
    if (TitleEnabled()) SetTitle(kNotAvailable);
    if (DescriptionEnabled()) SetDescription(kNotAvailable);
    if (PriceEnabled()) SetPrice(kNotAvailable);
    return;
  }
  const Product* product = service->GetProduct(_productID.ID);
  if (product == nullptr) return;
  if (TitleEnabled()) SetTitle(product->metadata.localizedTitle);
  if (DescriptionEnabled()) SetDescription(product->metadata.localizedDescription);
  if (PriceEnabled()) SetPrice(product->metadata.localizedPriceString);
}

void APurchaseDisplay::HandlePurchaseResult(const Product&, bool, PurchaseFailureReason) {}

void APurchaseDisplay::CheckPurchaseResult(const Product& product, bool successful, PurchaseFailureReason reason) {
  if (product.id() != _productID.ID) return;
  // The subclass hook runs before the outside subscribers.
  HandlePurchaseResult(product, successful, reason);
  OnPurchaseResult.Invoke(product, successful, reason);
}

}  // namespace zindle
