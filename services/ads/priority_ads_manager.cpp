/*
 * Requests are routed to whichever advert system can serve them at that moment. The readiness
 * queries and the show methods share the same pick helpers, so both walk the groups in the same
 * order. A full-screen show picks a component, asks it to show, and only on success mutes sound
 * where that applies and notifies the listening components; the result and close handlers later
 * undo the mute. Banners differ: the first picked component is remembered and reused, with its
 * visibility tracked here.
 */
#include "services/ads/priority_ads_manager.h"

#include <stdexcept>

namespace zindle {

namespace {

// The component of the kind that the system offers and that has an advert loaded, or none.
template <class I, class Get, class Loaded>
I* Offered(AAdverts* adverts, Get get, Loaded loaded) {
  // An empty slot, a system without this kind and a component with nothing loaded all give null,
  // so the search simply moves on. The loaded test runs only on a non-null component.
  if (adverts == nullptr) return nullptr;
  I* c = get(adverts);
  return c != nullptr && loaded(c) ? c : nullptr;
}

// The search every kind shares: first priority in order, the middle group from the kind's start
// index round, then the back-fill.
template <class I, class Get, class Loaded>
I* PickInGroups(const PriorityAdsManager& m, std::size_t startIndex, Get get, Loaded loaded) {
  for (const auto& a : m.FirstPriority) {
    if (I* c = Offered<I>(a.Get(), get, loaded)) return c;
  }
  const std::size_t n = m.MiddleRoundRobin.size();
  for (std::size_t i = 0; i < n; ++i) {
    // The modulo wraps the walk so each slot is tried once: with three systems and a start index
    // of 2 the order is 2, 0, 1. An empty group never enters the loop, so n is not zero here.
    if (I* c = Offered<I>(m.MiddleRoundRobin[(i + startIndex) % n].Get(), get, loaded)) return c;
  }
  for (const auto& a : m.BackFill) {
    if (I* c = Offered<I>(a.Get(), get, loaded)) return c;
  }
  return nullptr;
}

// An optional without a value, which is different from an empty tag: a rewarded component that
// checks has_value() then uses its default placement.
const std::optional<std::string> kNoTag;

}  // namespace

// ---- picks ----

IInterstitialAds* PriorityAdsManager::PickInterstitial() const {
  auto get = [](AAdverts* a) { return a->Interstitial(); };
  auto loaded = [](IInterstitialAds* c) { return c->IsLoaded(kNoTag); };
  // A mock system with nothing loaded does not end the search; the ordinary groups are still
  // tried.
  if (IsDeveloper()) {
    if (IInterstitialAds* c = Offered<IInterstitialAds>(MockAdverts.Get(), get, loaded)) return c;
  }
  return PickInGroups<IInterstitialAds>(*this, _interstitialStartIndex, get, loaded);
}

IRewardedVideoAds* PriorityAdsManager::PickRewardedVideo() const {
  auto get = [](AAdverts* a) { return a->RewardedVideo(); };
  auto loaded = [](IRewardedVideoAds* c) { return c->IsLoaded(kNoTag); };
  if (IsDeveloper()) {
    if (IRewardedVideoAds* c = Offered<IRewardedVideoAds>(MockAdverts.Get(), get, loaded)) return c;
  }
  return PickInGroups<IRewardedVideoAds>(*this, _videoStartIndex, get, loaded);
}

IPopupAds* PriorityAdsManager::PickPopup() const {
  return PickInGroups<IPopupAds>(
      *this, _popupStartIndex, [](AAdverts* a) { return a->Popup(); }, [](IPopupAds* c) { return c->IsLoaded(kNoTag); });
}

IBannerAds* PriorityAdsManager::PickBanner(BannerPosition position) const {
  // Whatever size was asked for, a banner loaded at the normal size for the position serves.
  return PickInGroups<IBannerAds>(
      *this, _bannerStartIndex, [](AAdverts* a) { return a->Banner(); },
      [position](IBannerAds* c) { return c->IsLoaded(position, BannerSize::Normal); });
}

// ---- queries ----

bool PriorityAdsManager::IsInterstitialReady() const { return PickInterstitial() != nullptr; }

bool PriorityAdsManager::IsRewardedVideoReady() const {
  if (HasRemoveAds() && IsRewardedVideoTurnedOff()) return false;
  return PickRewardedVideo() != nullptr;
}

bool PriorityAdsManager::IsPopupReady() const { return PickPopup() != nullptr; }

bool PriorityAdsManager::IsBannerReady() const {
  throw std::logic_error("[PriorityAdsManager] IsBannerReady() - not implemented");
}

// Lists systems in search order with the mock last, whether or not developer mode is on. Empty
// slots are skipped, and a system placed in two groups appears twice.
std::vector<AAdverts*> PriorityAdsManager::GetAdverts() const {
  std::vector<AAdverts*> out;
  for (const auto* group : {&FirstPriority, &MiddleRoundRobin, &BackFill}) {
    for (const auto& a : *group) {
      if (a) out.push_back(a.Get());
    }
  }
  if (MockAdverts) out.push_back(MockAdverts.Get());
  return out;
}

// ---- lifecycle ----

void PriorityAdsManager::Start() {
  for (const auto* group : {&FirstPriority, &MiddleRoundRobin, &BackFill}) {
    for (const auto& a : *group) LinkAdverts(a.Get());
  }
  LinkAdverts(MockAdverts.Get());
}

// ---- shows ----

bool PriorityAdsManager::ShowInterstitialIfReady(const std::string& source) {
  // The source names the game's reason; the network is not told.
  (void)source;
  if (HasRemoveAds()) return false;
  IInterstitialAds* c = PickInterstitial();
  // A component can still refuse after being picked, so muting and notifying wait for its yes; a
  // refused show leaves the sound as it was.
  if (c == nullptr || !c->ShowIfReady(kNoTag)) return false;
  if (MuteOnInterstitial) MuteSoundsAndMusic();
  NotifyShown(AdType::Interstitial);
  return true;
}

bool PriorityAdsManager::ShowPopupIfReady(const std::string& source) {
  if (HasRemoveAds()) return false;
  IPopupAds* c = PickPopup();
  if (c == nullptr || !c->ShowIfReady(source, kNoTag)) return false;
  NotifyShown(AdType::Popup);
  return true;
}

bool PriorityAdsManager::ShowRewardedVideoIfReady(const std::string& locationID) {
  // Removing ads leaves rewarded videos on offer: the player asks for them.
  IRewardedVideoAds* c = PickRewardedVideo();
  // The location doubles as the video's id, which the component holds and hands back with the
  // watch result.
  if (c == nullptr || !c->ShowIfReady(locationID, kNoTag)) return false;
  OnRewardedVideoPlayingChange(true);
  MuteSoundsAndMusic();
  NotifyShown(AdType::RewardedVideo);
  return true;
}

void PriorityAdsManager::OnRewardedVideoWatchResult(const std::optional<std::string>& uniqueVideoID, bool completed) {
  UnmuteSoundsAndMusic();
  // The base handler runs before playing is reported as over, so code it calls still sees the
  // video as playing.
  AAdsManager::OnRewardedVideoWatchResult(uniqueVideoID, completed);
  OnRewardedVideoPlayingChange(false);
}

void PriorityAdsManager::OnInterstitialClosed() {
  // The flag is read at the show and again here, so mute and unmute pair up as long as it keeps
  // its value while the advert is open.
  if (MuteOnInterstitial) UnmuteSoundsAndMusic();
  AAdsManager::OnInterstitialClosed();
}

bool PriorityAdsManager::ShowBannerIfReady(BannerPosition position, BannerSize size) {
  if (HasRemoveAds()) return false;
  // A remembered component that has been destroyed is no component: pick again.
  if (!_bannerComponent) {
    _banner = nullptr;
    // Only this first pick requires a loaded banner. Later requests go straight to the remembered
    // component, which may itself start a load for another position or size.
    IBannerAds* picked = PickBanner(position);
    if (picked == nullptr) return false;
    _banner = picked;
    // The raw interface pointer cannot tell when its object is destroyed; this reference to the
    // same object can, so it is tested before _banner is used.
    _bannerComponent = dynamic_cast<engine::Component*>(picked);
  }
  _bannerVisible = _banner->ShowIfReady(position, size);
  if (!_bannerVisible) return false;
  OnBannerVisibilityChange(true);
  return true;
}

void PriorityAdsManager::HideBanner(BannerPosition position) {
  // A repeated hide, or one before any successful show, stops here and sends no visibility change.
  if (!_bannerComponent || !_bannerVisible) return;
  _banner->Hide(position);
  _bannerVisible = false;
  OnBannerVisibilityChange(false);
}

// Outside developer mode every listed system is told, not just the one that showed the advert; in
// developer mode only the mock is.
void PriorityAdsManager::NotifyShown(AdType type) {
  auto tell = [type](AAdverts* a) {
    if (a == nullptr) return;
    IOnAdShownListener* listener = nullptr;
    switch (type) {
      // The cast crosses from the advert interface to the listener interface on the same object.
      // It gives null for a missing component or one that does not listen, and both are skipped
      // below.
      case AdType::Interstitial: listener = dynamic_cast<IOnAdShownListener*>(a->Interstitial()); break;
      case AdType::RewardedVideo: listener = dynamic_cast<IOnAdShownListener*>(a->RewardedVideo()); break;
      case AdType::Popup: listener = dynamic_cast<IOnAdShownListener*>(a->Popup()); break;
    }
    if (listener != nullptr) listener->OnAdShown();
  };
  if (IsDeveloper()) {
    tell(MockAdverts.Get());
    return;
  }
  for (const auto* group : {&FirstPriority, &MiddleRoundRobin, &BackFill}) {
    for (const auto& a : *group) tell(a.Get());
  }
}

}  // namespace zindle
