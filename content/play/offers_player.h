#pragma once
// The built-in player's way with the special offers. On the offer window it reads the offer, then
// buys it about half the time, else closes the window; before a purchase it tells the store
// stand-in how that purchase will end, as the seed says (mostly completed, else cancelled, failed
// or deferred), and waits for it; a purchase that did not go through leaves the window open, and
// the player closes it. (The claim-reward window of a granted purchase is the shopping player's.)
//
// It prints a line when an offer shows and when its showing ends, and keeps what happened for the
// level line (LevelText).

#include <cstdint>
#include <functional>
#include <random>
#include <string>

namespace zindle {
class EventAggregator;
class EventSpecialOfferResult;
class WindowDetail;
}  // namespace zindle

namespace zindle::content {

class OffersPlayer {
 public:
  using Printer = std::function<void(const std::string&)>;

  OffersPlayer(std::uint32_t seed, Printer print);
  ~OffersPlayer();
  OffersPlayer(const OffersPlayer&) = delete;
  OffersPlayer& operator=(const OffersPlayer&) = delete;

  // Whether this player answers the window with that id.
  static bool Answers(const std::string& windowID);
  // One look at the window in front (after the reading pause); `levelNumber` for the lines.
  void Answer(WindowDetail& window, int levelNumber);

  // "; offers: special_offer_1 (PopUp) bought" for what ended since the last call; empty when
  // nothing did.
  std::string LevelText();
  int OffersShown() const { return _shown; }
  int OffersBought() const { return _bought; }

 private:
  void Subscribe();
  void OnResult(EventSpecialOfferResult& e);
  void AnswerOffer(WindowDetail& window, int levelNumber);

  Printer _print;
  std::mt19937 _random;
  EventAggregator* _bus = nullptr;
  int _windowID = 0;
  bool _tried = false;
  std::string _offerID;
  std::string _ended;
  int _shown = 0;
  int _bought = 0;
};

}  // namespace zindle::content
