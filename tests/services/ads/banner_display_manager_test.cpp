/*
 * Checks when the game shows its banner, from the rules on windows, screens and level down to the
 * calls that reach the network. BannerTest puts window, screen and ad managers over one fake
 * network; its tests open windows or change screens, then ask the service whether the banner is
 * visible. The front window decides if one is open, otherwise the screen does, and neither counts
 * until the required level has been reached. MediatedBannerRulesTest leaves windows and screens
 * out and calls the allow and disallow methods itself, to watch loading and visibility at the SDK.
 */
#include "services/ads/banner_display_manager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/variables/variables.h"
#include "gameplay/ads/i_banner_permission.h"
#include "gameplay/events/event_level_changed.h"
#include "gameplay/level_manager/level_manager.h"
#include "gameplay/remote/remote_config_fetcher.h"
#include "gameplay/root/zindle_game.h"
#include "platform/engine/log.h"
#include "platform/engine/scene.h"
#include "services/ads/ad_remover.h"
#include "services/ads/single_ads_manager.h"
#include "services/ads/mediated/mediated_banner_ads.h"
#include "tests/services/ads/ad_rules_test_support.h"
#include "tests/services/ads/ads_test_support.h"
#include "tests/support/manager_builders.h"
#include "tests/support/table_remote.h"
#include "tests/support/window_test_support.h"
#include "view/screens/base_screen_controller.h"
#include "view/screens/screen_manager.h"

namespace {

using zindle::BannerDisplayManager;

class BannerWindow : public zindle::BaseWindowController, public zindle::IBannerPermission {
 public:
  // False unless set, so a window created without an answer forbids the banner.
  bool allows = false;
  bool AllowsBanner() const override { return allows; }
};

class BannerScreen : public zindle::BaseScreenController, public zindle::IBannerPermission {
 public:
  bool allows = false;
  bool AllowsBanner() const override { return allows; }
};

class BannerTest : public windowtest::WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    // The fetcher is given the address of a member of this fixture, so TearDown has to take it
    // back before the fixture is destroyed.
    zindle::RemoteConfigFetcher::SetService(&remote);
    zindle::RemoteConfigFetcher::OnFetchComplete(false);
    for (const auto& [id, allows] : {std::pair{"Allow", true}, std::pair{"Forbid", false}, std::pair{"Allow2", true}}) {
      // Copied into the factory below, which runs when a window is opened, after this loop and its
      // list are gone.
      const bool a = allows;
      Define({.id = id, .makeController = [a](engine::GameObject& root) {
                auto* w = root.AddComponent<BannerWindow>();
                w->allows = a;
                return w;
              }});
      // A window whose controller does not say forbids it.
    }
    Define({.id = "Plain"});
    for (const auto& [name, allows] : {std::pair{"Main", true}, std::pair{"Shop", false}}) {
      const std::string screen = name;
      const bool a = allows;
      engine::SceneManager::RegisterScene(screen, [screen, a](engine::Scene&) {
        engine::GameObject::Create(screen)->AddComponent<BannerScreen>()->allows = a;
      });
    }
    levelIndex = engine::Resources::RegisterAsset("Variables/CurrentLevelIndex", std::make_unique<zindle::IntVariable>());
    engine::GameObject* lm = engine::GameObject::Create("LevelManager");
    // Inactive while the level variable is wired, so that LevelManager does not wake without it.
    lm->SetActive(false);
    lm->AddComponent<zindle::LevelManager>()->_currentLevelIndex = levelIndex;
    lm->SetActive(true);
    // Exactly the default requirement of 2, so the banner is unlocked unless a test changes the
    // level or the requirement.
    levelIndex->SetValue(2);
  }
  void TearDown() override {
    WindowTest::TearDown();
    // Done after the base teardown, so nothing taken down there finds the service already gone.
    zindle::RemoteConfigFetcher::SetService(nullptr);
  }

  // Everything in place and started.
  void Build() {
    // Kept out of SetUp so that a test can first set the level or the remote value that the banner
    // manager is to start with.
    StartManager();
    screens = test_support::MakeScreenManager([this](zindle::ScreenManager& m) {
      m.MoveUnderGlobalManager = false;
      m.WindowManager = manager;
      m.UseTransitionManager = false;
    });
    net = ads_test::MakeSystem("net", ads_test::kBanner);
    auto* go = engine::GameObject::Create("Ads");
    go->SetActive(false);
    ads = go->AddComponent<zindle::SingleAdsManager>();
    ads->MoveUnderGlobalManager = false;
    ads->Adverts = net.adverts;
    go->SetActive(true);
    // Created last, when the windows, the screens and the ad service are all in place; the frame
    // that follows lets it start.
    banner = engine::GameObject::Create("Banner")->AddComponent<BannerDisplayManager>();
    Frames(1);
  }

  void Change(const std::string& screen) {
    // A failed assert here leaves only this helper, and the calling test goes on. The 120 bounds
    // the wait for a change that does not finish.
    ASSERT_TRUE(screens->ChangeScreen(screen));
    ASSERT_TRUE(player->RunUntil([&] { return !screens->IsChangingScreen(); }, 120));
  }
  zindle::WindowDetailPtr Open(const std::string& id) {
    zindle::WindowDetailPtr d = manager->OpenWindowOnRoot(id);
    // Gives the opening time to run; a test that cares about the first moment calls the manager
    // directly.
    Frames(3);
    return d;
  }
  void Close(const zindle::WindowDetailPtr& d) {
    manager->CloseWindow(d);
    Frames(3);
  }
  // Whether the service shows the banner now.
  bool Shown() const { return ads->IsBannerVisible(); }

  test_support::TableRemote remote;
  zindle::IntVariable* levelIndex = nullptr;
  zindle::ScreenManager* screens = nullptr;
  ads_test::System net;
  zindle::SingleAdsManager* ads = nullptr;
  BannerDisplayManager* banner = nullptr;
};

