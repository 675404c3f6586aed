// The skins' price check against the game's wallet: the saved balance of the price's currency.

#include "meta/skins/wallet_skin_currency_check.h"

#include <gtest/gtest.h>

#include "economy/currency/currency_manager.h"
#include "tests/support/currency_test_support.h"

namespace {

class WalletSkinCurrencyCheckTest : public currency_test::CurrencyTest {};

TEST_F(WalletSkinCurrencyCheckTest, APriceIsPaidFromTheSavedBalanceOfItsCurrency) {
  const zindle::WalletSkinCurrencyCheck check;
  // No currency service yet: nothing can be paid.
  EXPECT_FALSE(check.HasEnoughCurrency({"coins", 0.0}));

  ListGlobally({coins, gems});
  MakeManager({coins, gems});
  struct Case {
    const char* currency;
    double value;
    bool affordable;
  };
  for (const Case& c : {Case{"coins", 100.0, true}, Case{"coins", 100.5, false}, Case{"coins", 0.0, true},
                        Case{"rubies", 1.0, false}, Case{"", 0.0, false}}) {
    EXPECT_EQ(check.HasEnoughCurrency({c.currency, c.value}), c.affordable) << c.currency << " " << c.value;
  }
}

}  // namespace
