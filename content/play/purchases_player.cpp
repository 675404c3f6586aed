/*
 * Plays a shopper whose choices follow the seed, as a small state machine driven from outside.
 * OnLevelClaimed sets a plan and a product, GoShopping taps the button that leads there, and
 * AnswerStore presses buy on one look and waits on later ones until OnPurchaseResult marks the
 * answer or patience runs out. Frame must have connected that handler before a purchase, or the
 * wait can only end by its limit. Results are gathered as text, which TakeLevelText and Summary
 * hand out and clear.
 */
#include "content/play/purchases_player.h"

#include <array>

#include <fmt/format.h>

#include "content/play/built_in_player.h"
#include "content/play/saved_balance.h"
#include "content/purchases_content.h"
#include "gameplay/ads/i_ad_remover.h"
#include "gameplay/purchasing/purchase_button.h"
#include "gameplay/root/zindle_game.h"
#include "gameplay/save/save_data.h"
#include "interface/meta_windows/claim_reward_window_controller.h"
#include "platform/engine/game_object.h"
#include "platform/engine/ui/button.h"
#include "platform/sdk/store.h"
#include "platform/serialization/json.h"
#include "services/purchases/zindle_purchase_reward_resolvers.h"
#include "view/windows/window_manager.h"

namespace zindle::content {

namespace {

// After a claim, the chance to go shopping before the next level, and to take the no-ads pack
// while adverts are shown.
constexpr float kShopChance = 0.35f;
// Drawn only after the shop chance has passed, so with adverts shown about 0.35 * 0.3, or one
// claim in ten, leads to the no-ads pack.
constexpr float kNoAdsChance = 0.3f;
// Frames the shop waits for the store before it is closed anyway.
constexpr int kMaxWaitLooks = 30;

// A store answer and its share of the draw in AnswerStore, which rolls 0 to 99; the weights in the
// table must therefore add up to 100.
struct WeightedOutcome {
  int weight;
  engine::Store::Outcome outcome;
};

const std::array<WeightedOutcome, 6>& Outcomes() {
  static const std::array<WeightedOutcome, 6> outcomes = {{
      {45, engine::Store::Outcome::Completed()},
      {20, engine::Store::Outcome::Cancelled()},
      {10, engine::Store::Outcome::Failed(engine::PurchaseFailureReason::PaymentDeclined)},
      {10, engine::Store::Outcome::Deferred()},
      {10, engine::Store::Outcome::DeliveredTwice()},
      {5, engine::Store::Outcome::Failed(engine::PurchaseFailureReason::Unknown)},
  }};
  return outcomes;
}

// A null component counts as not on screen, so callers can pass a lookup's result straight in.
bool IsOnScreen(const engine::Component* c) { return c != nullptr && c->GetGameObject()->activeInHierarchy(); }

// Takes the first visible match and passes over hidden buttons of the same name; null when there
// is none.
engine::Button* ButtonNamed(const std::vector<engine::Button*>& buttons, const std::string& name) {
  for (engine::Button* b : buttons) {
    if (b->GetGameObject()->Name() == name && IsOnScreen(b)) return b;
  }
  return nullptr;
}

}  // namespace

// The seed is mixed with a constant so that these draws do not repeat those of a generator started
// from the plain seed; the same seed still gives the same shopping.
PurchasesPlayer::PurchasesPlayer(std::uint32_t seed) : _random(seed ^ 0x5eed5a1eu) {
  // What the store handed over while the game started, before the player looked: purchases of an
  // earlier run, granted once the game had loaded.
  for (const std::string& line : engine::Store::Shared().LogLines()) {
    const engine::json::Json entry = engine::json::Parse(line);
    const std::string event = entry.value("event", std::string());
    // The handler is not connected yet at this point, so these grants are counted from the log
    // instead. Entries without the fields read as empty strings and match nothing.
    if (event == "confirmed" || (event == "delivered" && entry.value("detail", std::string()) == "Complete")) {
      ++_granted;
      Note(entry.value("product", std::string()) + " granted (delivered from an earlier purchase)");
    }
  }
}

PurchasesPlayer::~PurchasesPlayer() {
  // The handler is bound to this object, so it must be disconnected before the object goes, or a
  // later result would call into a destroyed player.
  if (IPurchasingManager* service = _listenedTo.Get()) service->OnPurchaseResult().DisconnectAll(this);
}

void PurchasesPlayer::Frame() {
  IPurchasingManager* service = ZindleGame::Purchasing();
  // Connects once per service: without the comparison each frame would add another connection, and
  // one result would be counted many times. A different service instance is connected anew.
  if (service == nullptr || service == _listenedTo.Get()) return;
  service->OnPurchaseResult().Connect(this, &PurchasesPlayer::OnPurchaseResult);
  _listenedTo = service;
}

void PurchasesPlayer::OnLevelClaimed() {
  // A plan not yet carried out is kept, and no random number is drawn for this claim.
  if (_plan != Plan::None) return;
  std::uniform_real_distribution<float> unit(0.0f, 1.0f);
  if (unit(_random) >= kShopChance) return;
  const AppDataSO* app = SaveData::AppData();
  IAdRemover* remover = IAdRemover::Current();
  const bool adsShown = app != nullptr && !app->HasRemoveAds() && remover != nullptr;
  if (adsShown && unit(_random) < kNoAdsChance) {
    _plan = Plan::NoAds;
    // The remover is known to be non-null here because adsShown includes that test.
    _productID = remover->RemoveAdsProduct();
  } else if (!ShopProducts().empty()) {
    _plan = Plan::CoinPack;
    // Both ends of the distribution are included, hence size() - 1; the emptiness test above keeps
    // that from wrapping round. With no products the plan stays None.
    _productID = ShopProducts()[std::uniform_int_distribution<std::size_t>(0, ShopProducts().size() - 1)(_random)];
  }
  _asked = _answered = _deferred = false;
  _framesWaiting = 0;
}

bool PurchasesPlayer::GoShopping() {
  // Once buy has been pressed, _asked stays set until AnswerStore closes the shop, which prevents
  // a second trip for the same plan.
  if (_plan == Plan::None || _asked) return false;
  const char* name = _plan == Plan::NoAds ? kNoAdsButton : kShopButton;
  engine::Button* button = ButtonNamed(engine::FindObjectsOfType<engine::Button>(), name);
  if (button == nullptr) {
    // The no-ads button is gone once adverts are removed (or while the store has no product).
    _plan = Plan::None;
    return false;
  }
  TapButton(button);
  return true;
}

bool PurchasesPlayer::AnswerWindow(WindowDetail& window) {
  const std::string id = window.WindowDefinition ? window.WindowDefinition->ID : std::string();
  if (id == ZindlePurchaseRewardResolver::kClaimRewardWindow) {
    auto* claim = dynamic_cast<ClaimRewardWindowController*>(window.WindowController());
    // The window counts as answered even when its button is not yet visible, so the caller leaves
    // it alone and the tap happens on a later look.
    if (claim != nullptr && IsOnScreen(claim->_claimButton.Get())) TapButton(claim->_claimButton.Get());
    return true;
  }
  if (id == kShopWindow || id == kNoAdsWindow) return AnswerStore(window);
  return false;
}

// Called again on each look at the open window. Without _asked it chooses an outcome and presses
// buy; with it, it waits or closes.
bool PurchasesPlayer::AnswerStore(WindowDetail& window) {
  const auto buttons = window.WindowController()->GetComponentsInChildren<engine::Button>();
  engine::Button* close = ButtonNamed(buttons, "CloseButton");
  // The plan is dropped even when no close button is visible. The next look then finds Plan::None
  // and comes back here, so closing is tried again.
  const auto closeAndForget = [&] {
    if (close != nullptr) TapButton(close);
    _plan = Plan::None;
    _asked = false;
  };
  if (!_asked) {
    PurchaseButton* buy = nullptr;
    for (PurchaseButton* b : window.WindowController()->GetComponentsInChildren<PurchaseButton>()) {
      if (b->GetProductID() == _productID) buy = b;
    }
    engine::Button* press = buy != nullptr ? buy->Button.Get() : nullptr;
    // A shop opened without a plan, or one whose product is missing, hidden or not for sale now,
    // is closed without buying.
    if (_plan == Plan::None || press == nullptr || !IsOnScreen(press) || !press->interactable()) {
      closeAndForget();
      return true;
    }
    int roll = std::uniform_int_distribution<int>(0, 99)(_random);
    engine::Store::Outcome outcome = Outcomes()[0].outcome;
    for (const WeightedOutcome& o : Outcomes()) {
      // Walks the table by subtracting weights. A roll of 70 becomes 25 after the first entry and
      // 5 after the second, which is below 10, so the payment is declined.
      if (roll < o.weight) {
        outcome = o.outcome;
        break;
      }
      roll -= o.weight;
    }
    // The outcome and all the state below must be in place before the tap. A result that arrived
    // during the tap with _asked still false would be taken for an earlier purchase, and the coin
    // difference would be wrong.
    engine::Store::Shared().ScriptNextPurchase(outcome);
    _deferred = outcome.kind == engine::Store::Outcome::Kind::Defer;
    _coinsBefore = CoinsHeld();
    _asked = true;
    _answered = false;
    _framesWaiting = 0;
    TapButton(press);
    return true;
  }
  // An answer ends the wait at the next look. Without one, looks 1 to 29 return here and the 30th
  // closes the shop.
  if (!_answered && ++_framesWaiting < kMaxWaitLooks) return true;
  closeAndForget();
  return true;
}

void PurchasesPlayer::OnPurchaseResult(const engine::Product& product, bool success, engine::PurchaseFailureReason reason) {
  const std::string& id = product.id();
  // True for the first result of the purchase this player is waiting for; a second result for the
  // same product is no longer its own.
  const bool mine = _asked && id == _productID && !_answered;
  std::string text;
  if (success) {
    ++_granted;
    text = id + " granted";
    // Tested before the general case below, because a repeat also has mine false; the matching
    // transaction tells the two apart. The empty test keeps two results without a transaction from
    // matching.
    if (!mine && !product.transactionID.empty() && product.transactionID == _lastTransaction) {
      text = id + " delivered twice, applied again (it changes nothing)";
    } else if (!mine) {
      text += " (delivered from an earlier purchase)";
    } else if (const double coins = CoinsHeld() - _coinsBefore; coins != 0.0) {
      text += fmt::format(" (+{} coins)", coins);
    } else if (_plan == Plan::NoAds) {
      text += " (adverts removed)";
    }
  } else {
    ++_refused;
    switch (reason) {
      case engine::PurchaseFailureReason::UserCancelled: text = id + " cancelled"; break;
      case engine::PurchaseFailureReason::DuplicateTransaction: text = id + " delivered twice, the duplicate refused"; break;
      case engine::PurchaseFailureReason::ExistingPurchasePending:
        // The same reason covers two cases: the deferral this player scripted for its own
        // purchase, and a purchase refused because another is still open.
        text = id + (mine && _deferred ? " deferred to the next start" : " refused (a purchase is pending)");
        break;
      default: text = fmt::format("{} failed ({})", id, engine::ToString(reason)); break;
    }
  }
  // Done after the text is built, since the duplicate test needs the previous transaction. Setting
  // _answered releases the wait in AnswerStore.
  if (mine) {
    _answered = true;
    _lastTransaction = product.transactionID;
  }
  Note(text);
}

void PurchasesPlayer::Note(const std::string& text) { _text += (_text.empty() ? "" : ", ") + text; }

std::string PurchasesPlayer::TakeLevelText() {
  if (_text.empty()) return {};
  std::string out = "; purchases: " + _text;
  _text.clear();
  return out;
}

// Clears the gathered text as TakeLevelText does, so the remarks after the last level appear in
// one summary only; the totals stay.
std::string PurchasesPlayer::Summary() {
  const AppDataSO* app = SaveData::AppData();
  std::string out = fmt::format("purchases: {} granted, {} refused, {} pending with the store; adverts removed: {}", _granted,
                                _refused, engine::Store::Shared().Pending().size(),
                                app != nullptr && app->HasRemoveAds() ? "yes" : "no");
  if (!_text.empty()) out += " (after the last level: " + _text + ")";
  _text.clear();
  return out;
}

}  // namespace zindle::content
