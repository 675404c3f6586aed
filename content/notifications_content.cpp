/*
 * Turns a JSON list of notifications into preset assets and gives them to the manager that
 * schedules them. The parsed presets are registered one by one, and an ordered list of them, with
 * spacing and skip chance, is stored as an asset of its own. That list is the link between loading
 * and use: AddNotificationsManager reads it, so the content must be registered before the manager
 * is added.
 */
#include "content/notifications_content.h"

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "content/game_content.h"
#include "platform/engine/game_object.h"
#include "platform/engine/resources.h"
#include "platform/localization/localizer.h"
#include "platform/serialization/json.h"
#include "services/notifications/local_notification_preset.h"
#include "services/notifications/notifications_manager.h"
#include "services/notifications/timer_notification_preset.h"
#include "services/notifications/zindle_daily_reward_notification.h"
#include "services/notifications/zindle_notifications_manager.h"
#include "services/notifications/zindle_randomized_notification.h"

namespace zindle::content {

namespace {

constexpr const char* kPresetPrefix = "Notifications/";

// Shares the prefix of the presets, so no preset in the file may be called "PresetList".
constexpr const char* kPresetListAsset = "Notifications/PresetList";

// The entries in the file's order, which is the service's priority order.
class NotificationPresetList final : public engine::ScriptableObject {
 public:
  // The entries point to presets owned by Resources; the list itself owns none of them.
  std::vector<NotificationProbability> Entries;
};

// Matches the exact spelling. Anything else throws instead of falling back to a default, so a
// typing error in the file stops loading.
ScheduleModes ReadMode(const std::string& text) {
  if (text == "OnGameStart") return ScheduleModes::OnGameStart;
  if (text == "OnSwitchToBackground") return ScheduleModes::OnSwitchToBackground;
  if (text == "DoNotSchedule") return ScheduleModes::DoNotSchedule;
  throw std::invalid_argument("\"mode\" \"" + text + "\" is not a schedule mode");
}

// Sets the two terms and returns the same pointer, so the call can sit inside an expression.
// Ownership does not change here. It is a template because it serves separate preset classes that
// have both fields.
template <class T>
T* Terms(T* preset, const nlohmann::json& p) {
  preset->TitleTerm.Term = p.at("title").get<std::string>();
  preset->TextTerm.Term = p.at("text").get<std::string>();
  return preset;
}

// Builds the class named by "kind" with the fields special to it, then fills in what the kinds
// share. The name is needed just for the randomized kind, whose texts become a separate asset.
std::unique_ptr<ALocalNotificationPreset> MakePreset(const nlohmann::json& p, const std::string& name) {
  const std::string kind = p.at("kind").get<std::string>();
  std::unique_ptr<ALocalNotificationPreset> preset;
  if (kind == "auto") {
    auto made = std::make_unique<LocalAutoNotificationPreset>();
    made->ScheduleSetup = ScheduleSetup(p.at("after_seconds").get<int>());
    preset = std::unique_ptr<ALocalNotificationPreset>(Terms(made.release(), p));
  } else if (kind == "timer" || kind == "daily_reward") {
    // Both kinds read the same fields and differ only in the class created; the daily reward is
    // held through its timer base.
    std::unique_ptr<TimerNotificationPreset> made = kind == "timer" ? std::make_unique<TimerNotificationPreset>()
                                                                    : std::make_unique<ZindleDailyRewardNotification>();
    made->TimerID = p.at("timer").get<std::string>();
    preset = std::unique_ptr<ALocalNotificationPreset>(Terms(made.release(), p));
  } else if (kind == "randomized") {
    auto texts = std::make_unique<ZindleNotificationMultiTextPreset>();
    for (const nlohmann::json& pair : p.at("texts")) {
      ZindleNotificationTextPreset entry;
      entry.Title.Term = pair.at("title").get<std::string>();
      entry.Text.Term = pair.at("text").get<std::string>();
      texts->Presets.push_back(std::move(entry));
    }
    auto made = std::make_unique<ZindleRandomizedNotification>();
    // The texts are registered first because the preset merely points to them. A preset named
    // "comeback" would keep its texts under "Notifications/comeback/Texts".
    made->TextSource = engine::Resources::RegisterAsset(kPresetPrefix + name + "/Texts", std::move(texts));
    made->ScheduleSetup = ScheduleSetup(p.at("after_seconds").get<int>());
    preset = std::move(made);
  } else {
    throw std::invalid_argument("\"kind\" \"" + kind + "\" is not a notification kind");
  }
  // Read for every kind. The id, mode and tracking name must be present, while a missing profile
  // becomes an empty string.
  preset->UniqueID = p.at("id").get<int>();
  preset->ScheduleMode = ReadMode(p.at("mode").get<std::string>());
  preset->NotificationProfile = p.value("profile", std::string());
  preset->TrackingID = p.at("tracking").get<std::string>();
  return preset;
}

}  // namespace

// Takes the JSON text itself, so it can be fed without a file. Any failure is rethrown as a
// runtime_error with the file's name in front. The list is registered after the loop, so a failed
// load registers no partial list.
void RegisterNotificationPresets(std::string_view text) {
  auto list = std::make_unique<NotificationPresetList>();
  try {
    const nlohmann::json doc = engine::json::Parse(text);
    for (const nlohmann::json& p : doc.at("presets")) {
      const std::string name = p.at("name").get<std::string>();
      const int spacing = p.value("min_spacing", 0);
      const float skip = p.value("skip_chance", 0.0f);
      // Both limits are allowed: 0 and 1 pass, 1.2 throws. The range test is negated as a whole so
      // that a value that is not a number fails too.
      if (spacing < 0 || !(skip >= 0.0f && skip <= 1.0f)) {
        throw std::invalid_argument(name + ": \"min_spacing\" below 0 or \"skip_chance\" outside 0 .. 1");
      }
      ALocalNotificationPreset* preset = engine::Resources::RegisterAsset(kPresetPrefix + name, MakePreset(p, name));
      list->Entries.push_back(NotificationProbability{preset, spacing, skip});
    }
  } catch (const std::exception& e) {
    throw std::runtime_error(std::string("[GameContent] notifications/notifications.json: ") + e.what());
  }
  engine::Resources::RegisterAsset(kPresetListAsset, std::move(list));
}

// Loads the wording of the notifications as well as the presets that refer to it by term. A
// missing preset file is an error here, not an empty list.
void RegisterNotificationsContent() {
  const std::filesystem::path dir = ContentDirectory();
  engine::Localizer::Shared().LoadFromFile((dir / "terms" / "notifications.json").string());
  const std::string path = (dir / "notifications" / "notifications.json").string();
  const std::optional<std::string> text = engine::json::ReadFile(path);
  if (!text) throw std::runtime_error("[GameContent] cannot read " + path);
  RegisterNotificationPresets(*text);
}

// The object is switched off while the component is added and filled in, and switched on at the
// end, so the manager becomes active with its flags and presets in place. Setting the fields after
// activation would be too late for code that runs on start.
NotificationsManager* AddNotificationsManager(engine::Transform* managers) {
  auto* object = engine::GameObject::Create("NotificationsManager", managers);
  object->SetActive(false);
  auto* manager = object->AddComponent<ZindleNotificationsManager>();
  manager->RegInGlobalManager = true;
  manager->MoveUnderGlobalManager = false;
  // If the list was never registered, the manager is still created, with no presets assigned here.
  // Otherwise it gets its own copy of the entries, which point to the same presets.
  if (const auto* list = engine::Resources::Load<NotificationPresetList>(kPresetListAsset)) {
    manager->NotificationPresetsByPriority = list->Entries;
  }
  object->SetActive(true);
  return manager;
}

}  // namespace zindle::content
