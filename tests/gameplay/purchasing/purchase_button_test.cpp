// The product views and the buy button: "N/A" before the store is ready, the product's texts once
// it is, untouched texts for a product the store does not sell, results passed on only for the
// view's own product, and the button pressable only while the store is idle.

#include "gameplay/purchasing/purchase_button.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/ui/button.h"
#include "platform/engine/ui/text.h"
#include "tests/support/fake_purchasing.h"

namespace {

using zindle::PurchaseButton;

class PurchaseButtonTest : public purchasing_test::PurchasingTest {
 protected:
  PurchaseButton* MakeButton(const std::string& productID) {
    auto* go = engine::GameObject::Create("buy");
    go->SetActive(false);
    button = go->AddComponent<engine::Button>();
    auto* buy = go->AddComponent<PurchaseButton>();
    title = engine::GameObject::Create("title", go->GetTransform())->AddComponent<engine::Text>();
    price = engine::GameObject::Create("price", go->GetTransform())->AddComponent<engine::Text>();
    buy->TitleText = title;
    buy->PriceText = price;
    buy->SetProductID(productID);
    go->SetActive(true);
    buy->OnShowView(nullptr);
    return buy;
  }
  engine::Button* button = nullptr;
  engine::Text* title = nullptr;
  engine::Text* price = nullptr;
};

TEST_F(PurchaseButtonTest, ShowsNotAvailableUntilTheStoreIsReadyThenTheProduct) {
  service->Add("coins_small", "0.99", "USD", "A few coins");
  PurchaseButton* buy = MakeButton("coins_small");
  EXPECT_EQ(title->text(), "N/A");
  EXPECT_EQ(price->text(), "N/A");
  EXPECT_FALSE(button->interactable());
  EXPECT_FALSE(buy->DescriptionEnabled());

  service->initialized = true;
  service->stateChange.Emit();
  EXPECT_EQ(title->text(), "A few coins");
  EXPECT_EQ(price->text(), "0.99 USD");
  EXPECT_TRUE(button->interactable());

  // A product the store does not sell leaves the texts as they are.
  buy->SetProductID("gems");
  EXPECT_EQ(title->text(), "A few coins");
}

TEST_F(PurchaseButtonTest, IsPressableOnlyWhileNoPurchaseAndNoRestoreRuns) {
  service->initialized = true;
  service->Add("coins_small", "0.99", "USD");
  PurchaseButton* buy = MakeButton("coins_small");
  struct Case {
    std::string current;
    bool restoring;
    bool interactable;
  };
  for (const Case& c : {Case{"", false, true}, Case{"noads", false, false}, Case{"", true, false}}) {
    service->current = c.current;
    service->restoring = c.restoring;
    service->stateChange.Emit();
    EXPECT_EQ(button->interactable(), c.interactable) << c.current << c.restoring;
  }
  // Without the flag the state is left alone.
  buy->UninteractiveWhenPurchasing = false;
  service->current.clear();
  service->stateChange.Emit();
  EXPECT_FALSE(button->interactable());
}

TEST_F(PurchaseButtonTest, AClickAsksForItsProductAndResultsOfOtherProductsAreNotPassedOn) {
  service->initialized = true;
  service->Add("coins_small", "0.99", "USD");
  PurchaseButton* buy = MakeButton("coins_small");
  std::vector<std::string> heard;
  buy->OnPurchaseResult.Add(engine::Event<const zindle::Product&, bool, zindle::PurchaseFailureReason>::Handler(
      this, engine::SlotId{1}, [&heard](const zindle::Product& p, bool ok, zindle::PurchaseFailureReason r) {
        heard.push_back(p.id() + (ok ? " ok " : " failed ") + engine::ToString(r));
      }));
  button->onClick().Invoke();
  EXPECT_EQ(service->asked, std::vector<std::string>{"coins_small"});

  zindle::Product other;
  other.definition.id = "noads";
  service->result.Emit(other, true, zindle::PurchaseFailureReason::Unknown);
  service->result.Emit(*service->GetProduct("coins_small"), false, zindle::PurchaseFailureReason::UserCancelled);
  EXPECT_EQ(heard, std::vector<std::string>{"coins_small failed UserCancelled"});

  // Hidden, it hears nothing and the click is let go.
  buy->OnHideView(nullptr);
  service->result.Emit(*service->GetProduct("coins_small"), true, zindle::PurchaseFailureReason::Unknown);
  button->onClick().Invoke();
  EXPECT_EQ(heard.size(), 1u);
  EXPECT_EQ(service->asked.size(), 1u);
}

}  // namespace
