// The buy button that shows what a coin pack pays: the preset's sum once the button refreshes, and
// the last sum kept for a product whose preset is not a currency.

#include "services/purchases/currency_purchase_button.h"

#include <gtest/gtest.h>

#include "meta/rewards/zindle_currency_reward_definition.h"
#include "platform/engine/ui/button.h"
#include "tests/services/purchases/purchases_test_support.h"

namespace purchases_test {
namespace {

class CurrencyPurchaseButtonTest : public PurchasesTest {};

TEST_F(CurrencyPurchaseButtonTest, ShowsTheCurrencySumThePacksPresetPays) {
  RegisterPurchasePresets({{"coins_small", R"({"content": {"$type": "curr", "id": "coins", "amt": 1000}})"},
                           {"coins_big", R"({"content": {"$type": "skin", "q": -1, "t": 2, "dup": true}})"}});
  auto* go = engine::GameObject::Create("buy");
  go->SetActive(false);
  go->AddComponent<engine::Button>();
  auto* buy = go->AddComponent<zindle::CurrencyPurchaseButton>();
  buy->SetProductID("coins_small");
  go->SetActive(true);
  buy->OnShowView(nullptr);
  EXPECT_EQ(buy->Reward().Value, 1000.0);
  ASSERT_NE(buy->RewardDefinition(), nullptr);
  EXPECT_EQ(buy->RewardDefinition()->CurrencyID, "coins");

  // Not a currency: the sum stays; no preset at all: the same.
  buy->SetProductID("coins_big");
  EXPECT_EQ(buy->Reward().Value, 1000.0);
  buy->SetProductID("noads");
  EXPECT_EQ(buy->Reward().Value, 1000.0);
}

}  // namespace
}  // namespace purchases_test
