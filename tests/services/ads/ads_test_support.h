/*
 * Plays the advert network below the service and the game above it, so a test can drive both ends.
 * MakeSystem puts the fakes on one object beside an adverts component, and MakeManager wires a
 * manager before its object is activated. A request to show runs down to a fake, which writes to
 * the shared ShowLog and answers from its public fields; a signal that a test emits on a fake runs
 * back up through the manager into heard. The log is a static that outlives a test, so SetUp and
 * TearDown both empty it.
 */
#pragma once
// Advert-kind components whose loaded state, show answers and callbacks a test sets by hand (a
// full-screen one shows only when loaded; the banner, like the network's, always takes the request), an
// advert manager that counts its mute hooks, and a fixture with a root, a stepped player and a
// recorder of every signal the advert service raises.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/game/a_game.h"
#include "core/reload/domain_reload_handler.h"
#include "platform/engine/game_object.h"
#include "platform/engine/player.h"
#include "services/ads/a_ads_manager.h"
#include "services/ads/a_adverts.h"
#include "services/ads/priority_ads_manager.h"
#include "services/ads/single_ads_manager.h"

namespace ads_test {

using zindle::BannerPosition;
using zindle::BannerSize;
using Strings = std::vector<std::string>;

// Which component asked to show, and with what: "<system>.<kind> <details>".
inline Strings& ShowLog() {
  // Shared by all the fakes in the process, so entries from different systems keep their relative
  // order.
  static Strings log;
  return log;
}

class FakeBanner : public engine::Behaviour, public zindle::IBannerAds {
 public:
  // Read by IsLoaded alone, which wants the exact pair: one size loaded at a position does not
  // make another size there count as loaded.
  std::set<std::pair<BannerPosition, BannerSize>> loadedFor;
  bool showAnswer = true;
  int hides = 0;
  bool ShowIfReady(BannerPosition position, BannerSize size) override {
    // Written before the answer is given, so a refused request leaves an entry too.
    ShowLog().push_back(Name() + ".banner " + std::to_string(static_cast<int>(position)) + "/" +
                        std::to_string(static_cast<int>(size)));
    return showAnswer;
  }
  void Hide(BannerPosition) override { ++hides; }
  bool IsLoaded(BannerPosition position, BannerSize size) const override {
    return loadedFor.count({position, size}) > 0;
  }
};

class FakeInterstitial : public engine::Behaviour, public zindle::IInterstitialAds, public zindle::IOnAdShownListener {
 public:
  // Setting this raises nothing: a test that wants the service to hear of it must emit
  // loadedChange as well. A show does not clear it either, so it stays true until the test resets
  // it.
  bool loaded = false;
  bool showAnswer = true;
  int shownNotices = 0;
  engine::Signal<bool> loadedChange;
  engine::Signal<> closed;
  bool ShowIfReady(const std::optional<std::string>& adTag) override {
    ShowLog().push_back(Name() + ".interstitial tag=" + adTag.value_or("none"));
    return loaded && showAnswer;
  }
  bool IsLoaded(const std::optional<std::string>&) const override { return loaded; }
  engine::Signal<bool>& OnInterstitialLoadedChangeSignal() override { return loadedChange; }
  engine::Signal<>& OnInterstitialClosedSignal() override { return closed; }
  void OnAdShown() override { ++shownNotices; }
};

class FakePopup : public engine::Behaviour, public zindle::IPopupAds, public zindle::IOnAdShownListener {
 public:
  // Separate from showAnswer, so that IsLoaded can say yes while ShowIfReady still says no: a
  // network refusing an advert it reported as ready.
  bool loaded = false;
  bool showAnswer = true;
  int shownNotices = 0;
  engine::Signal<bool> loadedChange;
  engine::Signal<> closed;
  bool ShowIfReady(const std::optional<std::string>& source, const std::optional<std::string>& adTag) override {
    ShowLog().push_back(Name() + ".popup source=" + source.value_or("none") + " tag=" + adTag.value_or("none"));
    return loaded && showAnswer;
  }
  bool IsLoaded(const std::optional<std::string>&) const override { return loaded; }
  engine::Signal<bool>& OnPopupLoadedChangeSignal() override { return loadedChange; }
  engine::Signal<>& OnPopupClosedSignal() override { return closed; }
  void OnAdShown() override { ++shownNotices; }
};

class FakeRewarded : public engine::Behaviour, public zindle::IRewardedVideoAds, public zindle::IOnAdShownListener {
 public:
  bool loaded = false;
  bool showAnswer = true;
  int shownNotices = 0;
  engine::Signal<bool> loadedChange;
  // Takes the video's id and whether it was watched to the end; emitting false plays a cancelled
  // video.
  zindle::RewardedVideoResultSignal result;
  bool ShowIfReady(const std::string& uniqueVideoID, const std::optional<std::string>& adTag) override {
    ShowLog().push_back(Name() + ".rewarded id=" + uniqueVideoID + " tag=" + adTag.value_or("none"));
    return loaded && showAnswer;
  }
  bool IsLoaded(const std::optional<std::string>&) const override { return loaded; }
  engine::Signal<bool>& OnVideoLoadedChangeSignal() override { return loadedChange; }
  zindle::RewardedVideoResultSignal& OnVideoWatchResultSignal() override { return result; }
  void OnAdShown() override { ++shownNotices; }
};

// One advert system with the kinds asked for, each component named after the system.
struct System {
  // Pointers to components held by the game object, so nothing is owned here. A kind that was not
  // asked for stays null.
  zindle::AAdverts* adverts = nullptr;
  FakeBanner* banner = nullptr;
  FakeInterstitial* interstitial = nullptr;
  FakePopup* popup = nullptr;
  FakeRewarded* rewarded = nullptr;
};

// One bit for each kind, so they combine with |: kInterstitial | kRewarded is 2 | 8 = 10.
enum Kinds : unsigned { kBanner = 1, kInterstitial = 2, kPopup = 4, kRewarded = 8, kAll = 15 };

template <class A = zindle::AAdverts>
System MakeSystem(const std::string& name, unsigned kinds = kAll) {
  auto* go = engine::GameObject::Create(name);
  // Inactive until all the parts are on, so that the adverts component, added last, wakes with the
  // requested kinds already beside it.
  go->SetActive(false);
  System s;
  if (kinds & kBanner) s.banner = go->AddComponent<FakeBanner>();
  if (kinds & kInterstitial) s.interstitial = go->AddComponent<FakeInterstitial>();
  if (kinds & kPopup) s.popup = go->AddComponent<FakePopup>();
  if (kinds & kRewarded) s.rewarded = go->AddComponent<FakeRewarded>();
  s.adverts = go->AddComponent<A>();
  go->SetActive(true);
  return s;
}

// Counts the hooks that would silence the game around an advert.
class CountingPriorityManager : public zindle::PriorityAdsManager {
 public:
  // Counted apart from unmutes, so a test can see a mute that was not undone. The base class's own
  // hooks are not called.
  int mutes = 0;
  int unmutes = 0;
  void MuteSoundsAndMusic() override { ++mutes; }
  void UnmuteSoundsAndMusic() override { ++unmutes; }
};

class AdsTest : public ::testing::Test {
 public:
  void SetUp() override {
    // Comes before any object is created, and the player comes before the first GameObject.
    zindle::DomainReloadHandler::OnRuntimeLoad();
    ShowLog().clear();
    player = std::make_unique<engine::Player>();
    engine::GameObject::Create("root")->AddComponent<zindle::DefaultGame>();
  }
  void TearDown() override {
    // The player goes before the log is emptied, so anything a fake logs during the teardown is
    // wiped as well.
    player.reset();
    ShowLog().clear();
  }

