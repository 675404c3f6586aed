/*
 * Collects the reports of the linked ad components and re-emits them on the manager's own signals.
 * LinkAdverts connects component signals to the On... methods, which mostly just fill latches,
 * flags and a queue; Update drains these through DispatchLatched. Banner visibility and
 * UpdateRewardedVideoAvailability bypass that store and emit immediately. The store is plain
 * members without a lock, so reports must arrive on the thread that runs Update.
 */
#include "services/ads/a_ads_manager.h"

#include <algorithm>

namespace zindle {

AAdsManager::AAdsManager() {
  // The advert service is always looked up through the registry, so it always registers.
  RegInGlobalManager = true;
}

AAdsManager::~AAdsManager() = default;

void AAdsManager::Awake() { AServiceManager<IAds>::Awake(); }

void AAdsManager::OnDestroy() {
  AServiceManager<IAds>::OnDestroy();
  // Components that outlive the manager (systems kept across scene loads) must not call into it.
  Unlink();
  // Nothing here dispatches what is still latched, so reports stored since the last step are not
  // delivered during teardown.
  _onRewardedVideoAvailabilityChange.Clear();
  _onRewardedVideoResult.Clear();
  _onRewardedVideoPlayingChange.Clear();
  _onPopupLoaded.Clear();
  _onPopupClosed.Clear();
  _onInterstitialLoaded.Clear();
  _onInterstitialClosed.Clear();
  _onInterstitialOpened.Clear();
  _onBannerVisibilityChange.Clear();
}

// ---- linking ----

bool AAdsManager::Linked(const void* kind) const {
  // The interface pointer serves only as an identity. A link whose component reference tests false
  // no longer counts, so a new component at a reused address can still be linked.
  return std::any_of(_links.begin(), _links.end(), [kind](const Link& l) { return l.kind == kind && l.component; });
}

void AAdsManager::LinkAdverts(AAdverts* adverts) {
  if (adverts == nullptr || !adverts->IsAlive()) return;
  // If two systems offer the same rewarded component, the second is skipped; otherwise one watched
  // video would queue two results and reach listeners twice.
  if (IRewardedVideoAds* rv = adverts->RewardedVideo(); rv != nullptr && !Linked(rv)) {
    rv->OnVideoWatchResultSignal().Connect(this, &AAdsManager::OnRewardedVideoWatchResult);
    rv->OnVideoLoadedChangeSignal().Connect(this, &AAdsManager::OnRewardedVideoAvailabilityChange);
    // The closure holds a raw `rv`, usable only while the component exists. The cast to Component
    // supplies the reference that Unlink tests before calling it.
    Link link{rv, dynamic_cast<engine::Component*>(rv), [this, rv] {
                rv->OnVideoWatchResultSignal().DisconnectAll(this);
                rv->OnVideoLoadedChangeSignal().DisconnectAll(this);
              }};
    _links.push_back(std::move(link));
  }
  if (IInterstitialAds* in = adverts->Interstitial(); in != nullptr && !Linked(in)) {
    in->OnInterstitialLoadedChangeSignal().Connect(this, &AAdsManager::OnInterstitialLoaded);
    in->OnInterstitialClosedSignal().Connect(this, &AAdsManager::OnInterstitialClosed);
    // This signal is optional: null means the component does not report openings, so it gets no
    // connection.
    if (engine::Signal<>* opened = in->OnInterstitialOpenedSignal()) opened->Connect(this, &AAdsManager::OnInterstitialOpened);
    Link link{in, dynamic_cast<engine::Component*>(in), [this, in] {
                in->OnInterstitialLoadedChangeSignal().DisconnectAll(this);
                in->OnInterstitialClosedSignal().DisconnectAll(this);
                if (engine::Signal<>* opened = in->OnInterstitialOpenedSignal()) opened->DisconnectAll(this);
              }};
    _links.push_back(std::move(link));
  }
  if (IPopupAds* pp = adverts->Popup(); pp != nullptr && !Linked(pp)) {
    pp->OnPopupLoadedChangeSignal().Connect(this, &AAdsManager::OnPopupLoaded);
    pp->OnPopupClosedSignal().Connect(this, &AAdsManager::OnPopupClosed);
    Link link{pp, dynamic_cast<engine::Component*>(pp), [this, pp] {
                pp->OnPopupLoadedChangeSignal().DisconnectAll(this);
                pp->OnPopupClosedSignal().DisconnectAll(this);
              }};
    _links.push_back(std::move(link));
  }
}

void AAdsManager::Unlink() {
  // Moving the list out first leaves `_links` empty before any disconnect runs, so a repeated call
  // finds nothing to undo.
  std::vector<Link> links = std::move(_links);
  _links.clear();
  for (Link& l : links) {
    if (l.component) l.disconnect();
  }
}

// ---- latching ----

void AAdsManager::OnRewardedVideoAvailabilityChange(bool loaded) { _rewardedAvailability.Set(loaded); }

void AAdsManager::OnRewardedVideoWatchResult(const std::optional<std::string>& uniqueVideoID, bool completed) {
  // The id is copied because the caller's reference need not last until the next step. Repeated
  // ids are kept as separate results.
  _rewardedResults.push_back(Result{uniqueVideoID, completed});
}

void AAdsManager::OnRewardedVideoPlayingChange(bool playing) { _rewardedPlaying.Set(playing); }

void AAdsManager::OnPopupLoaded(bool loaded) { _popupLoaded.Set(loaded); }

// A flag, not a count: two closings before the next step produce one emission.
void AAdsManager::OnPopupClosed() { _popupClosed = true; }

void AAdsManager::OnInterstitialLoaded(bool loaded) { _interstitialLoaded.Set(loaded); }

void AAdsManager::OnInterstitialClosed() { _interstitialClosed = true; }

void AAdsManager::OnInterstitialOpened() { _interstitialOpened = true; }

void AAdsManager::OnBannerVisibilityChange(bool visible) { _onBannerVisibilityChange.Emit(visible); }

void AAdsManager::UpdateRewardedVideoAvailability() {
  // Asks for the current state and leaves the latch alone, so an availability report already
  // pending is still emitted in the next step.
  _onRewardedVideoAvailabilityChange.Emit(IsRewardedVideoReady());
}

bool AAdsManager::HasPendingCallbacks() const {
  return _rewardedAvailability.pending || !_rewardedResults.empty() || _rewardedPlaying.pending || _popupLoaded.pending ||
         _popupClosed || _interstitialLoaded.pending || _interstitialClosed || _interstitialOpened;
}

// ---- the per-frame step ----

void AAdsManager::Update() { DispatchLatched(); }

// Kinds go out in this fixed order, whatever order they arrived in.
void AAdsManager::DispatchLatched() {
  // Each report is cleared before it is passed on, so one stored by a listener waits for the next
  // step, and one a throwing listener did not get to stays for it.
  if (_rewardedAvailability.pending) {
    _rewardedAvailability.pending = false;
    _onRewardedVideoAvailabilityChange.Emit(_rewardedAvailability.value);
  }
  // Only the results stored before this point; those stored by the listeners follow next step.
  for (std::size_t n = _rewardedResults.size(); n > 0 && !_rewardedResults.empty(); --n) {
    // With two results stored, a third added by the first listener stays queued, as `n` counts
    // down from 2. Popping before emitting keeps `r` independent of changes to the queue.
    Result r = std::move(_rewardedResults.front());
    _rewardedResults.pop_front();
    _onRewardedVideoResult.Emit(r.uniqueVideoID, r.completed);
  }
  if (_rewardedPlaying.pending) {
    _rewardedPlaying.pending = false;
    _onRewardedVideoPlayingChange.Emit(_rewardedPlaying.value);
  }
  if (_popupLoaded.pending) {
    _popupLoaded.pending = false;
    _onPopupLoaded.Emit(_popupLoaded.value);
  }
  if (_popupClosed) {
    _popupClosed = false;
    _onPopupClosed.Emit();
  }
  if (_interstitialLoaded.pending) {
    _interstitialLoaded.pending = false;
    _onInterstitialLoaded.Emit(_interstitialLoaded.value);
  }
  // Opened goes before closed, so an interstitial that did both between two steps is still
  // reported in its natural order.
  if (_interstitialOpened) {
    _interstitialOpened = false;
    _onInterstitialOpened.Emit();
  }
  if (_interstitialClosed) {
    _interstitialClosed = false;
    _onInterstitialClosed.Emit();
  }
}

}  // namespace zindle
