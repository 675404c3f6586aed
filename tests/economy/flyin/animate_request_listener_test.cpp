// The rule both wallet fly-ins share: a pocket's animate requests reach the fly-in once, and only
// while it is shown with auto-update on and both a pocket and a currency set.

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/saving/dirty_flag.h"
#include "economy/currency/currency_amount.h"
#include "economy/flyin/currency_chunks_manager.h"
#include "economy/flyin/wallet_chunks_wrapper.h"
#include "tests/support/flyin_test_support.h"

namespace flyin_test {
namespace {

using zindle::DirtyFlag;

// Counts the requests that reach it instead of acting on them.
template <class Base>
class Counting : public Base {
 public:
  using Base::OnCurrencyAnimateChange;
  // The using line above keeps the base's other overloads of this name visible, which the override
  // would otherwise hide. The base is not called, so a request is counted and goes no further.
  void OnCurrencyAnimateChange(zindle::ACurrencyPocketT<double>*, zindle::CurrencyAnimatedChange<double>) override {
    ++heard;
  }
  int heard = 0;
};

// Written once for both fly-ins and run for each of them through the typed suite below.
template <class Listener>
class AnimateRequestListenerTest : public FlyinTest {
 protected:
  void SetUp() override {
    FlyinTest::SetUp();
    MakeCurrency();
    engine::GameObject* go = engine::GameObject::Create("listener");
    go->SetActive(false);
    listener = go->AddComponent<Counting<Listener>>();
    go->SetActive(true);
    // Wallet, currency and visibility are all in place after these two calls, so each test starts
    // with a listener that hears requests.
    listener->SetWalletAndCurrency(currency->GlobalWallet(), coins);
    listener->OnShowView(nullptr);
  }

  // Requests one animated credit of coins; answers how many times it reached the listener.
  int Request() {
    // The count is never reset, so the difference is what this one request added.
    const int before = listener->heard;
    // The silent credit alone sends no request to the listener. Animate does, after the real value
    // has already grown by 1.
    currency->AddCurrencySilent(zindle::CurrencyAmountDouble(coins, 1.0), DirtyFlag::Manual).Animate(std::nullopt, 0.0f);
    return listener->heard - before;
  }

  Counting<Listener>* listener = nullptr;
};

using Listeners = ::testing::Types<zindle::WalletChunksManager, zindle::WalletChunksWrapper>;
TYPED_TEST_SUITE(AnimateRequestListenerTest, Listeners);

// The steps build on each other: every row starts from the state the previous one left, so their
// order matters.
TYPED_TEST(AnimateRequestListenerTest, RequestsReachItOnceAndOnlyWhileItMayListen) {
  auto* l = this->listener;
  // This local is the pocket, while this->coins is the currency definition. The steps below use
  // both.
  zindle::ACurrencyPocket* coins = this->coinsPocket;
  struct Step {
    const char* what;
    std::function<void()> act;
    int reached;
  };
  // The rows that repeat a call guard against a double subscription, which would give 2 instead of
  // 1. Auto-update turned on while hidden must wait for the next show.
  const std::vector<Step> steps = {
      {"shown with everything set", [] {}, 1},
      {"auto-update off", [l] { l->SetAutoUpdate(false); }, 0},
      {"auto-update on twice", [l] { l->SetAutoUpdate(true); l->SetAutoUpdate(true); }, 1},
      {"the same currency set again", [l, this] { l->SetCurrencyDefinition(this->coins); }, 1},
      {"no currency", [l] { l->SetCurrencyDefinition(nullptr); }, 0},
      {"the currency back", [l, this] { l->SetCurrencyDefinition(this->coins); }, 1},
      {"no pocket", [l] { l->LinkCurrencyPocket(nullptr); }, 0},
      {"the pocket linked twice", [l, coins] { l->LinkCurrencyPocket(coins); l->LinkCurrencyPocket(coins); }, 1},
      {"hidden", [l] { l->OnHideView(nullptr); }, 0},
      {"auto-update turned on while hidden", [l] { l->SetAutoUpdate(true); }, 0},
      {"shown again", [l] { l->OnShowView(nullptr); }, 1},
  };
  for (const Step& step : steps) {
    step.act();
    EXPECT_EQ(this->Request(), step.reached) << step.what;
  }
  // Hiding and showing again left both the pocket and the currency set.
  EXPECT_EQ(l->CurrencyPocket(), coins);
  EXPECT_EQ(l->CurrencyDefinition(), this->coins);
}

TYPED_TEST(AnimateRequestListenerTest, ADestroyedListenerIsNoLongerCalled) {
  zindle::CurrencyPocketDouble* pocket = this->coinsPocket;
  // Kept as a base value, since others may be connected to the same signal. Destroying the
  // listener must lower it by exactly one.
  const int connected = pocket->SignalOnCurrencyAnimateChange().Count();
  engine::DestroyImmediate(this->listener->GetGameObject());
  EXPECT_EQ(pocket->SignalOnCurrencyAnimateChange().Count(), connected - 1);
  this->currency->AddCurrencySilent(zindle::CurrencyAmountDouble(this->coins, 1.0), DirtyFlag::Manual)
      .Animate(std::nullopt, 0.0f);
  // The credit itself does not depend on a listener: 100 + 1 still arrives in the pocket.
  EXPECT_DOUBLE_EQ(pocket->Value(), 101.0);
}

}  // namespace
}  // namespace flyin_test
