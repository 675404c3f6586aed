#pragma once
// The daily rewards as the game ships them: the week and the timer settings of
// rewards/daily_rewards.json, the window "DailyRewards" with its day items, the reminder question,
// and their terms (terms/daily_rewards.json).
//
// The first reward of a new player is there at once (no first-run wait), so that the first session
// already shows the week; the next ones come at the reset hours.

#include <string>

namespace engine {
class Transform;
}

namespace zindle {
class ConfirmationWindowSetup;
class ZindleDailyRewardsManager;
}  // namespace zindle

namespace zindle::content {

inline constexpr const char* kDailyRewardTimerID = "daily_reward";
inline constexpr const char* kDailyRewardsWindow = "DailyRewards";
inline constexpr const char* kDailyReminderSetup = "Windows/Setups/DailyReminder";

// The window and day templates, the reminder question and the terms. A content file that cannot
// be read throws std::runtime_error naming it. Part of RegisterGameContent, after the languages.
void RegisterDailyRewardsContent();
// The reminder question's setup; null before RegisterDailyRewardsContent.
ConfirmationWindowSetup* DailyReminderSetup();

// The daily rewards manager and its daily timer on an object under the managers, with the timer
// service it needs (made there unless one is there already). Built inactive managers only.
ZindleDailyRewardsManager* BuildDailyRewardsManager(engine::Transform* managers);

}  // namespace zindle::content
