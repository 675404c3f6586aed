#pragma once
// The program's own player. It looks at the game as a person would (is the ball ready, is a window
// open) and acts only through the pointer, as a finger on the screen: it presses the aim area,
// drags sideways until the curve points where it wants, and lets go. Most aims are meant to score,
// some are meant to miss; the choice follows the seed. Windows are left to whoever answers them;
// the player waits while one is open.
//
// Frame() runs after every game frame; what it does reaches the game in the next frame.

#include <cstdint>
#include <functional>
#include <random>
#include <string>

namespace zindle {
class EventAggregator;
class EventShotResult;
class EventLevelCompleted;
class EventLevelChanged;
}  // namespace zindle

namespace zindle::content {

class BuiltInPlayer {
 public:
  using Printer = std::function<void(const std::string&)>;

  struct Counts {
    int shots = 0;
    int goals = 0;
    int misses = 0;
    int coins = 0;
    int levelsCompleted = 0;
  };

  // missChance: the share of aims meant to miss.
  BuiltInPlayer(std::uint32_t seed, Printer print, float missChance = 0.25f);
  ~BuiltInPlayer();
  BuiltInPlayer(const BuiltInPlayer&) = delete;
  BuiltInPlayer& operator=(const BuiltInPlayer&) = delete;

  void Frame();

  const Counts& Totals() const { return _totals; }
  // The number of levels completed, then the next level on screen (its index saved), once
  // PlayLevels' count is reached.
  bool FinishedLevels(int levels) const { return _totals.levelsCompleted >= levels && _nextLevelShown; }

 private:
  enum class Phase { Waiting, Settling, Pressed, Dragging, Watching };

  bool Subscribe();
  bool ReadyToAim() const;
  void ChooseAim();
  void Drag();
  void OnShotResult(EventShotResult& e);
  void OnLevelCompleted(EventLevelCompleted& e);
  void OnLevelChanged(EventLevelChanged& e);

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
  Counts _totals;
};

}  // namespace zindle::content
