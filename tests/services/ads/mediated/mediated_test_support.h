#pragma once
// The mediated advert system on the SDK stand-in, stepped in quarter-second frames (the SDK's
// one-second loads answer in the fourth frame after the ask; the five-second preloads fire in the
// twentieth). Builds on the advert service's test fixture: root, player and the service recorder.

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/game_object.h"
#include "platform/sdk/ad_mediation.h"
#include "services/ads/mediated/mediated_adverts.h"
#include "services/ads/mediated/mediated_banner_ads.h"
#include "services/ads/mediated/mediated_interstitial_ads.h"
#include "services/ads/mediated/mediated_rewarded_video_ads.h"
#include "tests/services/ads/ads_test_support.h"

namespace mediated_test {

using ads_test::Strings;
using engine::AdMediation;
using engine::AdUnit;
using Call = engine::AdMediation::Request::Call;
using Outcome = engine::AdMediation::ShowOutcome;
using zindle::BannerPosition;
using zindle::BannerSize;

inline constexpr const char* kAppKey = "test-app-key";

inline engine::AdMediation& Sdk() { return engine::AdMediation::Shared(); }

struct Mediated {
  engine::GameObject* go = nullptr;
  zindle::MediatedAdverts* adverts = nullptr;
  zindle::MediatedBannerAds* banner = nullptr;
  zindle::MediatedInterstitialAds* interstitial = nullptr;
  zindle::MediatedRewardedVideoAds* rewarded = nullptr;
};

class MediatedTest : public ads_test::AdsTest {
 public:
  void SetUp() override {
    ads_test::AdsTest::SetUp();
    AdMediation::ResetShared();
    player->SetManualDelta(0.25f);
    // A table test starts each case afresh through TearDown and SetUp.
    heard.clear();
    component.clear();
  }

  // The system with the kinds asked for, set up by `wire` while its object is still inactive.
  Mediated Build(unsigned kinds = ads_test::kAll, const std::function<void(Mediated&)>& wire = {}) {
    Mediated m;
    m.go = engine::GameObject::Create("mediated");
    m.go->SetActive(false);
    if (kinds & ads_test::kBanner) m.banner = m.go->AddComponent<zindle::MediatedBannerAds>();
    if (kinds & ads_test::kInterstitial) m.interstitial = m.go->AddComponent<zindle::MediatedInterstitialAds>();
    if (kinds & ads_test::kRewarded) m.rewarded = m.go->AddComponent<zindle::MediatedRewardedVideoAds>();
    m.adverts = m.go->AddComponent<zindle::MediatedAdverts>();
    m.adverts->AndroidAppID = kAppKey;
    if (wire) wire(m);
    m.go->SetActive(true);
    return m;
  }

  // A priority manager over the one system, with the service's signals recorded.
  zindle::PriorityAdsManager* Serve(const Mediated& m) {
    zindle::AAdverts* adverts = m.adverts;
    auto* manager = MakeManager<zindle::PriorityAdsManager>(
        [adverts](zindle::PriorityAdsManager& pm) { pm.FirstPriority = {adverts}; });
    Listen(manager);
    return manager;
  }

  // Records a component's own signals, stamped with the frame they were raised in.
  void Watch(zindle::IRewardedVideoAds* r) {
    r->OnVideoLoadedChangeSignal().Connect(this, 101, [this](bool v) { Note(std::string("loaded ") + B(v)); });
    r->OnVideoWatchResultSignal().Connect(this, 102, [this](const std::optional<std::string>& id, bool done) {
      Note("result " + id.value_or("null") + " " + B(done));
    });
  }
  void Watch(zindle::IInterstitialAds* i) {
    i->OnInterstitialLoadedChangeSignal().Connect(this, 103, [this](bool v) { Note(std::string("loaded ") + B(v)); });
    i->OnInterstitialClosedSignal().Connect(this, 104, [this] { Note("closed"); });
  }
  Strings TakeComponent() {
    Strings out = std::move(component);
    component.clear();
    return out;
  }

  // The same without the frame stamps.
  Strings TakeComponentEvents() {
    Strings out;
    for (const std::string& e : TakeComponent()) out.push_back(e.substr(e.find(' ') + 1));
    return out;
  }

  int Count(Call call) const { return Sdk().RequestCount(call); }
  std::uint64_t FrameNow() const { return player->FrameCount(); }

  Strings component;

 private:
  static const char* B(bool v) { return v ? "true" : "false"; }
  void Note(const std::string& what) { component.push_back(std::to_string(player->FrameCount()) + " " + what); }
};

}  // namespace mediated_test
