#pragma once
// The advert service the video buttons talk to, as the game runs it: the single-system manager
// over an advert system whose rewarded-video component the test drives. The manager passes the
// component's reports on from its next per-frame step, so a button hears of its video a frame
// later, as on the device.

#include <string>

#include "services/ads/single_ads_manager.h"
#include "tests/services/ads/ads_test_support.h"

namespace buttontest {

struct AdsRig {
  zindle::SingleAdsManager* manager = nullptr;
  ads_test::FakeRewarded* rewarded = nullptr;

  // The network reports the end of the video it showed under the location id.
  void Finish(const std::string& locationID, bool watched) const { rewarded->result.Emit(locationID, watched); }
  void SetLoaded(bool loaded) const {
    rewarded->loaded = loaded;
    rewarded->loadedChange.Emit(loaded);
  }
};

// Registered under IAds at once; it links the system when it starts, in the next frame.
inline AdsRig MakeAds(bool loaded = true) {
  ads_test::System system = ads_test::MakeSystem("network", ads_test::kRewarded);
  system.rewarded->loaded = loaded;
  engine::GameObject* go = engine::GameObject::Create("ads");
  go->SetActive(false);
  auto* manager = go->AddComponent<zindle::SingleAdsManager>();
  manager->RegInGlobalManager = true;
  manager->MoveUnderGlobalManager = false;
  manager->Adverts = system.adverts;
  go->SetActive(true);
  return {manager, system.rewarded};
}

// The rewarded requests the network was asked for, as "<location id>", oldest first; taken.
inline std::vector<std::string> TakeRequests() {
  std::vector<std::string> out;
  for (const std::string& line : ads_test::ShowLog()) {
    const std::string mark = ".rewarded id=";
    const auto at = line.find(mark);
    if (at == std::string::npos) continue;
    const auto start = at + mark.size();
    out.push_back(line.substr(start, line.find(' ', start) - start));
  }
  ads_test::ShowLog().clear();
  return out;
}

}  // namespace buttontest
