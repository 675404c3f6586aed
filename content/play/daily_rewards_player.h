#pragma once
// What the built-in player does with the daily rewards: on the daily rewards window it claims
// today's reward with the claim button when there is one, then closes the window; to the question
// about reminders it says yes. Each claim is printed as it is credited.

#include <functional>
#include <string>

namespace zindle {
class EventAggregator;
class EventDailyRewardClaimed;
class WindowDetail;
}  // namespace zindle

namespace zindle::content {

class DailyRewardsPlayer {
 public:
  using Printer = std::function<void(const std::string&)>;

  explicit DailyRewardsPlayer(Printer print);
  ~DailyRewardsPlayer();
  DailyRewardsPlayer(const DailyRewardsPlayer&) = delete;
  DailyRewardsPlayer& operator=(const DailyRewardsPlayer&) = delete;

  // One tap on the daily rewards window or the reminder question in front; false (nothing done)
  // for any other window.
  bool Answer(WindowDetail& window);
  int Claimed() const { return _claimed; }

 private:
  void Subscribe();
  void OnClaimed(EventDailyRewardClaimed& e);

  Printer _print;
  EventAggregator* _bus = nullptr;
  int _claimed = 0;
};

}  // namespace zindle::content