TEST_F(BannerTest, AnAllowingWindowOverAForbiddingScreenShowsTheBannerWhileOpenAndBack) {
  Build();
  Change("Shop");
  EXPECT_FALSE(Shown());
  auto allow = Open("Allow");
  EXPECT_TRUE(Shown());
  // The last entry is enough, as only the latest request matters. The 3 and 2 are the enum values
  // of position and size.
  EXPECT_EQ(ads_test::ShowLog().back(), "net.banner 3/2") << "bottom, normal size";
  Close(allow);
  EXPECT_FALSE(Shown());
  // The one hide belongs to the close: entering Shop with no banner up sent none to the network.
  EXPECT_EQ(net.banner->hides, 1);
}

TEST_F(BannerTest, AForbiddingWindowOverAnAllowingScreenHidesItAtOpeningAndBringsItBackOnceClosed) {
  Build();
  Change("Main");
  EXPECT_TRUE(Shown());
  // Not through Open, whose three frames would blur whether the banner went at once or only after
  // the window had settled.
  auto forbid = manager->OpenWindowOnRoot("Forbid");
  EXPECT_FALSE(Shown()) << "hidden as it starts opening";
  Frames(3);
  Close(forbid);
  EXPECT_TRUE(Shown());
  auto plain = Open("Plain");
  EXPECT_FALSE(Shown()) << "a window that does not say forbids it";
  Close(plain);
  EXPECT_TRUE(Shown());
}

TEST_F(BannerTest, WindowsClosedOutOfOrderNeverLeaveTheBannerOverAWindowThatForbidsIt) {
  Build();
  // The screen forbids in this half and allows in the next, so the same kind of out-of-order close
  // is checked against both answers. Closing a lower window must not bring back whatever held
  // before it opened.
  Change("Shop");
  auto allow = Open("Allow");
  ASSERT_TRUE(Shown());
  auto forbid = Open("Forbid");
  EXPECT_FALSE(Shown());
  Close(allow);  // the lower one first
  EXPECT_FALSE(Shown()) << "the forbidding window is still in front";
  Close(forbid);
  EXPECT_FALSE(Shown()) << "and the screen forbids it too";

  Change("Main");
  ASSERT_TRUE(Shown());
  auto forbid2 = Open("Forbid");
  auto allow2 = Open("Allow2");
  EXPECT_TRUE(Shown());
  // Allow2 is still in front, so taking away the forbidding window under it changes nothing. Once
  // Allow2 goes as well, Main's own permission keeps the banner up.
  Close(forbid2);
  EXPECT_TRUE(Shown());
  Close(allow2);
  EXPECT_TRUE(Shown());
}

TEST_F(BannerTest, NothingShowsBelowTheLevelOrWhileSuspendedAndTheLevelChangeUnlocksIt) {
  // Set before Build, so the manager starts at level 1, under the requirement of 2, and Main's
  // permission is not enough.
  levelIndex->SetValue(1);
  Build();
  Change("Main");
  EXPECT_FALSE(Shown());
  // Raised before the event is sent, so that whatever the event prompts reads 2 and not 1.
  levelIndex->SetValue(2);
  zindle::ZindleGame::EventAggregator()->Trigger(zindle::EventLevelChanged(2, nullptr));
  EXPECT_TRUE(Shown());
  banner->SuspendBanner();
  EXPECT_FALSE(Shown());
  banner->ResumeBanner();
  EXPECT_TRUE(Shown());
  // Level 0 would fail the requirement of 2, yet the hide and show below bring the banner back,
  // because the unlock is kept.
  levelIndex->SetValue(0);
  banner->TryHideBanner();
  banner->TryShowBanner();
  EXPECT_TRUE(Shown()) << "once unlocked, never tested again";
}

