#pragma once
// The advert service the video buttons talk to, as they meet it in the game: registered under IAds
// at once, asking its network for a video only when one is ready, and passing the network's
// reports (a video's result, a change of availability) on from its next per-frame step, so a
// button hears of its video a frame later, as on the device. The service's own relaying is the
// advert service's tests' concern; here it is a fake.

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/game/a_game.h"
#include "platform/engine/game_object.h"
#include "tests/interface/buttons/fake_ads.h"

namespace buttontest {

class RelayingAds : public fakeads::FakeAds {
 public:
  bool ShowRewardedVideoIfReady(const std::string& locationID) override {
    if (!rewardedReady) return false;
    return FakeAds::ShowRewardedVideoIfReady(locationID);
  }
  // The reports made since the last step, in order.
  void Update() override {
    std::vector<std::function<void()>> due = std::exchange(pending, {});
    for (const auto& report : due) report();
  }

  std::vector<std::function<void()>> pending;
};

struct AdsRig {
  RelayingAds* ads = nullptr;

  // The network reports the end of the video it showed under the location id.
  void Finish(const std::optional<std::string>& locationID, bool watched) const {
    RelayingAds* service = ads;
    service->pending.push_back([service, locationID, watched] { service->FakeAds::Finish(locationID, watched); });
  }
  void SetLoaded(bool loaded) const {
    RelayingAds* service = ads;
    service->rewardedReady = loaded;
    service->pending.push_back([service, loaded] { service->availability.Emit(loaded); });
  }
};

inline AdsRig MakeAds(bool loaded = true) {
  auto* ads = engine::GameObject::Create("ads")->AddComponent<RelayingAds>();
  ads->rewardedReady = loaded;
  zindle::AGame::RegisterService<zindle::IAds>(ads);
  return {ads};
}

// The rewarded requests the network was asked for, as "<location id>", oldest first; taken.
inline std::vector<std::string> TakeRequests() {
  auto* ads = dynamic_cast<RelayingAds*>(zindle::AGame::Service<zindle::IAds>());
  return ads != nullptr ? std::exchange(ads->rewardedRequests, {}) : std::vector<std::string>{};
}

}  // namespace buttontest
