/*
 * Turns a skin's price into a currency amount and asks the currency service whether it is covered,
 * looking the service up on each call.
 */
#include "meta/skins/wallet_skin_currency_check.h"

#include "economy/currency/currency_amount.h"
#include "economy/currency/i_currency_manager.h"
#include "gameplay/root/zindle_game.h"

namespace zindle {

bool WalletSkinCurrencyCheck::HasEnoughCurrency(const SkinPrice& price) const {
  ICurrencyManager* currencies = ZindleGame::CurrencyMgr();
  return currencies != nullptr && currencies->HasEnoughCurrency(CurrencyAmountDouble(price.Currency, price.Value));
}

}  // namespace zindle