TEST_F(BannerTest, TheRemoteMinimumLevelIsTakenWhenItReadsAsAWholeNumber) {
  // Has to be in the table before Build creates the manager. The level of 2 is then below 5, so
  // Main's permission does not bring up the banner.
  remote.values[BannerDisplayManager::kRemoteKey] = "5";
  Build();
  EXPECT_EQ(banner->LevelRequirement.RequiredLevel, 5);
  Change("Main");
  EXPECT_FALSE(Shown());
}

TEST_F(BannerTest, ARemoteMinimumThatIsNotANumberKeepsLevelTwo) {
  // Opened before Build, so that the warning about the value is caught.
  engine::ScopedLogCapture logs;
  remote.values[BannerDisplayManager::kRemoteKey] = "abc";
  Build();
  EXPECT_EQ(banner->LevelRequirement.RequiredLevel, 2);
  EXPECT_EQ(logs.Count(engine::LogType::Warning, "[BannerDisplayManager]"), 1);
}

TEST_F(BannerTest, WithAdsRemovedTheBannerStaysHiddenAndTheRemovalHidesAShownOne) {
  Build();
  auto* remover = engine::GameObject::Create("AdRemover")->AddComponent<zindle::AdRemover>();
  remover->AdsManager = ads;
  Change("Main");
  ASSERT_TRUE(Shown());
  int fired = 0;
  zindle::AdRemover::SignalOnAdsRemoved().Connect(this, [&] { ++fired; });
  zindle::AdRemover::RemoveAds();
  EXPECT_EQ(fired, 1);
  EXPECT_FALSE(Shown());
  // Coming back to Main would normally bring the banner up again; the removal has to outweigh the
  // screen's permission.
  Change("Shop");
  Change("Main");
  EXPECT_FALSE(Shown());
}

// ---- through the mediation SDK stand-in ----

class MediatedBannerRulesTest : public ad_rules_test::MediatedAdRulesTest {
 protected:
  void SetUp() override {
    MediatedAdRulesTest::SetUp();
    // Loaded first, so the preload's seconds count from here, whatever frames the load took.
    Load();
    // Needed only as the out parameter; the tests look at the SDK instead.
    zindle::MediatedBannerAds* mediated = nullptr;
    ServeMediated(&mediated);
    banner = engine::GameObject::Create("Banner")->AddComponent<BannerDisplayManager>();
    // Meets the default requirement, so the level does not stop the allow calls in the tests.
    SetLevel(2);
  }
  BannerDisplayManager* banner = nullptr;
};

TEST_F(MediatedBannerRulesTest, AShowBeforeThePreloadLoadsTheBannerAndItAppearsOnceLoaded) {
  banner->AllowBannerInCurrentView();
  // Tells what the rules want, not what is on screen: it is already true while the load has only
  // been requested.
  EXPECT_TRUE(banner->IsVisible());
  EXPECT_EQ(Sdk().RequestCount(Call::LoadBanner), 1);
  EXPECT_EQ(Sdk().BannerSize(), engine::SdkBannerSize::Smart);
  EXPECT_EQ(Sdk().BannerPosition(), engine::SdkBannerPosition::Bottom);
  Advance(2.0);
  EXPECT_TRUE(Sdk().IsBannerVisible()) << "meant to be shown, so not hidden when the load lands";
  banner->DisallowBannerInCurrentView();
  EXPECT_FALSE(Sdk().IsBannerVisible());
  Advance(6.0);  // the preload finds it loaded for the same place and size, and keeps it hidden
  EXPECT_EQ(Sdk().RequestCount(Call::LoadBanner), 1);
  EXPECT_FALSE(Sdk().IsBannerVisible());
  banner->AllowBannerInCurrentView();
  EXPECT_TRUE(Sdk().IsBannerVisible());
}

TEST_F(MediatedBannerRulesTest, APreloadedBannerStaysHiddenUntilTheRulesShowIt) {
  Advance(7.0);
  EXPECT_TRUE(Sdk().IsBannerLoaded());
  EXPECT_FALSE(Sdk().IsBannerVisible());
  banner->AllowBannerInCurrentView();
  EXPECT_TRUE(Sdk().IsBannerVisible());
  // One display and one load in all: the preload loaded without displaying, and the allow
  // displayed without loading again.
  EXPECT_EQ(Sdk().RequestCount(Call::DisplayBanner), 1);
  EXPECT_EQ(Sdk().RequestCount(Call::LoadBanner), 1);
}

}  // namespace
