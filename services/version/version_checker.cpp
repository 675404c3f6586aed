/*
 * Runs a chain at start: Check settles a promise kept in the app data, and RunRemoteCheck then
 * looks for a newer version and may save the next promise. The app data links the runs, since
 * OnRemoteVersion stores what a later run's Check pays out. Callbacks hold an engine reference to
 * the checker and test it before use, because the save, the remote value and the window may answer
 * after it has gone.
 */
#include "services/version/version_checker.h"

#include <exception>
#include <optional>

#include "core/event_bus/event_aggregator.h"
#include "gameplay/events/event_update_reward_granted.h"
#include "gameplay/remote/remote_config_fetcher.h"
#include "gameplay/remote/remote_config_value.h"
#include "gameplay/root/zindle_game.h"
#include "gameplay/save/app_data_so.h"
#include "gameplay/save/callbacks_on_ready.h"
#include "gameplay/save/save_data.h"
#include "platform/engine/log.h"
#include "services/version/version_remote_config.h"

namespace zindle {

namespace {

constexpr const char* kCheckerTag = "[VersionChecker] ";

// Turns a throwing version lookup into an empty value, on which both callers stop without touching
// the saved promise.
std::optional<VersionNumber> RunningVersion() {
  try {
    return VersionNumber::Current();
  } catch (const std::exception& e) {
    engine::Log::Error(std::string(kCheckerTag) + "no running version, nothing checked: " + e.what());
    return std::nullopt;
  }
}

}  // namespace

std::string VersionChecker::SavedVersionText(const VersionNumber& version) {
  return version.ToString() + "." + std::to_string(version.Package);
}

void VersionChecker::Start() {
  engine::Ref<VersionChecker> self(this);
  SaveData::DoWhenLoaded(CallbacksOnReady::Callback(this, 0,
                                                    [self] {
                                                      if (self) self->Check();
                                                    }),
                         CallOrderPriority::Late);
}

void VersionChecker::Check() {
  const std::optional<VersionNumber> current = RunningVersion();
  AppDataSO* app = SaveData::AppData();
  if (!current || app == nullptr) return;
  // The warning is built before the promise is dropped because it reads pending, which may refer
  // to the app data's own pointer. After that only promised is used, and left empty it leads to
  // the remote check.
  if (const std::shared_ptr<PendingUpdateInfo>& pending = app->PendingUpdate()) {
    std::optional<VersionNumber> promised;
    try {
      promised = VersionNumber::Parse(pending->Version);
    } catch (const std::exception&) {
      engine::Log::Warning(std::string(kCheckerTag) + "the saved update promise names \"" + pending->Version +
                           "\", not a version: dropped");
      app->SetPendingUpdate(nullptr);
    }
    if (promised && *current >= *promised) {
      GrantUpdateReward(*current);
      return;
    }
  }
  RunRemoteCheck();
}

// Needs app data that holds a promise; Check has tested both. Each way out leads to one remote
// check, at once or when the window closes.
void VersionChecker::GrantUpdateReward(const VersionNumber& current) {
  AppDataSO* app = SaveData::AppData();
  // The cast gives null both for an empty promise and for a reward of another kind.
  std::shared_ptr<AZindleRewardInstance> reward =
      std::dynamic_pointer_cast<AZindleRewardInstance>(app->PendingUpdate()->PromisedReward);
  if (reward == nullptr) {
    engine::Log::Warning(std::string(kCheckerTag) + "the saved update promise holds no reward: dropped");
    app->SetPendingUpdate(nullptr);
    RunRemoteCheck();
    return;
  }
  // None when it was already claimed (a run that ended between the grant and the save).
  RewardFeedback feedback = reward->ApplySilent();
  // Written after the grant and before the event, so a handler that reads the app data finds the
  // version recorded and the promise gone.
  app->SetLastVersionRewardedFor(SavedVersionText(current));
  app->SetPendingUpdate(nullptr);
  _grantedReward = reward;
  if (EventAggregator* bus = ZindleGame::LiveEventAggregator()) {
    EventUpdateRewardGranted e(reward.get());
    bus->Trigger(e);
  }
  engine::Ref<VersionChecker> self(this);
  // The callback and the direct call below exclude each other: a window that did not open never
  // runs its callback, so the remote check is neither lost nor doubled.
  const bool opened = Windows != nullptr && Windows->OpenClaimReward(reward, std::move(feedback), [self] {
    if (self) self->RunRemoteCheck();
  });
  if (!opened) {
    engine::Log::Warning(std::string(kCheckerTag) + "\"ClaimReward\" did not open");
    RunRemoteCheck();
  }
}

void VersionChecker::RunRemoteCheck() {
  engine::Ref<VersionChecker> self(this);
  RemoteConfigFetcher::GetValue(VersionRemoteConfig::kRemoteKey, [self](const RemoteConfigValue& value) {
    if (self) self->OnRemoteVersion(value);
  });
}

void VersionChecker::OnRemoteVersion(const RemoteConfigValue& value) {
  if (!value.HasValue()) return;
  std::string why;
  const std::optional<VersionRemoteConfig> config = VersionRemoteConfig::Parse(value.StringValue(), &why);
  if (!config) {
    engine::Log::Warning(std::string(kCheckerTag) + "remote \"" + VersionRemoteConfig::kRemoteKey + "\" refused (" + why +
                         "), no update offered");
    return;
  }
  // Read again and tested again, since this runs from a callback and cannot lean on what Check
  // found earlier.
  const std::optional<VersionNumber> current = RunningVersion();
  AppDataSO* app = SaveData::AppData();
  if (!current || app == nullptr) return;
  const VersionNumber target = config->Target();
  // With newest 1.4.00 and required 1.2.00, a build 1.4.00 stops here, 1.3.00 gets an optional
  // offer and 1.1.00 a forced one. When the required version is the higher of the two, every offer
  // is forced.
  if (*current >= target) return;
  const bool forced = *current < config->Required;
  // UpdateReward needs no null test, because Parse refuses a config without one.
  std::shared_ptr<AZindleRewardInstance> reward = config->UpdateReward->CreateReward();
  if (reward == nullptr) {
    engine::Log::Warning(std::string(kCheckerTag) + "the update reward made nothing, no update offered");
    return;
  }
  // Saved before the window opens, and with the same reward instance the window shows. If the
  // window fails to open, the promise still stands and is paid once the build reaches the target.
  app->SetPendingUpdate(std::make_shared<PendingUpdateInfo>(SavedVersionText(target), reward));
  _prompted = true;
  if (Windows == nullptr || !Windows->OpenForceUpdate(*current, target, reward, forced, {})) {
    engine::Log::Warning(std::string(kCheckerTag) + "\"ForceUpdate\" did not open");
  }
}

}  // namespace zindle
