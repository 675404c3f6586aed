#pragma once
// The game's local notifications: the presets of notifications/notifications.json (assets
// "Notifications/<name>", in their priority order) with their texts in terms/notifications.json,
// and the notifications service among the managers.
//
// Each preset names its kind ("auto", "timer", "daily_reward", "randomized"), its id, its mode
// ("OnGameStart", "OnSwitchToBackground", "DoNotSchedule"), the id analytics reports, its texts
// (a title and a text term, or for "randomized" a list of pairs), its schedule ("after_seconds",
// or "timer" for the timer kinds) and its place in the list ("min_spacing" seconds from the
// notifications chosen before it, "skip_chance" 0 .. 1). The file is the game's own: one that does
// not read stops the start with std::runtime_error naming it.

#include <string_view>

namespace engine {
class Transform;
}

namespace zindle {
class NotificationsManager;
}

namespace zindle::content {

// Loads the terms and registers the presets. After the languages are loaded.
void RegisterNotificationsContent();
// The presets of a notifications file's text, as assets; throws std::runtime_error when it does
// not read.
void RegisterNotificationPresets(std::string_view text);
// The service with the registered presets.
NotificationsManager* AddNotificationsManager(engine::Transform* managers);

}  // namespace zindle::content
