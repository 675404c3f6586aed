/*
 * Supplies the daily rewards feature with its texts, window, reminder and manager. Registration
 * puts the terms into the shared localizer and the templates and reminder setup into Resources
 * under string keys; building the manager later fetches the reminder by its key, so registration
 * has to run first. The manager's week and timing come from a JSON file, read once while it is
 * being built. Failures in reading the terms or that file surface as std::runtime_error carrying
 * the file's relative name.
 */
#include "content/daily_rewards_content.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "content/game_content.h"
#include "content/timer_service_content.h"
#include "content/ui_build.h"
#include "economy/timers/timer_controller.h"
#include "interface/daily_rewards/daily_reward_item_controller.h"
#include "interface/daily_rewards/daily_rewards_window_controller.h"
#include "meta/daily_rewards/daily_rewards_config.h"
#include "meta/daily_rewards/zindle_daily_rewards_manager.h"
#include "meta/reward_displays/reward_display.h"
#include "meta/rewards/a_zindle_reward_definition.h"
#include "platform/engine/game_object.h"
#include "platform/engine/resources.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/rect_transform.h"
#include "platform/engine/ui/text.h"
#include "platform/localization/localizer.h"
#include "platform/serialization/json.h"
#include "platform/serialization/serializer.h"
#include "view/loc/loc_single_string_param.h"
#include "view/loc/localize.h"
#include "view/windows/animation/window_animation_controller.h"
#include "view/windows/close_window_button.h"
#include "view/windows/confirmation_window_setup.h"
#include "view/windows/window_definition.h"

