#pragma once
// The mock advert system and its components, kept for development tools. In this build they are
// inert: the system destroys itself and each component switches itself off as they wake, so the
// advert service never reaches them, and every operation throws std::logic_error.

#include <optional>
#include <string>

#include "gameplay/ads/i_ads.h"
#include "platform/engine/component.h"
#include "platform/signals/signal.h"
#include "services/ads/a_adverts.h"

namespace zindle {

// Seconds a simulated load would take, drawn between the two.
struct MockLoadTimeRange {
  float Min = 2.0f;
  float Max = 10.0f;
};

class MockAdverts : public AAdverts {
 public:
  void Awake() override;
};

class MockInterstitialAds : public engine::Behaviour, public IInterstitialAds {
 public:
  bool AutoPreload = true;
  int AutoPreloadDelay = 5;
  bool ReloadAfterShown = true;
  MockLoadTimeRange VirtualLoadTime;

  void Awake() override;

  bool ShowIfReady(const std::optional<std::string>& adTag) override;
  bool IsLoaded(const std::optional<std::string>& adTag) const override;
  engine::Signal<bool>& OnInterstitialLoadedChangeSignal() override;
  engine::Signal<>& OnInterstitialClosedSignal() override;
  void Load(const std::optional<std::string>& adTag);
  bool LoadAndShow(const std::optional<std::string>& adTag);
};

class MockRewardedVideoAds : public engine::Behaviour, public IRewardedVideoAds {
 public:
  bool AutoPreload = true;
  int AutoPreloadDelay = 5;
  bool ReloadAfterShown = true;
  MockLoadTimeRange VirtualLoadTime;

  void Awake() override;

  bool ShowIfReady(const std::string& uniqueVideoID, const std::optional<std::string>& adTag) override;
  bool IsLoaded(const std::optional<std::string>& adTag) const override;
  engine::Signal<bool>& OnVideoLoadedChangeSignal() override;
  RewardedVideoResultSignal& OnVideoWatchResultSignal() override;
  void Load(const std::optional<std::string>& adTag);
  bool LoadAndShow(const std::string& uniqueVideoID, const std::optional<std::string>& adTag);
};

}  // namespace zindle
