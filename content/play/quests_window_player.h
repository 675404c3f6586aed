#pragma once
// The built-in player's hands on the quests interface. Between shots, when the quests button on
// the head-up display shows claimable quests, it taps the button; in the quests window it claims
// every finished quest by its row's claim button (the main quest's included), now and then skips
// an unfinished one through its cancel button and the confirmation that follows, then closes the
// window. Each visit prints one line: what was claimed (each reward exact), what was skipped, the
// coins before and after, and the board it leaves.

#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace zindle {
class Quest;
class WindowDetail;
}  // namespace zindle

namespace zindle::content {

class QuestsWindowPlayer {
 public:
  using Printer = std::function<void(const std::string&)>;

  QuestsWindowPlayer(std::uint32_t seed, Printer print);

  // Taps the quests button when it is shown with its claimable badge; true when it did.
  bool MaybeOpen(int levelNumber);
  // Answers the quests window, or the confirmation its cancel opened; false for any other window.
  bool Answer(WindowDetail& window);

  // "; quests: <board>" for a claim line; empty while the board is not ready.
  static std::string BoardText();

  int QuestsClaimed() const { return _claimed; }
  int QuestsSkipped() const { return _skipped; }

 private:
  bool AnswerQuests(WindowDetail& window);
  bool AnswerConfirmation(WindowDetail& window);
  void Finish();

  Printer _print;
  std::mt19937 _random;
  int _level = 0;
  bool _visiting = false;
  bool _skipTried = false;
  int _taps = 0;
  // Identity only: the quests tapped at in this visit.
  std::vector<const Quest*> _tapped;
  bool _awaitingConfirmation = false;
  std::string _skipping;
  std::string _claims;
  std::string _skips;
  double _coinsAtOpen = 0.0;
  int _claimed = 0;
  int _skipped = 0;
};

}  // namespace zindle::content