namespace zindle::content {

namespace {

using engine::GameObject;
using engine::RectTransform;

// This is a Resources key. The day label's localization term happens to have the same text, but
// the two are looked up in different places and can change independently.
constexpr const char* kDayTemplate = "DailyRewards/Day";
constexpr const char* kSettingsFile = "rewards/daily_rewards.json";

// The missing-file error is thrown inside the try on purpose, so that it gets the same prefix as a
// parse error. Messages carry the relative name, not the full path.
engine::json::Json ReadDailyRewardsFile(const char* relative) {
  const std::string path = (std::filesystem::path(ContentDirectory()) / relative).string();
  try {
    std::optional<std::string> text = engine::json::ReadFile(path);
    if (!text) throw std::runtime_error("cannot read the file");
    return engine::json::Parse(*text);
  } catch (const std::exception& e) {
    throw std::runtime_error(std::string("[GameContent] ") + relative + ": " + e.what());
  }
}

// The match is exact and case-sensitive: "timeout" is refused, not read as Timeout. The
// invalid_argument is caught in ConfigureFromFile, which adds the file's name.
ResetModes ReadResetMode(const std::string& name) {
  if (name == "Timeout") return ResetModes::Timeout;
  if (name == "SpecificLocalTime") return ResetModes::SpecificLocalTime;
  if (name == "SpecificGlobalTime") return ResetModes::SpecificGlobalTime;
  throw std::invalid_argument("\"reset_mode\" \"" + name +
                              "\" is not Timeout, SpecificLocalTime or SpecificGlobalTime");
}

// The week and the timer settings, onto the manager.
void ConfigureFromFile(ZindleDailyRewardsManager& manager) {
  // Read outside the try because the reader already puts the file's name in its errors; inside,
  // the prefix would appear twice.
  const engine::json::Json settings = ReadDailyRewardsFile(kSettingsFile);
  try {
    // at() throws for a missing member and get for a wrong type, so no setting here is optional
    // and none silently keeps the manager's own default.
    manager.ResetMode = ReadResetMode(settings.at("reset_mode").get<std::string>());
    manager.ResetHours = settings.at("reset_hours").get<std::vector<int>>();
    std::string why;
    // The hours are checked whichever reset mode was chosen, so even a Timeout file needs a valid
    // list. The check's explanation in why becomes the error text.
    if (!DailyRewardsConfig::AreResetHoursValid(manager.ResetHours, &why)) throw std::invalid_argument(why);
    manager.InitialTimerDuration = settings.at("first_run_seconds").get<float>();
    manager.TimerDuration = settings.at("timeout_seconds").get<float>();
    manager.AutoOpenWindowOnInitialized = settings.at("open_on_start").get<bool>();
    manager.AutoOpenWindowOnUnpause = settings.at("open_on_unpause").get<bool>();
    // The order in the array becomes the order of the days. Rewards are appended, so this relies
    // on the manager's list being empty beforehand, and a second call would add a second week.
    for (const engine::json::Json& day : settings.at("week")) {
      std::vector<std::string> skipped;
      engine::json::ReadOptions options;
      options.skippedTypeNames = &skipped;
      auto definition = engine::json::FromJson<std::shared_ptr<AZindleRewardDefinition>>(day, options);
      // Both tests are needed: a definition can come back non-null while a type name in it was
      // skipped, and such a partly read reward is refused as well.
      if (!definition || !skipped.empty())
        throw std::invalid_argument("a day of the week is no reward: " + engine::json::Dump(day));
      manager.DailyRewards.push_back(std::move(definition));
    }
  } catch (const std::exception& e) {
    throw std::runtime_error(std::string("[GameContent] ") + kSettingsFile + ": " + e.what());
  }
}

// One day: its label, its reward in a frame, and a button over the whole day.
void BuildDay(GameObject& root) {
  root.SetName("Day");
  Place(RectTransform::Ensure(&root), glm::vec2(0.0f), glm::vec2(220.0f, 300.0f));
  auto* item = root.AddComponent<DailyRewardItemController>();
  auto* button = GameObject::Create("DayButton", root.GetTransform());
  Stretch(RectTransform::Ensure(button));
  button->AddComponent<engine::Image>();
  item->Button = button->AddComponent<engine::Button>();
  engine::Text* label =
      MakeText("Label", root.GetTransform(), glm::vec2(0.0f, 110.0f), glm::vec2(200.0f, 60.0f));
  // The localizer and the string parameter sit on the same object as the text, and the item keeps
  // a pointer to each along with the three terms below.
  item->DayNumberLocalize = LocalizeOn(label);
  item->DayNumberText = label->GetGameObject()->AddComponent<LocSingleStringParam>();
  item->TermDayNumber = "DailyRewards/Day";
  item->TermToday = "DailyRewards/Today";
  item->TermNext = "DailyRewards/Next";
  auto* reward = GameObject::Create("Reward", root.GetTransform());
  Place(RectTransform::Ensure(reward), glm::vec2(0.0f, -20.0f), glm::vec2(180.0f));
  item->RewardDisplay = reward->AddComponent<RewardDisplay>();
}

// Fills the root it is given with the window's controls and hands them to the controller. No days
// are made here: the controller gets an empty container and the template for a day.
void BuildDailyRewardsWindow(GameObject& root) {
  engine::Transform* panel = WindowRoot(root, kDailyRewardsWindow);
  auto* window = root.AddComponent<DailyRewardsWindowController>();
  LocalizeOn(MakeText("Title", panel, glm::vec2(0.0f, 480.0f), glm::vec2(800.0f, 120.0f)))
      ->SetTerm("DailyRewards/Title");
  auto* days = GameObject::Create("Days", panel);
  Place(RectTransform::Ensure(days), glm::vec2(0.0f, 120.0f), glm::vec2(860.0f, 640.0f));
  window->ItemsParent = days->GetTransform();
  // The day template is fetched while the window is being built, so it has to be registered by
  // then.
  window->ItemTemplate = engine::Resources::GetTemplate(kDayTemplate);
  // MakeButton takes the label pointer by reference and fills it in, so the label can be localized
  // only after the call.
  engine::Text* claimLabel = nullptr;
  window->ClaimButton = MakeButton("ClaimButton", panel, glm::vec2(0.0f, -320.0f), claimLabel);
  LocalizeOn(claimLabel)->SetTerm("DailyRewards/Claim");
  engine::Text* closeLabel = nullptr;
  engine::Button* close = MakeButton("CloseButton", panel, glm::vec2(0.0f, -480.0f), closeLabel);
  LocalizeOn(closeLabel)->SetTerm("Close");
  close->GetGameObject()->AddComponent<CloseWindowButton>();
  // The back key claims; only the close button closes.
  window->CloseWindowOnBackPress = true;
  window->AnimationController = root.AddComponent<WindowAnimationController>();
}

}  // namespace

// The terms load first, so a bad terms file throws before any template or asset is registered.
void RegisterDailyRewardsContent() {
  const std::string terms =
      (std::filesystem::path(ContentDirectory()) / "terms" / "daily_rewards.json").string();
  try {
    engine::Localizer::Shared().LoadFromFile(terms);
  } catch (const std::exception& e) {
    throw std::runtime_error("[GameContent] terms/daily_rewards.json: " + std::string(e.what()));
  }
  engine::Resources::RegisterTemplate(kDayTemplate, BuildDay);
  engine::Resources::RegisterTemplate(std::string("Windows/") + kDailyRewardsWindow, BuildDailyRewardsWindow);

  auto reminder = std::make_unique<ConfirmationWindowSetup>();
  reminder->TitleTerm.Term = "DailyRewards/ReminderTitle";
  reminder->MainTextTerm.Term = "DailyRewards/ReminderQuestion";
  reminder->YesTerm.Term = "Yes";
  reminder->NoTerm.Term = "No";
  // Ownership moves to Resources here and reminder is null afterwards; DailyReminderSetup gets the
  // object back through the same key.
  engine::Resources::RegisterAsset(kDailyReminderSetup, std::move(reminder));
}

ConfirmationWindowSetup* DailyReminderSetup() {
  return engine::Resources::Load<ConfirmationWindowSetup>(kDailyReminderSetup);
}

// The timer service is ensured before anything that uses timers is created. The timer controller
// and the manager share one object, which owns them; the returned pointer is only a reference to
// the manager.
ZindleDailyRewardsManager* BuildDailyRewardsManager(engine::Transform* managers) {
  EnsureTimerService(managers);
  auto* go = GameObject::Create("DailyRewardsManager", managers);
  auto* timer = go->AddComponent<BaseTimerController>();
  timer->SetTimerID(kDailyRewardTimerID);
  auto* manager = go->AddComponent<ZindleDailyRewardsManager>();
  manager->RegInGlobalManager = true;
  manager->MoveUnderGlobalManager = false;
  manager->DailyTimerController = timer;
  // The definition lives under "Windows/Definitions/" and the template under "Windows/", but both
  // keys end in the same constant, so a rename there moves both.
  manager->DailyRewardsWindowDefinition =
      engine::Resources::Load<WindowDefinition>(std::string("Windows/Definitions/") + kDailyRewardsWindow);
  manager->DailyNotificationConfirmationSetup = DailyReminderSetup();
  ConfigureFromFile(*manager);
  return manager;
}

}  // namespace zindle::content
