/*
 * Reads a special offer, decides once whether to buy it, and closes the window otherwise. Answer
 * is called repeatedly for the same window, and _windowID and _tried carry the decision from one
 * look to the next. The end of a showing comes back as EventSpecialOfferResult; OnResult prints it
 * and adds it to _ended, which LevelText hands over and empties.
 */
#include "content/play/offers_player.h"

#include <fmt/format.h>

#include "content/play/built_in_player.h"
#include "content/play/saved_balance.h"
#include "content/offers_content.h"
#include "core/event_bus/event_aggregator.h"
#include "gameplay/root/zindle_game.h"
#include "interface/offers/offer_window_controller.h"
#include "meta/rewards/a_zindle_reward_instance.h"
#include "meta/offers/event_offer_result.h"
#include "platform/engine/game_object.h"
#include "platform/sdk/store.h"
#include "view/windows/window_detail.h"

namespace zindle::content {

namespace {

constexpr int kOfferResultSlot = 1;

bool OfferControlShown(const engine::Component* c) { return c != nullptr && c->GetGameObject()->activeInHierarchy(); }

// How the store will end the purchase, as the seed says, and its name for the lines.
engine::Store::Outcome ChooseOutcome(std::mt19937& random, const char*& name) {
  // Ten equally likely rolls: 0 to 5 complete, 6 and 7 cancel, 8 is declined and 9 is deferred, so
  // six in ten go through at once.
  const int roll = std::uniform_int_distribution<int>(0, 9)(random);
  if (roll < 6) {
    name = "completed";
    return engine::Store::Outcome::Completed();
  }
  if (roll < 8) {
    name = "cancelled";
    return engine::Store::Outcome::Cancelled();
  }
  if (roll < 9) {
    name = "declined by the payment";
    return engine::Store::Outcome::Failed(engine::PurchaseFailureReason::PaymentDeclined);
  }
  name = "deferred to the next start";
  return engine::Store::Outcome::Deferred();
}

}  // namespace

// Mixing a constant into the seed gives a different sequence from a generator started on the plain
// seed, while equal seeds still repeat the same choices.
OffersPlayer::OffersPlayer(std::uint32_t seed, Printer print) : _print(std::move(print)), _random(seed ^ 0x5f0ffe75u) {}

OffersPlayer::~OffersPlayer() {
  EventAggregator* bus = ZindleGame::EventAggregator();
  // Unregisters only from the bus this player registered on, and only while that bus is still in
  // use.
  if (bus == nullptr || bus != _bus || bus->IsDisposed()) return;
  bus->Unregister(EventHandler<EventSpecialOfferResult>(this, engine::SlotId{kOfferResultSlot}, [](EventSpecialOfferResult&) {}));
}

void OffersPlayer::Subscribe() {
  EventAggregator* bus = ZindleGame::EventAggregator();
  if (bus == nullptr || bus->IsDisposed() || bus == _bus) return;
  _bus = bus;
  bus->Register(EventHandler<EventSpecialOfferResult>(this, engine::SlotId{kOfferResultSlot},
                                                      [this](EventSpecialOfferResult& e) { OnResult(e); }));
}

bool OffersPlayer::Answers(const std::string& windowID) { return windowID == kSpecialOfferWindow; }

void OffersPlayer::Answer(WindowDetail& window, int levelNumber) {
  Subscribe();
  AnswerOffer(window, levelNumber);
}

void OffersPlayer::AnswerOffer(WindowDetail& window, int levelNumber) {
  auto* controller = dynamic_cast<SpecialOfferWindowController*>(window.WindowController());
  if (controller == nullptr) return;
  SpecialOfferDisplay* display = controller->SpecialOfferDisplay.Get();
  // A new unique id means a new showing: the decision is reset and the offer is counted and
  // printed once, however many looks follow.
  if (window.UniqueID() != _windowID) {
    _windowID = window.UniqueID();
    _tried = false;
    const auto& offer = controller->CurrentOffer();
    _offerID = offer ? offer->OfferID() : std::string("?");
    ++_shown;
    // Takes a pointer to a label member, so one helper reads all three price labels; a missing
    // display or label reads as "?".
    const auto text = [display](engine::Ref<engine::Text> SpecialOfferDisplay::*label) {
      const engine::Text* t = display != nullptr ? (display->*label).Get() : nullptr;
      return t != nullptr ? t->text() : std::string("?");
    };
    const auto reward = offer ? std::dynamic_pointer_cast<AZindleRewardInstance>(offer->RewardInstance()) : nullptr;
    _print(fmt::format("offer \"{}\" after level {}: {} coins for {} (was {}, {})", _offerID, levelNumber,
                       reward ? reward->GetContainedCoins() : 0.0, text(&SpecialOfferDisplay::DiscountedPriceDisplay),
                       text(&SpecialOfferDisplay::OriginalPriceDisplay), text(&SpecialOfferDisplay::DiscountPercentageDisplay)));
  }
  // Neither button may be tapped while the store is still working on the purchase.
  if (display != nullptr && display->IsPurchaseInProgress()) return;
  // The random draw stands last, so it is made only when buying is possible. Both outcomes set
  // _tried, which keeps it to one draw per showing; otherwise repeated looks would push the chance
  // well above half.
  if (!_tried && display != nullptr && OfferControlShown(display->PurchaseButton.Get()) &&
      std::uniform_real_distribution<float>(0.0f, 1.0f)(_random) < 0.5f) {
    _tried = true;
    const char* outcome = "";
    // The outcome has to be set before the tap, since it applies to the next purchase and the tap
    // starts one.
    engine::Store::Shared().ScriptNextPurchase(ChooseOutcome(_random, outcome));
    _print(fmt::format("offer \"{}\": the player buys it (the store: {})", _offerID, outcome));
    TapButton(display->PurchaseButton.Get());
    return;
  }
  // Also reached after a purchase that left the window open: _tried is already true, so the window
  // is closed and not bought from again.
  _tried = true;
  if (engine::Button* close = controller->CloseButton.Get(); OfferControlShown(close)) TapButton(close);
}

void OffersPlayer::OnResult(EventSpecialOfferResult& e) {
  if (e.Bought) ++_bought;
  // _offerID is the offer last read from a window, while the source comes from the event.
  const std::string what = fmt::format("{} ({}) {}", _offerID, e.Source.ID, e.Bought ? "bought" : "not bought");
  _print(fmt::format("offer \"{}\" ended: {}; coins {}", _offerID,
                     e.Bought ? fmt::format("bought, {} coins", e.Reward ? e.Reward->GetContainedCoins() : 0.0) : "not bought",
                     CoinsHeld()));
  _ended += (_ended.empty() ? "" : ", ") + what;
}

std::string OffersPlayer::LevelText() {
  if (_ended.empty()) return {};
  std::string text = "; offers: " + _ended;
  // Emptied on reading, so an ended offer appears in one level's line and not in the next.
  _ended.clear();
  return text;
}

}  // namespace zindle::content
