#pragma once
// An advert service whose answers the test sets and whose results the test delivers, as the real
// service does from a later frame. It writes down every rewarded request by location id.

#include <optional>
#include <string>
#include <vector>

#include "core/game/a_game.h"
#include "gameplay/ads/i_ads.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"

namespace fakeads {

class FakeAds : public engine::Behaviour, public zindle::IAds {
 public:
  bool rewardedReady = true;
  bool rewardedTurnedOff = false;
  // What ShowRewardedVideoIfReady answers.
  bool showAnswer = true;
  std::vector<std::string> rewardedRequests;

  engine::Signal<bool> availability;
  zindle::RewardedVideoResultSignal results;
  engine::Signal<> interstitialClosed;

  bool IsInterstitialReady() const override { return false; }
  bool IsRewardedVideoReady() const override { return rewardedReady; }
  bool HasRemoveAds() const override { return false; }
  engine::Signal<bool>& OnRewardedVideoAvailabilityChangeSignal() override { return availability; }
  zindle::RewardedVideoResultSignal& OnRewardedVideoResultSignal() override { return results; }
  engine::Signal<>& OnInterstitialClosedSignal() override { return interstitialClosed; }
  bool ShowInterstitialIfReady(const std::string&) override { return false; }
  bool ShowRewardedVideoIfReady(const std::string& locationID) override {
    rewardedRequests.push_back(locationID);
    return showAnswer;
  }
  bool ShowBannerIfReady(zindle::BannerPosition, zindle::BannerSize) override { return false; }
  void HideBanner(zindle::BannerPosition) override {}
  bool IsRewardedVideoTurnedOff() const override { return rewardedTurnedOff; }

  // The service's report of a video's end.
  void Finish(const std::optional<std::string>& locationID, bool watched) {
    results.Emit(locationID, watched);
  }
  // The last location id a video was requested under.
  const std::string& LastRequest() const { return rewardedRequests.back(); }

  void SetReady(bool ready) {
    rewardedReady = ready;
    availability.Emit(ready);
  }

  // A service on its own object, registered under IAds.
  static FakeAds* Register() {
    auto* ads = engine::GameObject::Create("Ads")->AddComponent<FakeAds>();
    zindle::AGame::RegisterService<zindle::IAds>(ads);
    return ads;
  }
};

}  // namespace fakeads
