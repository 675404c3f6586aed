#pragma once
// The advert service's base: a scene component registered under IAds that links the advert
// systems' components when it starts and passes their callbacks on to its own signals from its
// per-frame step, so that listeners never run inside an ad network's callback.
//
// Loaded/available/playing reports are states: only the last one of a kind reported before the
// next step is passed on. Watch results are events: every one reported is passed on, in the order
// they came, so that no client waiting for its video's result misses it.

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/game/a_service_manager.h"
#include "platform/engine/object.h"
#include "services/ads/a_adverts.h"
#include "gameplay/ads/i_ads.h"

namespace zindle {

class AAdsManager : public AServiceManager<IAds>, public IAds {
 public:
  AAdsManager();
  ~AAdsManager() override;

  // ---- IAds ----
  bool IsInterstitialReady() const override = 0;
  bool IsRewardedVideoReady() const override = 0;
  bool HasRemoveAds() const override = 0;
  engine::Signal<bool>& OnRewardedVideoAvailabilityChangeSignal() override { return _onRewardedVideoAvailabilityChange; }
  RewardedVideoResultSignal& OnRewardedVideoResultSignal() override { return _onRewardedVideoResult; }
  engine::Signal<>& OnInterstitialClosedSignal() override { return _onInterstitialClosed; }
  engine::Signal<>* OnInterstitialOpenedSignal() override { return &_onInterstitialOpened; }
  bool ShowInterstitialIfReady(const std::string& source) override = 0;
  bool ShowRewardedVideoIfReady(const std::string& locationID) override = 0;
  bool ShowBannerIfReady(BannerPosition position, BannerSize size) override = 0;
  void HideBanner(BannerPosition position) override = 0;
  bool IsRewardedVideoTurnedOff() const override { return false; }

  // ---- the manager's own ----
  virtual bool IsPopupReady() const = 0;
  virtual bool IsBannerReady() const = 0;
  virtual void SetHasRemoveAds(bool value) = 0;
  // Prefer the mock advert system (set in the editor).
  virtual bool IsDeveloper() const { return _isDeveloper; }
  void SetIsDeveloper(bool value) { _isDeveloper = value; }

  virtual engine::Signal<bool>& OnRewardedVideoPlayingChangeSignal() { return _onRewardedVideoPlayingChange; }
  virtual engine::Signal<bool>& OnPopupLoadedSignal() { return _onPopupLoaded; }
  virtual engine::Signal<>& OnPopupClosedSignal() { return _onPopupClosed; }
  virtual engine::Signal<bool>& OnInterstitialLoadedSignal() { return _onInterstitialLoaded; }
  virtual engine::Signal<bool>& OnBannerVisibilityChangSignal() { return _onBannerVisibilityChange; }

  virtual bool ShowPopupIfReady(const std::string& source) = 0;
  // Tells the availability listeners at once, with IsRewardedVideoReady().
  virtual void UpdateRewardedVideoAvailability();

  virtual std::vector<AAdverts*> GetAdverts() const = 0;
  // The advert systems of GetAdverts() that are of type T, in that order.
  template <class T>
  std::vector<T*> GetAdverts() const {
    std::vector<T*> out;
    for (AAdverts* a : GetAdverts()) {
      if (auto* t = dynamic_cast<T*>(a)) out.push_back(t);
    }
    return out;
  }

  // ---- what the linked components call: each only stores, the per-frame step passes it on ----
  void OnRewardedVideoAvailabilityChange(bool loaded);
  virtual void OnRewardedVideoWatchResult(const std::optional<std::string>& uniqueVideoID, bool completed);
  void OnRewardedVideoPlayingChange(bool playing);
  void OnPopupLoaded(bool loaded);
  virtual void OnPopupClosed();
  void OnInterstitialLoaded(bool loaded);
  virtual void OnInterstitialClosed();
  void OnInterstitialOpened();
  // Tells the banner listeners at once.
  virtual void OnBannerVisibilityChange(bool visible);

  // Reports stored and not yet passed on (for tools and tests).
  bool HasPendingCallbacks() const;

 protected:
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

  // Connects one system's rewarded-video, interstitial and popup components (as the system
  // offers them now) to the latching entry points. Nothing for a null system; a component already
  // linked through another system is not linked twice.
  void LinkAdverts(AAdverts* adverts);

 private:
  template <class T>
  struct Latch {
    bool pending = false;
    T value{};
    void Set(T v) {
      pending = true;
      value = std::move(v);
    }
  };
  struct Result {
    std::optional<std::string> uniqueVideoID;
    bool completed = false;
  };
  // A component connection, undone when the manager goes while the component still exists.
  struct Link {
    const void* kind = nullptr;
    engine::Ref<engine::Component> component;
    std::function<void()> disconnect;
  };

  bool Linked(const void* kind) const;
  void DispatchLatched();
  void Unlink();

  bool _isDeveloper = false;

  engine::Signal<bool> _onRewardedVideoAvailabilityChange;
  RewardedVideoResultSignal _onRewardedVideoResult;
  engine::Signal<bool> _onRewardedVideoPlayingChange;
  engine::Signal<bool> _onPopupLoaded;
  engine::Signal<> _onPopupClosed;
  engine::Signal<bool> _onInterstitialLoaded;
  engine::Signal<> _onInterstitialClosed;
  engine::Signal<> _onInterstitialOpened;
  engine::Signal<bool> _onBannerVisibilityChange;

  Latch<bool> _rewardedAvailability;
  std::deque<Result> _rewardedResults;
  Latch<bool> _rewardedPlaying;
  Latch<bool> _popupLoaded;
  bool _popupClosed = false;
  Latch<bool> _interstitialLoaded;
  bool _interstitialClosed = false;
  bool _interstitialOpened = false;

  std::vector<Link> _links;
};

}  // namespace zindle
