// The booted game's purchases: the store is ready with the catalogue, the shop and the no-ads window
// show their products and prices, a coin pack bought from the shop is credited once, saved and
// shown in "ClaimReward", and the no-ads pack removes the adverts and its button.

#include "content/purchases_content.h"

#include <gtest/gtest.h>

#include <string>

#include "content/play/game_session.h"
#include "content/play/saved_balance.h"
#include "gameplay/ads/i_ads.h"
#include "gameplay/purchasing/discount_display.h"
#include "gameplay/root/zindle_game.h"
#include "gameplay/save/save_data.h"
#include "platform/engine/game_object.h"
#include "platform/engine/ui/button.h"
#include "platform/sdk/store.h"
#include "services/purchases/currency_purchase_button.h"
#include "tests/support/game_session_fixture.h"
#include "view/windows/base_window_controller.h"
#include "view/windows/window_manager.h"

namespace {

using namespace zindle;

// Buys through the same buttons a player would press and then checks the wallet, the save and the
// screen. Open brings up a window and lets it run for a while, and BuyButtonFor finds the button
// of one product in it. From there a test invokes the click and steps the session until the
// purchase shows its effect. The store is a shared object whose next outcome can be scripted,
// which is how a purchase delivered twice is produced.
class PurchasesContentTest : public test_support::GameSessionTest {
 protected:
  // Returns the first button of the product, or null when the window has none. The window must be
  // open, since its controller is used without a check.
  static PurchaseButton* BuyButtonFor(const WindowDetailPtr& window, const std::string& productID) {
    for (PurchaseButton* b : window->WindowController()->GetComponentsInChildren<PurchaseButton>()) {
      if (b->GetProductID() == productID) return b;
    }
    return nullptr;
  }
  static WindowDetailPtr Open(content::GameSession& game, const char* id) {
    WindowManager* windows = ZindleGame::WindowMgr();
    windows->OpenWindowOnRoot(id);
    // The wait is bounded and its result is not used: a window that never opens shows up as the
    // null returned at the end, so callers must check it.
    game.RunUntil([&] { return windows->GetOpenedWindow(id) != nullptr; }, 60);
    // Gives the open window 30 more frames before anything in it is read or pressed.
    game.Player().RunFrames(30);
    return windows->GetOpenedWindow(id);
  }
};

TEST_F(PurchasesContentTest, TheShopAndTheNoAdsWindowShowTheStoresProductsAndPrices) {
  content::GameSession game(dir_ / "data");
  ASSERT_TRUE(game.ReachedMain());
  IPurchasingManager* purchasing = ZindleGame::Purchasing();
  ASSERT_NE(purchasing, nullptr);
  EXPECT_TRUE(purchasing->Initialized());

  WindowDetailPtr shop = Open(game, content::kShopWindow);
  ASSERT_NE(shop, nullptr);
  ASSERT_EQ(content::ShopProducts().size(), 3u);
  // Casting a null pointer gives null, so the one assertion below covers a missing button as well
  // as one of the wrong type.
  auto* small = dynamic_cast<CurrencyPurchaseButton*>(BuyButtonFor(shop, "zindle.coins.small"));
  ASSERT_NE(small, nullptr);
  EXPECT_EQ(small->Price(), "$0.99");
  EXPECT_EQ(small->Title(), "Pouch of coins");
  EXPECT_EQ(small->Reward().Value, 1000.0);
  EXPECT_TRUE(small->Button->interactable());
  ZindleGame::WindowMgr()->CloseWindowImmediately(content::kShopWindow);

  WindowDetailPtr noAds = Open(game, content::kNoAdsWindow);
  ASSERT_NE(noAds, nullptr);
  auto* discount = noAds->WindowController()->GetComponentInChildren<DiscountDisplay>();
  ASSERT_NE(discount, nullptr);
  // 4.99 of 99.99 is about 5 percent, which leaves a discount of 95.
  EXPECT_EQ(discount->DiscountPercentageDisplay->text(), "-95%");
  EXPECT_EQ(discount->PriceDisplayActualDiscounted->text(), "$4.99");
  EXPECT_EQ(discount->PriceDisplayPreDiscount->text(), "$99.99");
  EXPECT_NE(BuyButtonFor(noAds, "zindle.noads"), nullptr);
}

TEST_F(PurchasesContentTest, ACoinPackIsCreditedOnceSavedAndShownAndOnePurchaseRunsAtATime) {
  content::GameSession game(dir_ / "data");
  ASSERT_TRUE(game.ReachedMain());
  IPurchasingManager* purchasing = ZindleGame::Purchasing();
  WindowDetailPtr shop = Open(game, content::kShopWindow);
  ASSERT_NE(shop, nullptr);
  const double before = Coins();
  // Must come before the click, because it sets the outcome of the next purchase.
  engine::Store::Shared().ScriptNextPurchase(engine::Store::Outcome::DeliveredTwice());
  BuyButtonFor(shop, "zindle.coins.small")->Button->onClick().Invoke();
  // No frame has run since the click, so the purchase is still under way. That is the state in
  // which a second product must be refused and its button disabled.
  EXPECT_EQ(purchasing->CurrentPurchaseID(), "zindle.coins.small");
  EXPECT_FALSE(purchasing->InitiatePurchase("zindle.coins.medium"));
  EXPECT_FALSE(BuyButtonFor(shop, "zindle.coins.medium")->Button->interactable());

  WindowManager* windows = ZindleGame::WindowMgr();
  ASSERT_TRUE(game.RunUntil([&] { return windows->GetOpenedWindow("ClaimReward") != nullptr; }, 60));
  game.Player().RunFrames(5);
  EXPECT_TRUE(purchasing->CurrentPurchaseID().empty());
  // Crediting both deliveries would give 2000 coins more instead of 1000.
  EXPECT_EQ(Coins(), before + 1000.0) << "credited once, the duplicate refused";
  // The saved balance is read from the save and not from the wallet, and is given two more frames
  // first.
  game.Player().RunFrames(2);
  ASSERT_TRUE(content::SavedBalance("coins").has_value());
  EXPECT_EQ(*content::SavedBalance("coins"), before + 1000.0);
  // Nothing may stay pending, or the store would still hold a delivery that was already paid out.
  EXPECT_TRUE(engine::Store::Shared().Pending().empty());
}

TEST_F(PurchasesContentTest, TheNoAdsPackRemovesTheAdvertsAndItsButton) {
  content::GameSession game(dir_ / "data");
  ASSERT_TRUE(game.ReachedMain());
  engine::GameObject* button = nullptr;
  // Finds the button by its object's name. The pointer is kept, since the same object is looked at
  // again after the purchase.
  for (engine::Button* b : engine::FindObjectsOfType<engine::Button>()) {
    if (b->GetGameObject()->Name() == content::kNoAdsButton) button = b->GetGameObject();
  }
  ASSERT_NE(button, nullptr);
  // Without this check, a button that was hidden from the start would pass the last line of the
  // test.
  EXPECT_TRUE(button->activeSelf());

  WindowDetailPtr noAds = Open(game, content::kNoAdsWindow);
  ASSERT_NE(noAds, nullptr);
  BuyButtonFor(noAds, "zindle.noads")->Button->onClick().Invoke();
  // The click just starts the purchase; the flag in the save data marks its completion, so the
  // checks below wait for it.
  ASSERT_TRUE(game.RunUntil([] { return SaveData::AppData()->HasRemoveAds(); }, 60));
  EXPECT_TRUE(ZindleGame::AdsManager()->HasRemoveAds());
  EXPECT_FALSE(ZindleGame::AdsManager()->ShowInterstitialIfReady("test"));
  EXPECT_FALSE(button->activeSelf());
}

}  // namespace
