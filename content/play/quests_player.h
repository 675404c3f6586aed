#pragma once
// The built-in player's eye on the quest board: it reports the board when it is ready (unlocked,
// or restored on a later run) and describes it for the level lines; the quests are claimed in
// their window (QuestsWindowPlayer).

#include <string>

namespace zindle {
class QuestsManager;
}  // namespace zindle

namespace zindle::content {

class QuestsPlayer {
 public:
  // The board as one text: "\"Name\" 1/3, ..., main \"Name\" 0/3" (a complete quest's count is
  // followed by " done").
  static std::string DescribeBoard(const QuestsManager& quests);

  // A line when the board has just become ready; empty otherwise.
  std::string Frame();

 private:
  bool _reportedReady = false;
};

}  // namespace zindle::content
