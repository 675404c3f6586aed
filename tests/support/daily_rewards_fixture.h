#pragma once
// The daily rewards in a loaded game: the save data loaded, the timer service (polling every
// frame), stand-in reward services that record each credit, remote values from a table, a device
// clock one hour ahead of UTC, and a week of seven coin rewards (10, 20, ... 70 "coins").
//
// MakeManager() builds the manager with its daily timer, inactive, lets the test configure it and
// wakes it; StartGame() releases the game's do-when-loaded queue and runs a frame, which is when
// the manager's deferred enable and start run. The window manager is made on request, with the
// daily window and the "Confirmation" window as test windows that write down their contexts.

#include <gtest/gtest.h>

#include <any>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "economy/timers/local_timer_manager.h"
#include "economy/timers/timer_controller.h"
#include "gameplay/root/zindle_game.h"
#include "gameplay/save/app_data_so.h"
#include "gameplay/save/daily_rewards_so.h"
#include "gameplay/save/save_data.h"
#include "meta/daily_rewards/event_daily_reward_claimed.h"
#include "meta/daily_rewards/zindle_daily_rewards_manager.h"
#include "meta/rewards/currency_reward_instance.h"
#include "meta/rewards/reward_json_types.h"
#include "meta/rewards/reward_services.h"
#include "meta/rewards/zindle_currency_reward_definition.h"
#include "platform/engine/clock.h"
#include "platform/engine/game_object.h"
#include "platform/engine/resources.h"
#include "platform/serialization/serializer.h"
#include "tests/support/loaded_save_data.h"
#include "tests/support/manager_builders.h"
#include "tests/support/reward_test_support.h"
#include "tests/support/table_remote.h"
#include "tests/support/window_test_support.h"
#include "view/windows/confirmation_window_setup.h"

namespace daily_test {

namespace ct = engine::clock_ticks;

inline constexpr const char* kTimerID = "daily_reward";
inline constexpr const char* kWindowID = "DailyRewards";
inline constexpr std::int64_t kLocalOffset = ct::PerHour;

class DailyRewardsTest : public test_support::LoadedSaveDataTest {
 protected:
  void SetUp() override {
    LoadedSaveDataTest::SetUp();
    clock->SetLocalOffsetTicks(kLocalOffset);
    zindle::RemoteConfigFetcher::SetService(&remote);
    zindle::RegisterRewardJsonTypes();
    services = std::make_shared<reward_test::FakeRewardServices>();
    zindle::RewardServices::Install(services);
  }

  void TearDown() override {
    if (zindle::EventAggregator* bus = zindle::ZindleGame::LiveEventAggregator()) {
      bus->Unregister(zindle::EventHandler<zindle::EventDailyRewardClaimed>(
          this, engine::SlotId{1}, [](zindle::EventDailyRewardClaimed&) {}));
    }
    zindle::RewardServices::ResetClassState();
    LoadedSaveDataTest::TearDown();
    zindle::RemoteConfigFetcher::SetService(nullptr);
    zindle::RemoteConfigFetcher::Reset();
    engine::json::TypeRegistry::Reset();
  }

  // The timer service and the manager, woken but not yet started; the save data are loaded first.
  zindle::ZindleDailyRewardsManager* MakeManager(
      const std::function<void(zindle::ZindleDailyRewardsManager&)>& configure = {}) {
    if (!zindle::SaveData::IsLoaded()) Load();
    if (timers == nullptr) {
      auto* go = engine::GameObject::Create("timers");
      go->SetActive(false);
      timers = go->AddComponent<zindle::LocalTimerManager>();
      timers->RegInGlobalManager = true;
      timers->MoveUnderGlobalManager = false;
      timers->UpdateInterval = 1;
      go->SetActive(true);
    }
    engine::GameObject* go = engine::GameObject::Create("DailyRewards");
    go->SetActive(false);
    timer = go->AddComponent<zindle::BaseTimerController>();
    timer->SetTimerID(kTimerID);
    manager = go->AddComponent<zindle::ZindleDailyRewardsManager>();
    manager->RegInGlobalManager = true;
    manager->MoveUnderGlobalManager = false;
    manager->DailyTimerController = timer;
    for (int day = 1; day <= 7; ++day) {
      manager->DailyRewards.push_back(
          std::make_shared<zindle::ZindleCurrencyRewardDefinition>("coins", 10.0 * day));
    }
    if (window) manager->DailyRewardsWindowDefinition = window;
    manager->DailyNotificationConfirmationSetup = reminder;
    if (configure) configure(*manager);
    go->SetActive(true);
    return manager;
  }

  // Releases the do-when-loaded queue (the manager's enable, then its start in the first frame).
  void StartGame() {
    zindle::ZindleGame::ExecuteCallbacksOnLoad();
    ListenToClaims();
    Frame();
  }

