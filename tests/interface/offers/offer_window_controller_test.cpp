// The offer window and its view: the offer timer it starts, the purchase it runs through the
// store's side (paused only once the store started it), its closes and their results, events and
// analytics, the shop tile and the head-up display button around it.

#include <gtest/gtest.h>

#include <any>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/event_bus/event_aggregator.h"
#include "gameplay/purchasing/purchase_button.h"
#include "gameplay/root/i_purchasing_manager.h"
#include "gameplay/analytics/i_analytics.h"
#include "gameplay/root/zindle_game.h"
#include "interface/offers/shop_offer_display.h"
#include "interface/offers/offer_button.h"
#include "interface/offers/offer_rewards_display.h"
#include "interface/offers/offer_window_controller.h"
#include "meta/rewards/multi_reward_instance.h"
#include "meta/offers/event_offer_result.h"
#include "platform/engine/resources.h"
#include "platform/engine/ui/event_data.h"
#include "platform/engine/ui/canvas_group.h"
#include "platform/engine/ui/graphic_raycaster.h"
#include "platform/engine/ui/rect_transform.h"
#include "tests/support/fake_purchasing.h"
#include "tests/support/manager_builders.h"
#include "tests/support/offers_fixture.h"

namespace offers_test {
namespace {

using zindle::SpecialOfferSource;
using zindle::TimerState;

// The purchase service as a script: whether it starts a purchase, and what it answers.
class ScriptedPurchasing final : public purchasing_test::FakePurchasing {
 public:
  // Set to false to play a store that refuses to start.
  bool startsPurchase = true;
  // Counts accepted purchases only; refused requests leave it alone.
  int started = 0;

  // Accepts a purchase only if the script allows it, none is pending and the product exists. An
  // accepted one stays pending in `current` until Answer() is called.
  bool InitiatePurchase(const std::string& id) override {
    FakePurchasing::InitiatePurchase(id);
    // The pending check makes a second request for the same click fail instead of counting twice.
    if (!startsPurchase || !current.empty() || GetProduct(id) == nullptr) return false;
    ++started;
    // Set before the signal, so listeners that look at the service already see the purchase as
    // pending.
    current = id;
    stateChange.Emit();
    return true;
  }

