/*
 * Drives a wallet chunks wrapper through currency credits and spends and records what it passes to
 * its listener. A silent change alters the pocket's value; Animate on the returned entry then
 * relays the whole units, and the displayed counter catches up when UpdateCurrency is called. The
 * fixture's handler only records, leaving it to the test to move the counter.
 */
#include <optional>
#include <typeinfo>
#include <vector>

#include "core/saving/dirty_flag.h"
#include "economy/currency/currency_amount.h"
#include "economy/flyin/wallet_chunks_wrapper.h"
#include "tests/support/flyin_test_support.h"

namespace flyin_test {
namespace {

using zindle::DirtyFlag;

class WalletChunksWrapperTest : public FlyinTest {
 protected:
  void SetUp() override {
    FlyinTest::SetUp();
    MakeCurrency();
    engine::GameObject* go = engine::GameObject::Create("wrapper");
    go->SetActive(false);
    wrapper = go->AddComponent<zindle::WalletChunksWrapper>();
    go->SetActive(true);
    wrapper->SetWalletAndCurrency(currency->GlobalWallet(), coins);
    // The wrapper relays only while shown, so without this call no Animate would reach the
    // handler.
    wrapper->OnShowView(nullptr);
    wrapper->OnCurrencyChanged.Add(
        engine::Event<int, std::optional<glm::vec3>, zindle::ABaseCurrencyDefinition*>::Handler(
            this, 1, [this](int delta, std::optional<glm::vec3> from, zindle::ABaseCurrencyDefinition* d) {
              relayed.push_back(delta);
              froms.push_back(from);
              EXPECT_EQ(d, wrapper->CurrencyDefinition());
            }));
  }
  zindle::WalletChunksWrapper* wrapper = nullptr;
  std::vector<int> relayed;
  std::vector<std::optional<glm::vec3>> froms;
};

TEST_F(WalletChunksWrapperTest, RelaysAnimateRequestsWhileShownAndLetsTheListenerMoveTheCounter) {
  auto* pocket = currency->GetDoubleCurrencyPocket("coins");
  currency->AddCurrencySilent(zindle::CurrencyAmountDouble(coins, 30.0), DirtyFlag::OnEndOfFrame)
      .Animate(glm::vec3(1.0f, 2.0f, 3.0f), 0.5f);
  EXPECT_EQ(relayed, (std::vector<int>{30}));
  EXPECT_EQ(froms.back(), glm::vec3(1.0f, 2.0f, 3.0f));
  EXPECT_DOUBLE_EQ(pocket->DisplayValue(), 100.0) << "the relay itself moves no whole unit";
  wrapper->UpdateCurrency(30);
  EXPECT_DOUBLE_EQ(pocket->DisplayValue(), 130.0);

  // A fractional credit: the listener gets the whole units, the rest goes to the counter now.
  currency->AddCurrencySilent(zindle::CurrencyAmountDouble(coins, 2.75), DirtyFlag::OnEndOfFrame).Animate(std::nullopt, 0.0f);
  // 2.75 splits into 2 whole units for the listener and 0.75 added to the counter straight away:
  // 130 becomes 130.75, and UpdateCurrency(2) brings it to 132.75.
  EXPECT_EQ(relayed.back(), 2);
  EXPECT_DOUBLE_EQ(pocket->DisplayValue(), 130.75);
  wrapper->UpdateCurrency(2);
  EXPECT_DOUBLE_EQ(pocket->DisplayValue(), pocket->Value());

  // Spends are relayed and move nothing.
  currency->SpendCurrencySilent(zindle::CurrencyAmountDouble(coins, 1.5), DirtyFlag::OnEndOfFrame).Animate(std::nullopt, 0.0f);
  // A spend of 1.5 is relayed as -1, truncated toward zero. The counter stays where it was
  // although the pocket's value has dropped.
  EXPECT_EQ(relayed.back(), -1);
  EXPECT_DOUBLE_EQ(pocket->DisplayValue(), 132.75);

  wrapper->OnHideView(nullptr);
  currency->AddCurrencySilent(zindle::CurrencyAmountDouble(coins, 1.0), DirtyFlag::OnEndOfFrame).Animate(std::nullopt, 0.0f);
  EXPECT_EQ(relayed.size(), 3u) << "nothing while hidden";
}

TEST_F(WalletChunksWrapperTest, ADefinitionOfTheOtherKindIsAnInvalidCastOnlyWhenSomeoneListens) {
  wrapper->SetCurrencyDefinition(gems);
  EXPECT_EQ(wrapper->CurrencyPocket(), currency->GetCurrencyPocket(coins)) << "the pocket stays";
  auto entry = currency->AddCurrencySilent(zindle::CurrencyAmountDouble(coins, 1.0), DirtyFlag::OnEndOfFrame);
  // The cast happens while relaying, so once the handlers are cleared the same entry animates
  // without throwing.
  EXPECT_THROW(entry.Animate(std::nullopt, 0.0f), std::bad_cast);
  wrapper->OnCurrencyChanged.Clear();
  EXPECT_NO_THROW(entry.Animate(std::nullopt, 0.0f));
}

}  // namespace
}  // namespace flyin_test
