/*
 * Waking removes the mock system and disables its two components, while each of their other
 * operations goes through one local helper that throws an error naming the class and the call.
 */
#include "services/ads/mediated/mock_adverts.h"

#include <stdexcept>
#include <string>

#include "platform/engine/game_object.h"

namespace zindle {

namespace {
// Being [[noreturn]] lets callers that owe a bool or a signal reference end without a return
// statement. Called with "MockInterstitialAds" and "Load()", it throws the text
// "[MockInterstitialAds] Load() - not implemented".
[[noreturn]] void NotImplemented(const char* type, const char* operation) {
  throw std::logic_error(std::string("[") + type + "] " + operation + " - not implemented");
}
}  // namespace

void MockAdverts::Awake() { engine::Destroy(this); }

// Disabling leaves the object in place, so a caller that still holds a pointer to it reaches the
// throwing methods below.
void MockInterstitialAds::Awake() { SetEnabled(false); }

bool MockInterstitialAds::ShowIfReady(const std::optional<std::string>&) {
  NotImplemented("MockInterstitialAds", "ShowIfReady()");
}
// Throws rather than answering false, so a pick that asks this component ends in the exception and
// does not move on to the next system.
bool MockInterstitialAds::IsLoaded(const std::optional<std::string>&) const {
  NotImplemented("MockInterstitialAds", "IsLoaded()");
}
engine::Signal<bool>& MockInterstitialAds::OnInterstitialLoadedChangeSignal() {
  NotImplemented("MockInterstitialAds", "OnInterstitialLoadedChangeSignal()");
}
engine::Signal<>& MockInterstitialAds::OnInterstitialClosedSignal() {
  NotImplemented("MockInterstitialAds", "OnInterstitialClosedSignal()");
}
void MockInterstitialAds::Load(const std::optional<std::string>&) { NotImplemented("MockInterstitialAds", "Load()"); }
bool MockInterstitialAds::LoadAndShow(const std::optional<std::string>&) {
  NotImplemented("MockInterstitialAds", "LoadAndShow()");
}

void MockRewardedVideoAds::Awake() { SetEnabled(false); }

bool MockRewardedVideoAds::ShowIfReady(const std::string&, const std::optional<std::string>&) {
  NotImplemented("MockRewardedVideoAds", "ShowIfReady()");
}
bool MockRewardedVideoAds::IsLoaded(const std::optional<std::string>&) const {
  NotImplemented("MockRewardedVideoAds", "IsLoaded()");
}
// There is no signal member to hand out, so even connecting a listener throws.
engine::Signal<bool>& MockRewardedVideoAds::OnVideoLoadedChangeSignal() {
  NotImplemented("MockRewardedVideoAds", "OnVideoLoadedChangeSignal()");
}
RewardedVideoResultSignal& MockRewardedVideoAds::OnVideoWatchResultSignal() {
  NotImplemented("MockRewardedVideoAds", "OnVideoWatchResultSignal()");
}
void MockRewardedVideoAds::Load(const std::optional<std::string>&) { NotImplemented("MockRewardedVideoAds", "Load()"); }
bool MockRewardedVideoAds::LoadAndShow(const std::string&, const std::optional<std::string>&) {
  NotImplemented("MockRewardedVideoAds", "LoadAndShow()");
}

}  // namespace zindle
