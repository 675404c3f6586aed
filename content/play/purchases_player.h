#pragma once
// The built-in player's shopping. Now and then, after claiming a level, it decides to buy before
// the next level: a coin pack from the shop, or the no-ads pack while adverts are still shown. It
// goes there as a person would (the play screen's shop or no-ads button), presses the product's
// buy button, waits for the store's answer, takes what the claim-reward window shows and closes
// the shop. How the store answers (completed, cancelled, declined, deferred to the next start,
// delivered twice) follows the seed: the player tells the store stand-in before it presses buy.
//
// Every purchase result the game reports (also the ones the store delivers at start from an
// earlier run) is noted for the level line: "purchases: zindle.coins.small granted (+1000 coins),
// zindle.noads cancelled".

#include <cstdint>
#include <random>
#include <string>

#include "platform/engine/object.h"

namespace zindle {
class WindowDetail;
class IPurchasingManager;
}  // namespace zindle

namespace engine {
enum class PurchaseFailureReason;
struct Product;
}

namespace zindle::content {

class PurchasesPlayer {
 public:
  explicit PurchasesPlayer(std::uint32_t seed);
  ~PurchasesPlayer();
  PurchasesPlayer(const PurchasesPlayer&) = delete;
  PurchasesPlayer& operator=(const PurchasesPlayer&) = delete;

  // A level was claimed: maybe plan a purchase before the next one.
  void OnLevelClaimed();
  // Every frame, from the first: follows the purchase service's results once it is there.
  void Frame();
  // The pitch is ready and no window is open: goes shopping when planned. True when it tapped.
  bool GoShopping();
  // Answers "Shop", "NoAds" and "ClaimReward"; false (nothing done) for any other window.
  bool AnswerWindow(WindowDetail& window);
  // What was bought since the last call, as "; purchases: ..." (empty when nothing).
  std::string TakeLevelText();

  // The run's purchases: "purchases: 2 granted, 1 refused, 1 pending with the store; adverts
  // removed: yes", with what came after the last level line.
  std::string Summary();

  int Granted() const { return _granted; }
  int Refused() const { return _refused; }

 private:
  enum class Plan { None, CoinPack, NoAds };

  void OnPurchaseResult(const engine::Product& product, bool success, engine::PurchaseFailureReason reason);
  bool AnswerStore(WindowDetail& window);
  void Note(const std::string& text);

  std::mt19937 _random;
  Plan _plan = Plan::None;
  std::string _productID;
  int _framesWaiting = 0;
  bool _asked = false;
  bool _answered = false;
  bool _deferred = false;
  double _coinsBefore = 0.0;
  // The transaction of the player's last purchase, to tell its duplicate.
  std::string _lastTransaction;
  engine::Ref<IPurchasingManager> _listenedTo;
  std::string _text;
  int _granted = 0;
  int _refused = 0;
};

}  // namespace zindle::content
