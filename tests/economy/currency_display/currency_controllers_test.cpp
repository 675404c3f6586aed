/*
 * Drives the controllers that keep a counter's text in step with a currency pocket. The fixture's
 * manager holds coins, a fractional currency that starts at 100, and gems, a whole one that starts
 * at 5. A test links a controller to one of them, credits the manager or the wallet, and compares
 * the text and the raised events. The controller listens only while it is visible, linked and on
 * auto-update, so the order of showing, linking and crediting decides what each check sees.
 */
#include <memory>
#include <string>
#include <vector>

#include "core/saving/dirty_flag.h"
#include "economy/currency_display/currency_controllers.h"
#include "tests/support/display_test_support.h"

namespace display_test {
namespace {

using zindle::ACurrencyController;
using zindle::CurrencyChangeOf;
using zindle::CurrencyController;
using zindle::DirtyFlag;
using zindle::GlobalCurrencyController;

// Records what a controller raises, in order.
struct ControllerLog {
  // Entries read "int 5->7", "double 100->150" or "change". Doubles are cut to whole numbers
  // before they are logged, so 100.9 would appear as 100.
  std::vector<std::string> events;
  // The handlers capture this log by pointer and are not removed here, so the log has to live as
  // long as the controller may still raise events.
  void Watch(ACurrencyController* c) {
    c->OnIntCurrencyChange.Add(engine::Event<CurrencyChangeOf<int>>::Handler(this, 1, [this](CurrencyChangeOf<int> ch) {
      events.push_back("int " + std::to_string(ch.PreviousValue) + "->" + std::to_string(ch.CurrentValue));
    }));
    c->OnDoubleCurrencyChange.Add(
        engine::Event<CurrencyChangeOf<double>>::Handler(this, 2, [this](CurrencyChangeOf<double> ch) {
          events.push_back("double " + std::to_string(static_cast<int>(ch.PreviousValue)) + "->" +
                           std::to_string(static_cast<int>(ch.CurrentValue)));
        }));
    // The untyped event carries no values, only its sender, so the sender is checked and a bare
    // marker is logged. The tests expect this marker after the typed entry.
    c->OnCurrencyChange.Add(engine::Event<ACurrencyController*>::Handler(this, 3, [this, c](ACurrencyController* sender) {
      EXPECT_EQ(sender, c);
      events.push_back("change");
    }));
  }
};

class CurrencyControllersTest : public DisplayTest {
 protected:
  void SetUp() override {
    DisplayTest::SetUp();
    manager = MakeManager({coins, gems});
  }
  zindle::CurrencyManager* manager = nullptr;
};

// A silent credit raises the real value to 150 but leaves the display value at 100 until the
// returned entry is applied.
TEST_F(CurrencyControllersTest, GlobalControllerShowsTheDisplayValueAndFollowsItWhileShown) {
  auto entry = manager->AddCurrencySilent(zindle::CurrencyAmountDouble(coins, 50.0), DirtyFlag::OnEndOfFrame);
  auto* controller = MakeDisplay<GlobalCurrencyController>("counter", false);
  controller->SetCurrencyDefinition(coins);
  ControllerLog log;
  // Watching starts before the show, so the empty log below proves that the first text write is
  // not reported as a change.
  log.Watch(controller);
  controller->OnShowView(nullptr);
  EXPECT_EQ(TextOf(controller), "100") << "the display value, not the real 150";
  EXPECT_TRUE(log.events.empty());

  entry.ApplyToDisplayValue();
  EXPECT_EQ(TextOf(controller), "150");
  // Coins are held as doubles, so the double event is raised and the int event is not.
  EXPECT_EQ(log.events, (std::vector<std::string>{"double 100->150", "change"}));
  EXPECT_EQ(controller->DoubleAmount(), 150.0);
}

// Gems go from 5 to 7 while shown, to 10 while hidden and to 11 after the second show. The text
// skips the hidden step, then catches up without an event.
TEST_F(CurrencyControllersTest, AHiddenControllerRaisesNothingAndCatchesUpWhenShownAgain) {
  auto* controller = MakeDisplay<GlobalCurrencyController>("counter", false);
  controller->SetCurrencyDefinition(gems);
  controller->OnShowView(nullptr);
  ControllerLog log;
  log.Watch(controller);
  manager->AddCurrency("gems", 2, DirtyFlag::OnEndOfFrame);
  EXPECT_EQ(TextOf(controller), "7");
  EXPECT_EQ(log.events, (std::vector<std::string>{"int 5->7", "change"}));

  controller->OnHideView(nullptr);
  EXPECT_EQ(controller->CurrencyPocket(), nullptr) << "hiding unlinks the global controller";
  // Emptied so that the next checks see only what happens from the hiding on.
  log.events.clear();
  manager->AddCurrency("gems", 3, DirtyFlag::OnEndOfFrame);
  EXPECT_TRUE(log.events.empty());
  EXPECT_EQ(TextOf(controller), "7");

  controller->OnShowView(nullptr);
  EXPECT_EQ(TextOf(controller), "10");
  EXPECT_TRUE(log.events.empty()) << "catching up is no followed change";
  // A subscription left over from the first show would log this credit twice.
  manager->AddCurrency("gems", 1, DirtyFlag::OnEndOfFrame);
  EXPECT_EQ(log.events, (std::vector<std::string>{"int 10->11", "change"})) << "subscribed exactly once";
}

// Deactivating the game object stops the updates just as hiding does, and activating it brings the
// text from 100 to 105 with no further OnShowView call.
TEST_F(CurrencyControllersTest, DeactivatingTheObjectStopsFollowing) {
  auto* controller = MakeDisplay<GlobalCurrencyController>("counter", false);
  controller->SetCurrencyDefinition(coins);
  controller->OnShowView(nullptr);
  controller->GetGameObject()->SetActive(false);
  EXPECT_FALSE(controller->IsVisible());
  manager->AddCurrency("coins", 5.0, DirtyFlag::OnEndOfFrame);
  EXPECT_EQ(TextOf(controller), "100");
  controller->GetGameObject()->SetActive(true);
  EXPECT_EQ(TextOf(controller), "105");
}

TEST_F(CurrencyControllersTest, WithAutoUpdateOffItShowsWhatWasLastSet) {
  auto* controller = MakeDisplay<GlobalCurrencyController>("counter", false);
  controller->SetAutoUpdate(false);
  controller->SetCurrencyDefinition(gems);
  controller->OnShowView(nullptr);
  controller->SetAmount(42);
  manager->AddCurrency("gems", 1, DirtyFlag::OnEndOfFrame);
  EXPECT_EQ(TextOf(controller), "42");

  // The pocket took the credit made while auto-update was off, so the next one gives 5 + 1 + 1 =
  // 7. The 42 set by hand is replaced, not added to.
  controller->SetAutoUpdate(true);
  manager->AddCurrency("gems", 1, DirtyFlag::OnEndOfFrame);
  EXPECT_EQ(TextOf(controller), "7");
}

// The global controller looks up its pocket again as soon as the currency changes while it is
// shown, and drops the old subscription.
TEST_F(CurrencyControllersTest, ChangingTheGlobalCurrencyFollowsTheNewPocketOnly) {
  auto* controller = MakeDisplay<GlobalCurrencyController>("counter", false);
  controller->SetCurrencyDefinition(gems);
  controller->OnShowView(nullptr);
  controller->SetCurrencyDefinition(coins);
  EXPECT_EQ(TextOf(controller), "100");
  EXPECT_EQ(controller->CurrencyPocket(), manager->GetCurrencyPocket(coins));
  manager->AddCurrency("gems", 1, DirtyFlag::OnEndOfFrame);
  EXPECT_EQ(TextOf(controller), "100");
  manager->AddCurrency("coins", 1.0, DirtyFlag::OnEndOfFrame);
  EXPECT_EQ(TextOf(controller), "101");
}

// Unlike the global controller, this one looks up a pocket when the wallet is set, not when the
// currency alone changes.
TEST_F(CurrencyControllersTest, WalletControllerKeepsItsPocketWhenOnlyTheCurrencyChanges) {
  zindle::Wallet* wallet = manager->GlobalWallet();
  auto* controller = MakeDisplay<CurrencyController>("counter", true);
  controller->SetWalletAndCurrency(wallet, gems);
  EXPECT_EQ(controller->Wallet(), wallet);
  EXPECT_EQ(TextOf(controller), "5");
  wallet->AddCurrency("gems", 4, DirtyFlag::OnEndOfFrame);
  EXPECT_EQ(TextOf(controller), "9");

  // The definition is now coins, yet the linked pocket and the text still belong to gems.
  controller->SetCurrencyDefinition(coins);
  EXPECT_EQ(controller->CurrencyPocket(), wallet->GetCurrencyPocket("gems")) << "not looked up again";
  EXPECT_EQ(TextOf(controller), "9");
  // Passing the same wallet again still triggers the lookup, now with coins, so the text jumps
  // from 9 to 100.
  controller->SetWallet(wallet);
  EXPECT_EQ(TextOf(controller), "100");

  controller->SetWallet(nullptr);
  EXPECT_EQ(controller->CurrencyPocket(), nullptr);
  wallet->AddCurrency("coins", 1.0, DirtyFlag::OnEndOfFrame);
  EXPECT_EQ(TextOf(controller), "100") << "linking none keeps the last text";
}

TEST_F(CurrencyControllersTest, AControllerOutlivingItsWalletIsSafe) {
  auto* controller = MakeDisplay<GlobalCurrencyController>("counter", false);
  controller->SetCurrencyDefinition(coins);
  controller->OnShowView(nullptr);
  // The pocket goes away with the manager while the controller is still shown and linked to it.
  engine::DestroyImmediate(manager->GetGameObject());
  EXPECT_EQ(controller->CurrencyPocket(), nullptr);
  // Hiding and showing with no manager left must neither fail nor clear the last text.
  controller->OnHideView(nullptr);
  controller->OnShowView(nullptr);
  EXPECT_EQ(TextOf(controller), "100");
}

}  // namespace
}  // namespace display_test
