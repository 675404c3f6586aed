// The no-ads window: the ad remover's product in its discount view (its percent, its price and
// the price as before the discount) and in its buy button.

#include "interface/meta_windows/no_ads_window_controller.h"

#include <gtest/gtest.h>

#include <any>
#include <string>

#include "gameplay/ads/i_ad_remover.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/text.h"
#include "tests/support/fake_purchasing.h"

namespace {

using NamedRemover = purchasing_test::FakeAdRemover;

// Opens the no-ads window over a fake store and a fake ad remover, then reads back the discount
// texts and the product its buy button names. One static remover stands behind the locator that
// the fixture installs and removes again. The test opens the same window twice, first with a
// product the store sells, then with one it does not. As the remover outlives the test, a changed
// product has to be put back.
NamedRemover& TheRemover() {
  static NamedRemover remover;
  return remover;
}

class NoAdsWindowTest : public purchasing_test::PurchasingTest {
 protected:
  void SetUp() override {
    PurchasingTest::SetUp();
    zindle::IAdRemover::SetLocator([]() -> zindle::IAdRemover* { return &TheRemover(); });
  }
  void TearDown() override {
    zindle::IAdRemover::SetLocator(nullptr);
    PurchasingTest::TearDown();
  }
};

TEST_F(NoAdsWindowTest, ShowsTheRemoversProductAtItsDiscountAndBuysIt) {
  service->initialized = true;
  service->Add("zindle.noads", "4.99", "USD");
  auto* root = engine::GameObject::Create("NoAds");
  // Inactive until the references below are set, so that activation meets a window that is fully
  // wired.
  root->SetActive(false);
  auto* window = root->AddComponent<zindle::NoAdsWindowController>();
  auto* discount = root->AddComponent<zindle::DiscountDisplay>();
  discount->DiscountPercentageDisplay = engine::GameObject::Create("percent", root->GetTransform())->AddComponent<engine::Text>();
  discount->PriceDisplayPreDiscount = engine::GameObject::Create("before", root->GetTransform())->AddComponent<engine::Text>();
  discount->PriceDisplayActualDiscounted = engine::GameObject::Create("now", root->GetTransform())->AddComponent<engine::Text>();
  window->DiscountDisplay = discount;
  auto* buyObject = engine::GameObject::Create("buy", root->GetTransform());
  buyObject->AddComponent<engine::Button>();
  window->PurchaseButton = buyObject->AddComponent<zindle::PurchaseButton>();
  root->SetActive(true);

  window->PrepareToOpenWindow(std::any());
  // The window's own default, since the test has not set a percentage yet.
  EXPECT_EQ(discount->DiscountPercentageDisplay->text(), "-95%");
  EXPECT_EQ(discount->PriceDisplayActualDiscounted->text(), "$4.99");
  // The plain quotient would be 4.99 / 0.05 = 99.80; the text expected is $99.99.
  EXPECT_EQ(discount->PriceDisplayPreDiscount->text(), "$99.99");
  EXPECT_EQ(window->PurchaseButton->GetProductID(), "zindle.noads");

  // A store that does not sell it: only the percent, and the button still names the product.
  TheRemover().product = "zindle.other";
  window->DiscountPercentage = 90;
  window->PrepareToOpenWindow(std::any());
  EXPECT_EQ(discount->DiscountPercentageDisplay->text(), "-90%");
  // Left from the first opening: without a store price nothing new is worked out, while 4.99 at 90
  // percent would have led to about 49.90.
  EXPECT_EQ(discount->PriceDisplayPreDiscount->text(), "$99.99");
  EXPECT_EQ(window->PurchaseButton->GetProductID(), "zindle.other");
  TheRemover().product = "zindle.noads";
}

}  // namespace