  // A manager set up by `wire` while its object is still inactive, as a scene would have it.
  template <class M, class Wire>
  M* MakeManager(Wire wire) {
    auto* go = engine::GameObject::Create("ads");
    go->SetActive(false);
    M* m = go->AddComponent<M>();
    wire(*m);
    go->SetActive(true);
    return m;
  }

  // Records every signal of the service, in the order raised.
  void Listen(zindle::AAdsManager* m) {
    // Captured by value below, because the handlers stay connected after this function has
    // returned and its locals are gone.
    auto b = [](bool v) { return std::string(v ? "true" : "false"); };
    m->OnRewardedVideoAvailabilityChangeSignal().Connect(this, [this, b](bool v) { heard.push_back("availability " + b(v)); });
    // A missing id is written as "null"; a video v1 watched to the end gives "result v1 true".
    m->OnRewardedVideoResultSignal().Connect(this, [this, b](const std::optional<std::string>& id, bool done) {
      heard.push_back("result " + id.value_or("null") + " " + b(done));
    });
    m->OnRewardedVideoPlayingChangeSignal().Connect(this, [this, b](bool v) { heard.push_back("playing " + b(v)); });
    m->OnPopupLoadedSignal().Connect(this, [this, b](bool v) { heard.push_back("popup loaded " + b(v)); });
    m->OnPopupClosedSignal().Connect(this, [this] { heard.push_back("popup closed"); });
    m->OnInterstitialLoadedSignal().Connect(this, [this, b](bool v) { heard.push_back("interstitial loaded " + b(v)); });
    m->OnInterstitialClosedSignal().Connect(this, [this] { heard.push_back("interstitial closed"); });
    m->OnBannerVisibilityChangSignal().Connect(this, [this, b](bool v) { heard.push_back("banner " + b(v)); });
  }

  // Hands over what was heard since the last call, so each check sees only its own step. The clear
  // is needed because a moved-from vector is valid but not guaranteed to be empty.
  Strings Take() {
    Strings out = std::move(heard);
    heard.clear();
    return out;
  }
  // The same for the requests, which live in the static log and not in the fixture.
  Strings TakeShows() {
    Strings out = std::move(ShowLog());
    ShowLog().clear();
    return out;
  }
  void Frame() { player->Step(); }

  std::unique_ptr<engine::Player> player;
  Strings heard;
};

}  // namespace ads_test