  // The manager made and started.
  zindle::ZindleDailyRewardsManager* StartManager(
      const std::function<void(zindle::ZindleDailyRewardsManager&)>& configure = {}) {
    MakeManager(configure);
    StartGame();
    return manager;
  }

  void ListenToClaims() {
    zindle::EventAggregator* bus = zindle::ZindleGame::LiveEventAggregator();
    ASSERT_NE(bus, nullptr);
    bus->Register(zindle::EventHandler<zindle::EventDailyRewardClaimed>(
        this, engine::SlotId{1}, [this](zindle::EventDailyRewardClaimed& e) {
          auto* coins = dynamic_cast<zindle::CurrencyRewardInstance*>(e.Reward);
          claims.push_back({e.Index, e.LifetimeIndex, coins != nullptr ? coins->Amount : -1.0});
        }));
  }

  // The window manager with the daily window and "Confirmation"; made before the manager so the
  // manager knows its window. It starts in the next frame.
  void MakeWindows() {
    windows = test_support::MakeWindowManager("Windows", [this](zindle::WindowManager& m) {
      m.MoveUnderGlobalManager = false;
      m.WindowDefinitions.emplace_back(DefineWindow(kWindowID));
      m.WindowDefinitions.emplace_back(DefineWindow(zindle::ADailyRewardsManager::kConfirmationWindow));
    });
    window = windows->WindowDefinitions.front().Get();
    auto setup = std::make_unique<zindle::ConfirmationWindowSetup>();
    setup->MainTextTerm.Term = "DailyReminderQuestion";
    reminder = engine::Resources::RegisterAsset("Setups/DailyReminder", std::move(setup));
  }

  // Runs one frame with the device clock moved to the given local time of the start day (plus
  // `days`); the frame's own half second comes on top.
  void FrameAtLocal(int days, int hour, int minute, int second = 0) {
    clock->SetUtcTicks(LocalTicks(days, hour, minute, second) - kLocalOffset);
    player->Step();
  }
  static std::int64_t LocalTicks(int days, int hour, int minute, int second = 0) {
    const std::int64_t startLocal =
        test_support::LoadedSaveDataTest::kStartSeconds * ct::PerSecond + ct::UnixEpoch + kLocalOffset;
    const std::int64_t midnight = (startLocal / ct::PerDay + days) * ct::PerDay;
    return midnight + ((hour * 60 + minute) * 60 + second) * ct::PerSecond;
  }
  // Moves the device clock on and runs one frame.
  void Skip(double seconds) {
    clock->AdvanceSeconds(seconds);
    player->Step();
  }

  bool Claim(float multiplier = 1.0f) {
    std::vector<zindle::RewardFeedback> callbacks;
    return manager->ClaimReward(callbacks, multiplier);
  }

  zindle::DailyRewardsSO& Saved() { return zindle::SaveData::AppData()->DailyRewardsSO(); }
  double Credited() const { return services->Credited("coins"); }

  // The windows of that id open now.
  int OpenWindows(const std::string& id) const {
    int count = 0;
    for (const zindle::WindowDetailPtr& d : windows->OpenedWindows) {
      if (d->WindowDefinition && d->WindowDefinition->ID == id) ++count;
    }
    return count;
  }

  struct Claimed {
    int index;
    int lifetimeIndex;
    double coins;
    bool operator==(const Claimed&) const = default;
  };

  test_support::TableRemote remote;
  std::shared_ptr<reward_test::FakeRewardServices> services;
  zindle::LocalTimerManager* timers = nullptr;
  zindle::BaseTimerController* timer = nullptr;
  zindle::ZindleDailyRewardsManager* manager = nullptr;
  zindle::WindowManager* windows = nullptr;
  zindle::WindowDefinition* window = nullptr;
  zindle::ConfirmationWindowSetup* reminder = nullptr;
  std::vector<Claimed> claims;
  // The contexts the test windows were prepared with, as "<id>" entries.
  std::vector<std::pair<std::string, std::any>> prepared;

 private:
  zindle::WindowDefinition* DefineWindow(const std::string& id) {
    auto made = std::make_unique<zindle::WindowDefinition>();
    made->ID = id;
    made->SetName(id);
    made->ResourcePath = "windows/" + id;
    zindle::WindowDefinition* definition =
        engine::Resources::RegisterAsset("definitions/" + id, std::move(made));
    engine::Resources::RegisterTemplate(definition->ResourcePath, [this, id](engine::GameObject& root) {
      root.SetName(id);
      engine::RectTransform::Ensure(&root);
      root.AddComponent<engine::CanvasGroup>();
      root.AddComponent<engine::GraphicRaycaster>();
      auto* test = root.AddComponent<windowtest::TestWindow>();
      test->tag = id;
      test->onPrepare = [this, id](windowtest::TestWindow&, const std::any& context) {
        prepared.emplace_back(id, context);
      };
    });
    return definition;
  }
};

}  // namespace daily_test
