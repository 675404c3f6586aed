#pragma once
// The program's own player. It looks at the game as a person would (is the ball ready, is a window
// open) and acts only through the pointer, as a finger on the screen: it presses the aim area,
// drags sideways until the curve points where it wants, and lets go. Most aims are meant to score,
// some are meant to miss; the choice follows the seed. It answers the after-level window (the
// video when one is offered, about half the time, else the claim) and the restart window (the
// continue video about half the time when offered, sometimes letting the countdown run out, else
// the restart), the gift window (opened after its video, a won skin worn) and the popups that
// follow a level (it agrees to rate the app about one time in three and takes a skin offer about
// half the time) and the daily rewards (DailyRewardsPlayer) by pressing their buttons; other windows
// it leaves alone and waits.
//
// Frame() runs after every game frame; what it does reaches the game in the next frame.

#include <cstdint>
#include <functional>
#include <random>
#include <string>

#include "content/play/daily_rewards_player.h"
#include "content/play/offers_player.h"
#include "content/play/purchases_player.h"
#include "content/play/quests_player.h"
#include "content/play/version_player.h"

namespace engine {
class Button;
}

namespace zindle {
class EventAggregator;
class EventShotResult;
class EventLevelCompleted;
class EventLevelChanged;
class EventAfterLevelResult;
class EventReviveOfferResult;
class EventGiftResult;
class WindowDetail;
}  // namespace zindle

namespace zindle::content {

// A finger's tap on the button's centre, through the event system in the next frame.
void TapButton(const engine::Button* button);

class BuiltInPlayer {
 public:
  using Printer = std::function<void(const std::string&)>;

  struct Counts {
    int shots = 0;
    int goals = 0;
    int misses = 0;
    int coins = 0;
    int levelsCompleted = 0;
    int windowsShown = 0;
    int videosWatched = 0;
  };

  // missChance: the share of aims meant to miss.
  BuiltInPlayer(std::uint32_t seed, Printer print, float missChance = 0.25f);
  ~BuiltInPlayer();
  BuiltInPlayer(const BuiltInPlayer&) = delete;
  BuiltInPlayer& operator=(const BuiltInPlayer&) = delete;

  void Frame();

  const Counts& Totals() const { return _totals; }
  // The run's purchases (see PurchasesPlayer::Summary).
  std::string PurchasesSummary() { return _purchases.Summary(); }
  // The number of levels completed, then the next level on screen (its index saved), once
  // PlayLevels' count is reached.
  // A forced update ends the play early.
  bool FinishedLevels(int levels) const {
    return (_totals.levelsCompleted >= levels && _nextLevelShown) || _version.LeftForStore();
  }

 private:
  enum class Phase { Waiting, Settling, Pressed, Dragging, Watching };

  bool Subscribe();
  bool ReadyToAim() const;
  void ChooseAim();
  void Drag();
  void OnShotResult(EventShotResult& e);
  void OnLevelCompleted(EventLevelCompleted& e);
  void OnLevelChanged(EventLevelChanged& e);
  void OnAfterLevelResult(EventAfterLevelResult& e);
  void OnReviveOfferResult(EventReviveOfferResult& e);
  // Answers the window in front; true while one is there (the pitch waits).
  bool AnswerWindow();
  void AnswerAfterLevel(WindowDetail& window);
  void AnswerRestart(WindowDetail& window);
  void AnswerRate(WindowDetail& window);
  void AnswerGift(WindowDetail& window);
  void AnswerSkinOffer(WindowDetail& window);
  void OnGiftResult(EventGiftResult& e);
  bool Chance(float p);
  static double Coins();
  // The interstitials shown so far this run, the skip tokens held and the banner, for the claim
  // line.
  static std::string InterstitialsText();

  Printer _print;
  std::mt19937 _random;
  float _missChance;
  EventAggregator* _bus = nullptr;
  Phase _phase = Phase::Waiting;
  // A stage began or was set up again since the last shot.
  bool _armed = false;
  float _settleUntil = 0.0f;
  int _dragFrames = 0;
  float _targetAim = 0.0f;
  bool _meantToMiss = false;
  float _pointerX = 0.0f;
  float _pointerY = 0.0f;
  int _level = 0;
  int _stage = 0;
  int _stageCount = 0;
  int _coinsAtShot = 0;
  int _levelGoals = 0;
  int _levelMisses = 0;
  int _levelCoins = 0;
  bool _nextLevelShown = false;
  // The window being answered: its unique id, what was tried, and frames since the last tap.
  int _windowID = 0;
  bool _videoTried = false;
  bool _waitingForCountdown = false;
  int _framesSinceTap = 0;
  std::string _windowsThisLevel;
  // What the gift boxes of this level gave.
  std::string _giftsThisLevel;
  int _videosThisLevel = 0;
  int _videosUnavailable = 0;
  double _coinsBeforeClaim = 0.0;
  QuestsPlayer _quests;
  // Between a level's completion and its claim.
  bool _awaitingClaim = false;
  Counts _totals;
  VersionPlayer _version;
  DailyRewardsPlayer _dailyRewards;
  PurchasesPlayer _purchases;
  OffersPlayer _offers;
};

}  // namespace zindle::content
