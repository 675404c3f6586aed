#pragma once
// The game's analytics manager over the analytics stand-in, in a loaded game with an engagement
// tracker and an advert service whose rewarded results the test raises, and the stand-in's lines
// read back in a short form:
//   "levelCompleted level=1 coinsGained=50 ... timeInGame"   (an event, its parameters in order;
//                                                              timeInGame without its value)
//   "property level_reached=2"                                (a user property)
// Screens and the SDK's own engagement reports are left out.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/game/a_game.h"
#include "gameplay/root/zindle_game.h"
#include "meta/daily_rewards/i_daily_rewards_manager.h"
#include "platform/engine/game_object.h"
#include "platform/sdk/analytics.h"
#include "platform/serialization/json.h"
#include "services/analytics/engagement_time_tracker.h"
#include "services/analytics/sdk_analytics_implementation.h"
#include "services/analytics/zindle_analytics_manager.h"
#include "tests/interface/buttons/fake_ads.h"
#include "tests/support/loaded_save_data.h"

namespace catalogue_test {

// A daily rewards service that only holds the reminder switch.
class FakeDailyRewards : public engine::Behaviour, public zindle::IDailyRewardsManager {
 public:
  ClaimStateSignal claimState;
  NotificationEnabledSignal notificationEnabled;
  bool enabled = false;

  zindle::BaseTimerController* DailyTimer() const override { return nullptr; }
  ClaimStateSignal& OnClaimStateChangeSignal() override { return claimState; }
  bool ClaimReward(std::vector<zindle::RewardFeedback>& callbacks, float) override {
    callbacks.clear();
    return false;
  }
  bool Claimable() const override { return false; }
  bool IsNotificationEnabled() const override { return enabled; }
  void SetIsNotificationEnabled(bool value) override {
    enabled = value;
    notificationEnabled.Emit(value);
  }
  bool HasUserDecidedAboutNotification() const override { return true; }
  void SetHasUserDecidedAboutNotification(bool) override {}
  bool TryOpenDailyRewardWindowIfReady() override { return false; }
  NotificationEnabledSignal& SignalNotificationEnabledChanged() override { return notificationEnabled; }

 protected:
  void Awake() override {
    zindle::AGame::RegisterService(zindle::ServiceType::Of<zindle::IDailyRewardsManager>(), this);
  }
};

// One stand-in line in the short form; empty for a line left out.
inline std::string ShortForm(const std::string& line) {
  const engine::json::Json json = engine::json::Parse(line);
  if (json.contains("user_property")) {
    return "property " + json["user_property"].get<std::string>() + "=" + json["value"].get<std::string>();
  }
  if (!json.contains("event")) return {};
  const std::string name = json["event"].get<std::string>();
  if (name == engine::Analytics::kEngagementEvent) return {};
  std::string out = name;
  if (json.contains("params")) {
    for (const auto& [key, value] : json["params"].items()) {
      out += " " + key;
      if (key == zindle::BaseAnalyticsManager::kTimeInGame) continue;
      out += "=" + (value.is_string() ? value.get<std::string>() : engine::json::Dump(value));
    }
  }
  return out;
}

class CatalogueTest : public test_support::LoadedSaveDataTest {
 protected:
  void SetUp() override {
    test_support::LoadedSaveDataTest::SetUp();
    engine::Analytics::ResetShared();
    ads = fakeads::FakeAds::Register();
    daily = engine::GameObject::Create("daily")->AddComponent<FakeDailyRewards>();
    engine::GameObject::Create("tracker")->AddComponent<zindle::EngagementTimeTracker>()->MoveUnderGlobalManager = false;
  }
  void TearDown() override {
    test_support::LoadedSaveDataTest::TearDown();
    engine::Analytics::ResetShared();
  }

  // The manager, started, with the save data loaded.
  zindle::ZindleAnalyticsManager* StartManager() {
    auto* go = engine::GameObject::Create("analytics");
    go->SetActive(false);
    manager = go->AddComponent<zindle::ZindleAnalyticsManager>();
    manager->MoveUnderGlobalManager = false;
    manager->Implementation = go->AddComponent<zindle::SdkAnalyticsImplementation>();
    go->SetActive(true);
    Load();
    Frame();
    Heard();
    return manager;
  }

  // The lines since the last call, in the short form.
  std::vector<std::string> Heard() {
    const std::vector<std::string>& lines = engine::Analytics::Shared().Lines();
    std::vector<std::string> heard;
    for (; seen < lines.size(); ++seen) {
      std::string line = ShortForm(lines[seen]);
      if (!line.empty()) heard.push_back(std::move(line));
    }
    return heard;
  }

  template <class E>
  void Trigger(E e) {
    zindle::ZindleGame::EventAggregator()->Trigger(e);
  }

  fakeads::FakeAds* ads = nullptr;
  FakeDailyRewards* daily = nullptr;
  zindle::ZindleAnalyticsManager* manager = nullptr;
  std::size_t seen = 0;
};

}  // namespace catalogue_test
