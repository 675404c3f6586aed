#pragma once
// When interstitials are tried: after a completed level ("CompletedLevel") and a restarted level
// ("RestartedLevel"), from the level requirement on (level index 4, or the remote
// "min_lvl_index" when above 0), unless adverts are removed or none is ready. The player can skip
// them with skip tokens (saved in the app data under "is"), earned per completed level, goal,
// completed rewarded video and shown interstitial, capped at the limit; a tried interstitial
// costs the skip cost when that many are held and is then not shown.
//
// The numbers are the remote "interstitial_config" (InterstitialConfig): read at first use; a
// value that does not parse, or holds negative or absurd numbers, is refused whole (logged) and
// the defaults stay. A later answer that parses replaces them.
//
// While an interstitial is up the game stands still: time scale 0 behind the loading overlay,
// from the show until the advert service's closed signal. A refused show restores both at once.
// Should the close never come, the game must not stay frozen: when no interstitial has opened
// within kOpenTimeoutSeconds of real time after the show, or the application resumes from the
// background while still waiting, both are restored (and it is logged).

#include <optional>
#include <string>

#include "gameplay/events/event_goal_scored.h"
#include "gameplay/events/event_level_completed.h"
#include "gameplay/events/event_level_restarted.h"
#include "gameplay/listeners/a_event_listener_behaviour.h"
#include "gameplay/listeners/level_requirement.h"
#include "platform/engine/object.h"
#include "platform/engine/routine.h"
#include "services/ads/interstitial_config.h"

namespace zindle {

class IAds;

class InterstitialStarter : public AEventListenerBehaviour<EventLevelCompleted, EventLevelRestarted, EventGoalScored> {
 public:
  static constexpr const char* kRemoteKey = "interstitial_config";
  static constexpr const char* kTokensUserProperty = "max_interstitial_tokens";
  static constexpr const char* kCompletedLevel = "CompletedLevel";
  static constexpr const char* kRestartedLevel = "RestartedLevel";
  static constexpr double kOpenTimeoutSeconds = 5.0;

  zindle::LevelRequirement LevelRequirement{4};

  // The config in force (read from the remote at the first call).
  const InterstitialConfig& Config();
  // The saved skip tokens; 0 before the save data has loaded.
  int CurrentSkipTokens() const;
  // Adds n (only when above 0), capped at the limit.
  void GrantTokens(int n);
  // The rules above for one interstitial request.
  void TryShowInterstitial(const std::string& source);

  // What this run did, for tools and the program.
  int InterstitialsShown() const { return _shown; }
  bool IsWaitingForClose() const { return _waitingForClose; }

  void OnEventTriggered(EventLevelCompleted& evt) override;
  void OnEventTriggered(EventLevelRestarted& evt) override;
  void OnEventTriggered(EventGoalScored& evt) override;

 protected:
  void Start() override;
  void OnDestroy() override;
  void OnApplicationPause(bool paused) override;

 private:
  IAds* Ads();
  // From the save data's load on (priority Late): completed rewarded videos earn tokens.
  void ListenToRewardedResults();
  void TakeConfig(const InterstitialConfig& config);
  void ReadRemote(const std::string& text, bool late);
  void SetTokens(int tokens);
  void OnInterstitialClosed();
  void OnInterstitialOpened();
  // Restores what the show froze when the close will not come.
  void GiveUpWaiting(const char* why);
  engine::Routine OpenWatchdog();
  void StopWatchdog();

  std::optional<InterstitialConfig> _config;
  engine::Ref<IAds> _ads;
  engine::Ref<IAds> _listeningTo;
  bool _listeningToRewarded = false;
  bool _waitingForClose = false;
  bool _opened = false;
  std::optional<engine::Coroutine> _watchdog;
  int _shown = 0;
};

}  // namespace zindle