  // Ends the pending purchase. It may be called only after an accepted InitiatePurchase(), because
  // the product is looked up by `current` and dereferenced.
  void Answer(bool success) {
    // Copied while `current` still names it; the next line clears that id.
    const zindle::Product product = *GetProduct(current);
    current.clear();
    // Sent after the pending id is cleared, so a listener may start another purchase. On success
    // the reason is only a filler.
    result.Emit(product, success, success ? zindle::PurchaseFailureReason::Unknown : zindle::PurchaseFailureReason::UserCancelled);
    stateChange.Emit();
  }
};

// Keeps each event as one line of text, so a test can compare the whole log at once. Both
// overloads use the same form: name "special_offer_1", parameter "bought" and value 1 become
// "special_offer_1 bought=1".
class RecordingAnalytics final : public engine::Behaviour, public zindle::IAnalytics {
 public:
  std::vector<std::string> events;
  void LogEvent(const std::string& name, const std::string& parameter, int value) override {
    events.push_back(name + " " + parameter + "=" + std::to_string(value));
  }
  void LogEvent(const std::string& name, const std::string& parameter, const std::string& value) override {
    events.push_back(name + " " + parameter + "=" + value);
  }
  void SetUserProperty(const std::string&, const std::string&) override {}
};

// A window that only holds the views under test, as the head-up display or the shop would.
class HostWindow final : public zindle::BaseWindowController {};

// Fixture that joins the offers manager, a window manager, a scripted store and an analytics log.
// It knows two windows: the offer window under test and an empty host that a test fills with its
// own views.
class SpecialOfferWindowTest : public SpecialOffersTest {
 protected:
  void SetUp() override {
    SpecialOffersTest::SetUp();
    auto host = std::make_unique<zindle::WindowDefinition>();
    host->ID = "Host";
    host->ResourcePath = "test/Host";
    hostDefinition = engine::Resources::RegisterAsset("test/definitions/Host", std::move(host));
    // Runs when the host is opened and reads `fillHost` at that moment, which is why Host() stores
    // the function first.
    engine::Resources::RegisterTemplate(hostDefinition->ResourcePath, [this](engine::GameObject& root) {
      engine::RectTransform::Ensure(&root);
      root.AddComponent<engine::CanvasGroup>();
      root.AddComponent<engine::GraphicRaycaster>();
      root.AddComponent<HostWindow>();
      if (fillHost) fillHost(root);
    });
    auto made = std::make_unique<zindle::WindowDefinition>();
    made->ID = "SpecialOffer";
    made->ResourcePath = "test/SpecialOffer";
    definition = engine::Resources::RegisterAsset("test/definitions/SpecialOffer", std::move(made));
    // The window is built anew for each showing, so `window` and `display` are overwritten each
    // time. Pointers to a closed window must not be used once frames have passed.
    engine::Resources::RegisterTemplate(definition->ResourcePath, [this](engine::GameObject& root) {
      engine::RectTransform::Ensure(&root);
      root.AddComponent<engine::CanvasGroup>();
      root.AddComponent<engine::GraphicRaycaster>();
      window = root.AddComponent<zindle::SpecialOfferWindowController>();
      auto* viewObject = engine::GameObject::Create("Offer", root.GetTransform());
      display = viewObject->AddComponent<zindle::SpecialOfferDisplay>();
      auto* buy = engine::GameObject::Create("Buy", viewObject->GetTransform());
      display->PurchaseButton = buy->AddComponent<engine::Button>();
      // Put on the same object as the plain button, so one click reaches both this component and
      // the view. The completed purchase test checks that this still makes a single purchase.
      display->PurchaseIAPButton = buy->AddComponent<zindle::PurchaseButton>();
      display->DiscountedPriceDisplay = engine::GameObject::Create("Price", viewObject->GetTransform())->AddComponent<engine::Text>();
      display->OriginalPriceDisplay = engine::GameObject::Create("Original", viewObject->GetTransform())->AddComponent<engine::Text>();
      window->SpecialOfferDisplay = display;
    });
    windows = test_support::MakeWindowManager("Windows", [this](zindle::WindowManager& m) {
      m.MoveUnderGlobalManager = false;
      m.WindowDefinitions.emplace_back(definition);
      m.WindowDefinitions.emplace_back(hostDefinition);
    });
    purchase = engine::GameObject::Create("purchasing")->AddComponent<ScriptedPurchasing>();
    purchase->initialized = true;
    purchase->Add("special_offer_1", "4.99", "XTS");
    purchase->Add("special_offer_2", "4.99", "XTS");
    zindle::AGame::RegisterService<zindle::IPurchasingManager>(purchase);
    auto* analyticsObject = engine::GameObject::Create("analytics");
    analytics = analyticsObject->AddComponent<RecordingAnalytics>();
    zindle::AGame::RegisterService<zindle::IAnalytics>(analytics);
    Build([this](zindle::ZindleSpecialOffersManager& m) {
      // The order matters: "special_offer_1" is index 0 and starts first, and "special_offer_2"
      // follows it after the cooldown.
      m.Config = Config({Offer("special_offer_1"), Offer("special_offer_2")});
      m.SpecialOfferWindow = definition;
    });
    // Turns each result event into text, for example "0 bought PopUp" for index 0, a purchase and
    // the pop-up source. Comparing the whole list also catches an event sent twice.
    zindle::ZindleGame::EventAggregator()->Register<zindle::EventSpecialOfferResult>(
        zindle::EventHandler<zindle::EventSpecialOfferResult>(this, engine::SlotId{1}, [this](zindle::EventSpecialOfferResult& e) {
          results.push_back(std::to_string(e.SpecialOfferIndex) + (e.Bought ? " bought " : " not bought ") + e.Source.ID);
        }));
  }

  // Starts the next offer and waits for its window. It expects the start to succeed, so any
  // cooldown must be over before a second call. Returns null if the window did not open.
  zindle::WindowDetailPtr Open() {
    EXPECT_TRUE(manager->TryStartOffer(SpecialOfferSource::PopUp()));
    Frames(2);
    return windows->GetOpenedWindow(definition);
  }
  bool IsOpen() { return windows->GetOpenedWindow(definition) != nullptr; }
  // Sends the click straight to the button's handler, so no raycast or screen position is
  // involved.
  static void Press(engine::Button* button) {
    engine::PointerEventData data;
    button->OnPointerClick(data);
  }
  void Buy() { Press(display->PurchaseButton.Get()); }

