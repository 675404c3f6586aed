#pragma once
// The built-in player's eye on the quest board: it reports the board when it is ready (unlocked,
// or restored on a later run), and at each level's claim the board's progress and the quests it
// claims then.
//
// Until the quests window answers for itself, the player claims every complete quest straight
// through the quest (source "QuestsButton"), after the level's own coins are counted, so the
// claim line keeps the level's pay apart from the quests' rewards.

#include <string>

namespace zindle {
class QuestsManager;
class Quest;
}  // namespace zindle

namespace zindle::content {

class QuestsPlayer {
 public:
  // The board as one text: "\"Name\" 1/3, ..., main \"Name\" 0/3" (a complete quest's count is
  // followed by " done").
  static std::string DescribeBoard(const QuestsManager& quests);

  // A line when the board has just become ready; empty otherwise.
  std::string Frame();
  // Claims every complete quest now and returns the claim line's quest part: "; quests: <board
  // before the claims>" and, when something was claimed, "; quests claimed: \"Name\" <coins>
  // coins, ..." (each sum exact) and "; quest board: <board after them>". Empty while the board
  // is not ready.
  std::string ClaimCompleted();

  int QuestsClaimed() const { return _claimed; }

 private:
  bool _reportedReady = false;
  int _claimed = 0;
};

}  // namespace zindle::content
