// The coin purchase button: dimmed while the price cannot be paid, the refusal toast and signal,
// the spend shown at once and flown out of the button, and the spend on disk before the owner
// hears of the purchase.

#include "core/saving/dirty_flag.h"
#include "interface/buttons/buy_button.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "economy/currency/currency_manager.h"
#include "platform/engine/ui/image.h"
#include "tests/support/display_test_support.h"
#include "tests/interface/hud/hud_test_support.h"

namespace {

using zindle::BuyButton;
using zindle::CurrencyAmountDouble;
using zindle::DirtyFlag;

// Presses its button from inside a frame's update, once, as the pointer would.
class Presser : public engine::Behaviour {
 public:
  // Filled in after the component is created and before the next step. A reference that reads null
  // means there is nothing to press.
  engine::Ref<engine::Button> button;
  void Update() override {
    if (engine::Button* b = button.Get()) b->onClick().Invoke();
    // Emptied after the press, so later frames do not press again.
    button.Reset();
  }
};

class BuyButtonTest : public display_test::DisplayTest {
 protected:
  void SetUp() override {
    DisplayTest::SetUp();
    hudtest::MakeToastPool(hudtest::RegisterToastTemplate());
    hudtest::MakeHintManager();
    canvas = hudtest::MakeCanvas();
    manager = MakeManager({coins, gems});
    // A test that does not call SetCoins() starts with 100 coins in this pocket.
    pocket = manager->GetDoubleCurrencyPocket("coins");
  }

  // The button on a child of the canvas at (30, -20), with a canvas group (unless told otherwise)
  // and an image as its graphic; woken and shown.
  BuyButton* MakeButton(bool withCanvasGroup = true) {
    engine::RectTransform* rect = engine::RectTransform::Create("buy", canvas->GetTransform());
    engine::GameObject* go = rect->GetGameObject();
    // The position is asserted later as the starting point of the coin flight.
    go->GetTransform()->SetPosition({30.0f, -20.0f, 0.0f});
    go->SetActive(false);
    // The member follows the latest button made; a test with two buttons has to check the first
    // one's image before making the second.
    image = go->AddComponent<engine::Image>();
    image->SetColor({0.2f, 0.4f, 0.6f, 1.0f});
    go->AddComponent<engine::Button>();
    auto* buy = go->AddComponent<BuyButton>();
    if (withCanvasGroup) buy->_targetCanvasGroup = go->AddComponent<engine::CanvasGroup>();
    // Both signals write into one list, so a test sees their order and any repeats as well as the
    // fact that they came.
    buy->SignalInsufficientFunds.Connect(this, [this] { heard.push_back("insufficient"); });
    buy->SignalPurchaseSuccess.Connect(this, [this] { heard.push_back("success"); });
    go->SetActive(true);
    buy->OnShowView(nullptr);
    return buy;
  }

  // Changes the balance without asking for a save, which keeps the currency file out of the
  // affordability tests.
  void SetCoins(double value) { manager->SetCurrency("coins", value, DirtyFlag::NoChange); }
  // Invokes the click signal itself, so no pointer event or interactable check stands between the
  // test and the button's handler.
  static void Press(BuyButton* buy) { buy->Button()->onClick().Invoke(); }
  std::vector<std::string> Toasts() const { return hudtest::TermsOf(hudtest::ShownToasts(canvas)); }

  // Valid only for a button made with a canvas group.
  static float Alpha(const BuyButton* buy) { return buy->_targetCanvasGroup->alpha(); }