  // Builds the host window's content, then opens it.
  void Host(std::function<void(engine::GameObject&)> fill) {
    // Must be stored before the window is opened, as the template calls it while building.
    fillHost = std::move(fill);
    windows->OpenWindowOnRoot(hostDefinition);
    Frames(2);
  }

  std::function<void(engine::GameObject&)> fillHost;
  zindle::WindowDefinition* hostDefinition = nullptr;
  ScriptedPurchasing* purchase = nullptr;
  zindle::WindowDefinition* definition = nullptr;
  zindle::WindowManager* windows = nullptr;
  zindle::SpecialOfferWindowController* window = nullptr;
  zindle::SpecialOfferDisplay* display = nullptr;
  RecordingAnalytics* analytics = nullptr;
  std::vector<std::string> results;
};

TEST_F(SpecialOfferWindowTest, OpeningStartsTheOfferTimerOnceAndFillsTheView) {
  ASSERT_NE(Open(), nullptr);
  EXPECT_EQ(offerTimer->State(), TimerState::Running);
  EXPECT_EQ(offerTimer->TimerParam(), "special_offer_1");
  // The offer lasts one hour; the two seconds of tolerance cover the time spent in the frames
  // before.
  EXPECT_NEAR(offerTimer->GetRemainingTime(), 3600.0, 2.0);
  EXPECT_EQ(display->PurchaseIAPButton->GetProductID(), "special_offer_1");
  // A currency no culture uses: the amounts and the code.
  EXPECT_EQ(display->DiscountedPriceDisplay->text(), "4.99 XTS");
  EXPECT_EQ(display->OriginalPriceDisplay->text(), "19.99 XTS");
  EXPECT_EQ(display->Source, SpecialOfferSource::PopUp());
  ASSERT_TRUE(window->OverlayCurrencies.has_value());

  // Shown again later: the timer is not extended.
  Jump(600);
  // Closes the window only; the offer itself stays active, which is what lets ShowActiveOffer()
  // bring it back.
  window->Close(false);
  Frames(2);
  manager->ShowActiveOffer(SpecialOfferSource::IconOnRight());
  Frames(2);
  EXPECT_TRUE(IsOpen());
  // 3600 minus the 600 seconds jumped leaves 3000. A restarted timer would show about 3600 and
  // fail.
  EXPECT_NEAR(offerTimer->GetRemainingTime(), 3000.0, 10.0);
  // The source comes from this showing, not from the one that started the offer.
  EXPECT_EQ(display->Source, SpecialOfferSource::IconOnRight());
}

// The store refusing to start the purchase once left the timer paused for good: the offer never
// expired and its window never closed.
TEST_F(SpecialOfferWindowTest, ARefusedPurchaseStartLeavesTheOfferTimerRunning) {
  Open();
  purchase->startsPurchase = false;
  Buy();
  EXPECT_FALSE(display->IsPurchaseInProgress());
  // Gives a wrongly applied pause time to show before the timer is checked.
  Frames(1);
  EXPECT_EQ(offerTimer->State(), TimerState::Running);
  offerTimer->ExpireTimer(true, true);
  Frames(2);
  EXPECT_FALSE(IsOpen()) << "the offer still expires";
  // The expiry closes the window as not bought, for the offer at index 0.
  EXPECT_EQ(results, (std::vector<std::string>{"0 not bought PopUp"}));
}

TEST_F(SpecialOfferWindowTest, AFailedPurchaseResumesTheOfferAndLeavesTheWindowOpen) {
  Open();
  Buy();
  EXPECT_TRUE(display->IsPurchaseInProgress());
  Frames(1);
  // The pause is looked at one frame after the click, once the store has accepted the purchase.
  EXPECT_EQ(offerTimer->State(), TimerState::Paused);
  purchase->Answer(false);
  Frames(1);
  EXPECT_FALSE(display->IsPurchaseInProgress());
  EXPECT_EQ(offerTimer->State(), TimerState::Running);
  EXPECT_TRUE(IsOpen());
  EXPECT_EQ(manager->GetNumTimesSpecialOfferBought("special_offer_1"), 0);
  // No result is reported because the window is still open and the player may try again.
  EXPECT_TRUE(results.empty());
}

TEST_F(SpecialOfferWindowTest, ACompletedPurchaseClosesAsBoughtAndRecordsIt) {
  Open();
  Buy();
  EXPECT_EQ(purchase->started, 1) << "the purchase button and the view ask for one purchase";
  purchase->Answer(true);
  // Read before any frame passes, because the closed window is destroyed during the frames that
  // follow.
  EXPECT_TRUE(window->OfferBought());
  Frames(2);
  // Closed, and destroyed with it (the window is loaded for each showing).
  EXPECT_FALSE(IsOpen());
  EXPECT_EQ(manager->GetNumTimesSpecialOfferBought("special_offer_1"), 1);
  EXPECT_EQ(results, (std::vector<std::string>{"0 bought PopUp"})) << "one event, from the view";
  EXPECT_EQ(analytics->events, (std::vector<std::string>{"special_offer_1 bought=1"}));
}

TEST_F(SpecialOfferWindowTest, AnExpiryDuringAPurchaseKeepsTheWindowOpen) {
  Open();
  Buy();
  // Expires the timer while the store has yet to answer. The window has to wait for that answer,
  // and then closes on the success below.
  offerTimer->ExpireTimer(true, true);
  Frames(2);
  EXPECT_TRUE(IsOpen());
  purchase->Answer(true);
  Frames(2);
  EXPECT_FALSE(IsOpen());
}

TEST_F(SpecialOfferWindowTest, ABackKeyCloseReportsNotBoughtWithoutTheBoughtEvent) {
  Open();
  zindle::DateTime shownBefore;
  ASSERT_TRUE(manager->TryGetSpecialOfferLastShownTime("special_offer_1", shownBefore));
  // Moves the clock on, so a showing registered by the close would carry a different time and be
  // noticed.
  Jump(5);
  // Closes through the window manager rather than the window's own Close(), so no result is passed
  // in; it must still be reported as not bought.
  windows->CloseWindow(definition);
  Frames(2);
  EXPECT_FALSE(IsOpen());
  EXPECT_EQ(results, (std::vector<std::string>{"0 not bought PopUp"}));
  EXPECT_TRUE(analytics->events.empty());
  zindle::DateTime shownAfter;
  ASSERT_TRUE(manager->TryGetSpecialOfferLastShownTime("special_offer_1", shownAfter));
  EXPECT_EQ(shownAfter, shownBefore) << "no showing registered";
}

TEST_F(SpecialOfferWindowTest, TheHudButtonFollowsTheOfferAndStaysWhenClickedUntilShownAgain) {
  zindle::SpecialOfferButton* button = nullptr;
  // The button is created inside the host's template, so the local pointer is valid once Host()
  // returns.
  Host([&](engine::GameObject& root) {
    auto* go = engine::GameObject::Create("OfferButton", root.GetTransform());
    button = go->AddComponent<zindle::SpecialOfferButton>();
    // The icon is a child object: it can be switched off while the component that follows the
    // offer stays active on its parent.
    button->OfferButton = engine::GameObject::Create("Icon", go->GetTransform())->AddComponent<engine::Button>();
  });
  EXPECT_FALSE(button->IsOfferShown());
  EXPECT_FALSE(button->OfferButton->GetGameObject()->activeSelf()) << "nothing hidden catches the pointer";
  Open();
  EXPECT_TRUE(button->IsOfferShown());
  EXPECT_TRUE(button->OfferButton->GetGameObject()->activeSelf());
  offerTimer->ExpireTimer(true, true);
  Frames(2);
  EXPECT_FALSE(button->IsOfferShown());

  // Moves 46,800 seconds on, so that Open() can start an offer again after the first one expired.
  Jump(13 * 3600.0);
  Open();
  EXPECT_TRUE(button->IsOfferShown());
  Press(button->OfferButton.Get());
  EXPECT_TRUE(button->WasClicked());
  offerTimer->ExpireTimer(true, true);
  Frames(2);
  // The same expiry hid the button in the first half of the test; the only difference here is the
  // click before it.
  EXPECT_TRUE(button->IsOfferShown()) << "clicked: left as it is until next shown";
}

// Walks the tile through its states in order: no offer, a running offer, the cooldown, and the
// start of the next offer.
TEST_F(SpecialOfferWindowTest, TheShopTileShowsTheRunningOfferOrTheCooldown) {
  zindle::ShopSpecialOfferDisplay* tile = nullptr;
  zindle::SpecialOfferDisplay* tileView = nullptr;
  engine::GameObject* active = nullptr;
  engine::GameObject* inactive = nullptr;
  engine::GameObject* cooldown = nullptr;
  Host([&](engine::GameObject& root) {
    auto* tileObject = engine::GameObject::Create("Tile", root.GetTransform());
    tile = tileObject->AddComponent<zindle::ShopSpecialOfferDisplay>();
    active = engine::GameObject::Create("Active", tileObject->GetTransform());
    inactive = engine::GameObject::Create("Inactive", tileObject->GetTransform());
    cooldown = engine::GameObject::Create("Cooldown", tileObject->GetTransform());
    tile->ActiveOfferObject = active;
    tile->InactiveOfferObject = inactive;
    tile->CooldownObject = cooldown;
    // Placed under the active object, so the offer view is shown and hidden together with it.
    tileView = engine::GameObject::Create("TileOffer", active->GetTransform())->AddComponent<zindle::SpecialOfferDisplay>();
    tile->SpecialOfferDisplay = tileView;
  });
  // The test does not set this source itself; it is already in place once the host is open.
  EXPECT_EQ(tileView->Source, SpecialOfferSource::IAPShop());
  EXPECT_TRUE(inactive->activeSelf());
  EXPECT_FALSE(active->activeSelf());

  Open();
  // With the window gone the offer still runs, and that is the state the tile has to show.
  window->Close(false);
  Frames(2);
  tile->Refresh();
  EXPECT_TRUE(active->activeSelf());
  // The tile must hold the very same offer as the manager, not merely an equal one.
  EXPECT_EQ(tileView->Offer(), manager->GetActiveOffer());

  offerTimer->ExpireTimer(true, true);
  Frames(2);
  EXPECT_FALSE(active->activeSelf());
  EXPECT_TRUE(cooldown->activeSelf()) << "the cooldown runs towards the next offer";
  // The cooldown ends: the next offer starts from the tile and its window opens.
  Jump(0.08 * 3600.0 + 5);
  Frames(2);
  EXPECT_FALSE(cooldown->activeSelf());
  EXPECT_TRUE(IsOpen());
  // The first offer has expired, so the second one in the configured order takes its place.
  EXPECT_EQ(manager->GetActiveOffer()->OfferID(), "special_offer_2");
}

// The tree is outer { nested { gems }, coins }. Depth first gives gems although coins sits nearer
// the top; a search level by level would give coins.
TEST(SpecialOfferRewardsDisplayTest, TheFirstCurrencyRewardIsFoundDepthFirst) {
  using zindle::CurrencyRewardInstance;
  using zindle::MultiRewardInstance;
  auto deep = std::make_shared<CurrencyRewardInstance>("gems", 5.0);
  auto later = std::make_shared<CurrencyRewardInstance>("coins", 50.0);
  auto nested = std::make_shared<MultiRewardInstance>(std::vector<std::shared_ptr<zindle::AZindleRewardInstance>>{deep});
  MultiRewardInstance outer({nested, later});
  EXPECT_EQ(zindle::SpecialOfferRewardsDisplay::FindFirstCurrencyReward(&outer), deep.get());
  // A currency reward passed in directly is its own answer, with no group around it.
  EXPECT_EQ(zindle::SpecialOfferRewardsDisplay::FindFirstCurrencyReward(later.get()), later.get());
  MultiRewardInstance empty;
  // An empty group and a null reward both give null, so callers have to be ready for no result.
  EXPECT_EQ(zindle::SpecialOfferRewardsDisplay::FindFirstCurrencyReward(&empty), nullptr);
  EXPECT_EQ(zindle::SpecialOfferRewardsDisplay::FindFirstCurrencyReward(nullptr), nullptr);
}

}  // namespace
}  // namespace offers_test
