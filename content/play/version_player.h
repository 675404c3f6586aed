#pragma once
// What the built-in player does with the version check's windows. Offered an update it opens the
// store page; when the update may wait it comes back and presses "not now", when it is forced it
// leaves for the store and the run plays no further. The claim window of the update reward it
// claims. Each step is printed.

#include <functional>
#include <string>

namespace zindle {
class WindowDetail;
}

namespace zindle::content {

class VersionPlayer {
 public:
  using Printer = std::function<void(const std::string&)>;

  explicit VersionPlayer(Printer print) : _print(std::move(print)) {}

  // Answers "ForceUpdate" and the "ClaimReward" of the update reward with a tap; false (nothing
  // done) for any other window.
  bool Answer(WindowDetail& window);
  // A forced update sent the player to the store.
  bool LeftForStore() const { return _leftForStore; }

 private:
  bool AnswerForceUpdate(WindowDetail& window);
  bool AnswerClaimReward(WindowDetail& window);

  Printer _print;
  // The update window answered last, and whether its store page was opened.
  int _windowID = 0;
  bool _storeOpened = false;
  bool _leftForStore = false;
  int _claimWindowID = 0;
};

}  // namespace zindle::content
