/*
 * Decides at each level completion or restart whether to show an interstitial, spend skip tokens
 * instead or do nothing. TryShowInterstitial enters a waiting state and freezes the game;
 * OnInterstitialClosed is the one way out, reached from the closed signal, a refused show, the
 * watchdog, a resume or destruction. Tokens live in the save data, and the amounts earned and
 * spent come from a config fetched at first use.
 */
#include "services/ads/interstitial_starter.h"

#include <algorithm>

#include "core/game/a_game.h"
#include "gameplay/ads/i_ads.h"
#include "gameplay/analytics/i_analytics.h"
#include "gameplay/events/event_interstitial_shown.h"
#include "gameplay/loading_overlay/loading_overlay.h"
#include "gameplay/remote/remote_config_fetcher.h"
#include "gameplay/root/zindle_game.h"
#include "gameplay/save/save_data.h"
#include "platform/engine/log.h"
#include "platform/engine/time.h"

namespace zindle {

// ---- config ----

const InterstitialConfig& InterstitialStarter::Config() {
  if (_config) return *_config;
  engine::Ref<InterstitialStarter> self(this);
  // Answered inside the call once the fetch has ended (the usual case after start-up), else later.
  RemoteConfigFetcher::GetValue(kRemoteKey, [self](const RemoteConfigValue& value) {
    InterstitialStarter* starter = self.Get();
    if (starter == nullptr) return;
    // The last argument is true when numbers are already in force, that is, when the answer came
    // after Config had settled on the defaults.
    if (value.HasValue()) starter->ReadRemote(value.StringValue(), starter->_config.has_value());
  });
  // Storing the defaults also stops later calls from asking the remote again.
  if (!_config) _config = InterstitialConfig{};
  return *_config;
}

void InterstitialStarter::ReadRemote(const std::string& text, bool late) {
  std::string why;
  if (std::optional<InterstitialConfig> parsed = InterstitialConfig::Parse(text, &why)) {
    TakeConfig(*parsed);
    return;
  }
  // A bad value must not leave the game without numbers, nor half of them.
  engine::Log::Warning(std::string("[InterstitialStarter] remote \"") + kRemoteKey + "\" refused (" + why +
                       "), the " + (late ? "numbers in force" : "built-in numbers") + " kept");
}

void InterstitialStarter::TakeConfig(const InterstitialConfig& config) {
  _config = config;
  if (IAnalytics* analytics = AGame::Service<IAnalytics>()) {
    analytics->SetUserProperty(kTokensUserProperty, std::to_string(config.SkipTokenMaxLimit));
  }
  if (config.MinLevelIndex > 0) LevelRequirement.RequiredLevel = config.MinLevelIndex;
}

// ---- tokens ----

int InterstitialStarter::CurrentSkipTokens() const {
  const AppDataSO* app = SaveData::AppData();
  return app != nullptr ? app->InterstitalSkipTokens() : 0;
}

void InterstitialStarter::SetTokens(int tokens) {
  // Before the app data exists this does nothing, so tokens granted then are not kept.
  if (AppDataSO* app = SaveData::AppData()) app->SetInterstitalSkipTokens(tokens);
}

void InterstitialStarter::GrantTokens(int n) {
  if (n <= 0) return;
  const int limit = Config().SkipTokenMaxLimit;
  const int current = CurrentSkipTokens();
  // In 64 bits: a saved count near the int limit must not overflow on the way to the cap.
  SetTokens(static_cast<int>(std::min<long long>(limit, static_cast<long long>(current) + n)));
}

// ---- showing ----

IAds* InterstitialStarter::Ads() {
  // Looked up again while the reference is empty, so a service that appears later is still found.
  if (!_ads) _ads = ZindleGame::AdsManager();
  return _ads.Get();
}

void InterstitialStarter::TryShowInterstitial(const std::string& source) {
  IAds* ads = Ads();
  if (ads == nullptr || ads->HasRemoveAds()) return;
  // Must come before the level test, because reading the config can change the required level.
  const InterstitialConfig& config = Config();
  if (!LevelRequirement.Evaluate() || !ads->IsInterstitialReady()) return;
  if (_waitingForClose) return;  // one is up already
  // With the default numbers and no goals or videos, the first completion shows an advert and
  // leaves 5 + 5 = 10 tokens; the second spends those 10, shows nothing and earns 5; the third
  // shows again.
  if (config.SkipCostTokens > 0 && CurrentSkipTokens() >= config.SkipCostTokens) {
    SetTokens(CurrentSkipTokens() - config.SkipCostTokens);
    return;
  }

  _waitingForClose = true;
  _opened = false;
  _listeningTo = ads;
  // Connected before the show, so a close raised from inside that call is not missed.
  ads->OnInterstitialClosedSignal().Connect(this, &InterstitialStarter::OnInterstitialClosed);
  if (engine::Signal<>* opened = ads->OnInterstitialOpenedSignal()) opened->Connect(this, &InterstitialStarter::OnInterstitialOpened);
  LoadingOverlay::Show();
  engine::Time::SetTimeScale(0.0f);

  if (!ads->ShowInterstitialIfReady(source)) {
    // Uses the normal close path to undo the freeze, and returns before anything is counted or
    // granted.
    OnInterstitialClosed();
    return;
  }
  _watchdog = StartCoroutine(OpenWatchdog());
  ++_shown;
  GrantTokens(config.SkipTokensPerInterstitialShown);
  if (EventAggregator* bus = ZindleGame::LiveEventAggregator()) bus->Trigger(EventInterstitialShown(source));
}

void InterstitialStarter::OnInterstitialClosed() {
  // Several paths can report the end of one advert; the first clears the flag and the rest stop
  // here.
  if (!_waitingForClose) return;
  _waitingForClose = false;
  StopWatchdog();
  engine::Time::SetTimeScale(1.0f);
  LoadingOverlay::Hide();
  // Disconnects from the service that was connected at the show, whatever Ads would return now.
  if (IAds* ads = _listeningTo.Get()) {
    ads->OnInterstitialClosedSignal().Disconnect(this, &InterstitialStarter::OnInterstitialClosed);
    if (engine::Signal<>* opened = ads->OnInterstitialOpenedSignal()) {
      opened->Disconnect(this, &InterstitialStarter::OnInterstitialOpened);
    }
  }
  _listeningTo = nullptr;
}

void InterstitialStarter::OnInterstitialOpened() {
  _opened = true;
  // From here the timeout no longer applies; the closed signal, a resume or destruction ends the
  // wait.
  StopWatchdog();
}

void InterstitialStarter::GiveUpWaiting(const char* why) {
  if (!_waitingForClose) return;
  engine::Log::Warning(std::string("[InterstitialStarter] ") + why + ": the game goes on without the advert's close");
  OnInterstitialClosed();
}

engine::Routine InterstitialStarter::OpenWatchdog() {
  // Real time is needed because the time scale is 0 during the wait.
  co_await engine::WaitForSecondsRealtime{kOpenTimeoutSeconds};
  // Cleared before giving up, since the close path calls StopWatchdog, which would otherwise stop
  // the very routine that is running.
  _watchdog.reset();
  if (!_opened) GiveUpWaiting("no interstitial opened");
}

void InterstitialStarter::StopWatchdog() {
  if (!_watchdog) return;
  StopCoroutine(*_watchdog);
  _watchdog.reset();
}

void InterstitialStarter::OnApplicationPause(bool paused) {
  // Without an interstitial being waited for, a resume has no effect.
  if (!paused) GiveUpWaiting("the application resumed while waiting for an interstitial");
}

// ---- events ----

void InterstitialStarter::OnEventTriggered(EventLevelCompleted&) {
  TryShowInterstitial(kCompletedLevel);
  // Earned after the try, so this completion's tokens cannot skip this interstitial.
  GrantTokens(Config().SkipTokensPerLevelCompletion);
}

void InterstitialStarter::OnEventTriggered(EventLevelRestarted&) { TryShowInterstitial(kRestartedLevel); }

void InterstitialStarter::OnEventTriggered(EventGoalScored&) { GrantTokens(Config().SkipTokensPerGoal); }

void InterstitialStarter::Start() {
  engine::Ref<InterstitialStarter> self(this);
  // The Ref covers a starter destroyed before the save data loads.
  SaveData::DoWhenLoaded(CallbacksOnReady::Callback(this, 0, [self] { if (self) self->ListenToRewardedResults(); }),
                         CallOrderPriority::Late);
}

void InterstitialStarter::ListenToRewardedResults() {
  IAds* ads = Ads();
  // The flag prevents a second connection, which would pay the tokens twice for one video.
  if (ads == nullptr || _listeningToRewarded) return;
  _listeningToRewarded = true;
  ads->OnRewardedVideoResultSignal().Connect(this, [this](const std::optional<std::string>&, bool completed) {
    if (completed) GrantTokens(Config().SkipTokensPerRewardedVideo);
  });
}

void InterstitialStarter::OnDestroy() {
  // A destroyed starter still owes the game its time scale and overlay.
  OnInterstitialClosed();
  // Reads the stored reference instead of calling Ads, so teardown does not look up a service. The
  // handler is a lambda, so it is removed by its owner.
  if (IAds* ads = _ads.Get(); ads != nullptr && _listeningToRewarded) ads->OnRewardedVideoResultSignal().DisconnectAll(this);
  _listeningToRewarded = false;
}

}  // namespace zindle