  zindle::CurrencyManager* manager = nullptr;
  zindle::CurrencyPocketDouble* pocket = nullptr;
  engine::Canvas* canvas = nullptr;
  engine::Image* image = nullptr;
  std::vector<std::string> heard;
};

// ---- affordability ----

TEST_F(BuyButtonTest, OneCoinShortIsDimmedRefusedWithAToastAndOneMoreCoinBrightensIt) {
  // One below the price of 100, so the single coin added later lands exactly on it: an equal
  // balance is enough.
  SetCoins(99.0);
  BuyButton* buy = MakeButton();
  buy->SetPurchaseCost(CurrencyAmountDouble(coins, 100.0));
  EXPECT_EQ(Alpha(buy), 0.5f);
  EXPECT_TRUE(buy->Button()->interactable()) << "a dimmed button stays pressable";

  Press(buy);
  EXPECT_EQ(heard, (std::vector<std::string>{"insufficient"}));
  EXPECT_EQ(Toasts(), (std::vector<std::string>{hudtest::kInsufficientFunds}));
  EXPECT_EQ(pocket->Value(), 99.0);
  EXPECT_EQ(pocket->DisplayValue(), 99.0);
  EXPECT_EQ(Alpha(buy), 0.5f);

  // Another currency changing leaves it as it is; one more coin brightens it.
  manager->AddCurrency("gems", 10, DirtyFlag::NoChange);
  EXPECT_EQ(Alpha(buy), 0.5f);
  manager->AddCurrency("coins", 1.0, DirtyFlag::NoChange);
  EXPECT_EQ(Alpha(buy), 1.0f);
}

TEST_F(BuyButtonTest, DimmingGoesToTheCanvasGroupElseToTheButtonsGraphicKeepingItsColour) {
  SetCoins(10.0);
  BuyButton* grouped = MakeButton(true);
  grouped->SetPurchaseCost(CurrencyAmountDouble(coins, 50.0));
  EXPECT_EQ(Alpha(grouped), 0.5f);
  // With a canvas group present the graphic keeps its full alpha, so the dimming is not applied
  // twice.
  EXPECT_EQ(image->color(), glm::vec4(0.2f, 0.4f, 0.6f, 1.0f));

  // From here the image member belongs to this second button, which has no canvas group and so
  // dims through the graphic's alpha.
  BuyButton* plain = MakeButton(false);
  plain->SetPurchaseCost(CurrencyAmountDouble(coins, 50.0));
  EXPECT_EQ(image->color(), glm::vec4(0.2f, 0.4f, 0.6f, 0.5f));
  // One change reaches both buttons. 50 covers the price of 50, and the red, green and blue parts
  // come through unchanged.
  SetCoins(50.0);
  EXPECT_EQ(image->color(), glm::vec4(0.2f, 0.4f, 0.6f, 1.0f));
  EXPECT_EQ(Alpha(grouped), 1.0f);
}

TEST_F(BuyButtonTest, APriceWithoutACurrencyCannotBePaid) {
  BuyButton* buy = MakeButton();
  // The amount is 0, which the 100 coins would cover; the absent currency alone makes the price
  // unpayable.
  buy->SetPurchaseCost(CurrencyAmountDouble(static_cast<zindle::CurrencyDefinitionDouble*>(nullptr), 0.0));
  EXPECT_EQ(Alpha(buy), 0.5f);
  Press(buy);
  EXPECT_EQ(heard, (std::vector<std::string>{"insufficient"}));
  EXPECT_EQ(Toasts(), (std::vector<std::string>{hudtest::kInsufficientFunds}));
  EXPECT_EQ(pocket->Value(), 100.0);
}

TEST_F(BuyButtonTest, ThePriceIsShownOnItsCurrencyDisplay) {
  BuyButton* buy = MakeButton();
  // Set before the price, since SetPurchaseCost() is what passes the currency and amount on to the
  // display.
  buy->_currencyDisplay = MakeDisplay<zindle::CurrencyDisplay>("price");
  buy->SetPurchaseCost(CurrencyAmountDouble(coins, 1500.0));
  EXPECT_EQ(buy->CurrencyDisplay()->CurrencyDefinition(), coins);
  EXPECT_EQ(TextOf(buy->CurrencyDisplay()), buy->CurrencyDisplay()->GetFormattedValue(1500.0));
}

// ---- paying ----

TEST_F(BuyButtonTest, APaidPriceDropsTheShownBalanceAtOnceFliesFromTheButtonAndSucceedsOnce) {
  std::vector<std::string> flights;
  pocket->SignalOnCurrencyAnimateChange().Connect(this, [&](zindle::ACurrencyPocketT<double>*, zindle::CurrencyAnimatedChange<double> c) {
    // A flight without a starting position would read as "-1,-1" in the recorded line and fail the
    // comparison.
    const glm::vec3 from = c.FromPosition.value_or(glm::vec3(-1.0f));
    flights.push_back(std::to_string(static_cast<int>(c.Change.PreviousValue)) + "->" +
                      std::to_string(static_cast<int>(c.Change.CurrentValue)) + " from " + std::to_string(static_cast<int>(from.x)) +
                      "," + std::to_string(static_cast<int>(from.y)));
  });
  BuyButton* buy = MakeButton();
  buy->SetPurchaseCost(CurrencyAmountDouble(coins, 60.0));
  EXPECT_EQ(Alpha(buy), 1.0f);

  Press(buy);
  EXPECT_EQ(heard, (std::vector<std::string>{"success"}));
  EXPECT_EQ(pocket->Value(), 40.0);
  // The shown balance has to fall together with the real one, 100 - 60 = 40, without waiting for
  // the flight to end.
  EXPECT_EQ(pocket->DisplayValue(), 40.0);
  EXPECT_EQ(flights, (std::vector<std::string>{"100->40 from 30,-20"}));
  EXPECT_TRUE(Toasts().empty());
  // 40 left of a price of 60.
  EXPECT_EQ(Alpha(buy), 0.5f);
}

TEST_F(BuyButtonTest, TheSpendIsOnDiskBeforeTheOwnerHearsOfThePurchase) {
  BuyButton* buy = MakeButton();
  buy->SetPurchaseCost(CurrencyAmountDouble(coins, 60.0));
  // Lets a save left over from the setup run. That no file exists afterwards proves that the one
  // found later was written by the purchase.
  Frames(2);
  ASSERT_FALSE(std::filesystem::exists(CurrencyFile()));

  // The owner saves what was bought when it hears of the purchase; the spend must be there first.
  std::string savedWhenHeard;
  // A slot of its own keeps this listener beside the one MakeButton() connected for the same
  // owner; both hear the signal.
  buy->SignalPurchaseSuccess.Connect(this, engine::SlotId{7}, [&] {
    savedWhenHeard = std::filesystem::exists(CurrencyFile()) ? DecryptedFile() : std::string("(no file)");
  });
  // The press comes from within a frame's update. A save put off to the end of that frame would be
  // too late for the listener above.
  engine::GameObject::Create("presser")->AddComponent<Presser>()->button = buy->Button();
  player_->Step();
  EXPECT_EQ(heard, (std::vector<std::string>{"success"}));
  // 100 - 60 = 40 has to be in the text captured during the signal, not merely in the file
  // afterwards.
  EXPECT_NE(savedWhenHeard.find(R"("id":"coins","V":40.0)"), std::string::npos) << savedWhenHeard;
}

// ---- shown and hidden ----

TEST_F(BuyButtonTest, AHiddenButtonNeitherPaysNorFollowsTheBalanceAndShowingAgainListensOnce) {
  SetCoins(10.0);
  BuyButton* buy = MakeButton();
  buy->SetPurchaseCost(CurrencyAmountDouble(coins, 50.0));
  buy->OnHideView(nullptr);
  SetCoins(80.0);
  // 80 would cover the price of 50, yet the dimming stays as it was, because a hidden button does
  // not follow the pocket.
  EXPECT_EQ(Alpha(buy), 0.5f);
  Press(buy);
  EXPECT_TRUE(heard.empty());
  EXPECT_EQ(pocket->Value(), 80.0);

  buy->OnShowView(nullptr);
  // Showing weighs the price against the balance again, which catches up with the change missed
  // while hidden.
  EXPECT_EQ(Alpha(buy), 1.0f);
  // Another round of hiding and showing. A listener connected twice would report two successes or
  // pay twice; one payment leaves 80 - 50 = 30.
  buy->OnHideView(nullptr);
  buy->OnShowView(nullptr);
  Press(buy);
  EXPECT_EQ(heard, (std::vector<std::string>{"success"}));
  EXPECT_EQ(pocket->Value(), 30.0);
}

TEST_F(BuyButtonTest, ADestroyedButtonIsNoLongerCalledByTheWallet) {
  BuyButton* buy = MakeButton();
  buy->SetPurchaseCost(CurrencyAmountDouble(coins, 50.0));
  engine::DestroyImmediate(buy->GetGameObject());
  // The two values lie on either side of the price, so a listener left behind would have to act on
  // the destroyed button.
  SetCoins(5.0);
  SetCoins(500.0);
  EXPECT_TRUE(heard.empty());
}

}  // namespace
