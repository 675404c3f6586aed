/*
 * Looks up the ad removal product afresh at each opening and hands it to the price display and the
 * buy button.
 */
#include "interface/meta_windows/no_ads_window_controller.h"

#include <string>

#include "gameplay/ads/i_ad_remover.h"
#include "gameplay/root/zindle_game.h"

namespace zindle {

void NoAdsWindowController::PrepareToOpenWindowImpl(const std::any&) {
  IAdRemover* remover = IAdRemover::Current();
  const std::string productID = remover != nullptr ? remover->RemoveAdsProduct() : std::string();
  IPurchasingManager* purchasing = ZindleGame::Purchasing();
  // Without a purchasing service the display receives a null product, while the button is still
  // given the product ID.
  const Product* product = purchasing != nullptr ? purchasing->GetProduct(productID) : nullptr;
  if (zindle::DiscountDisplay* display = DiscountDisplay.Get()) display->ShowProduct(product, DiscountPercentage);
  if (zindle::PurchaseButton* button = PurchaseButton.Get()) button->SetProductID(productID);
}

}  // namespace zindle
