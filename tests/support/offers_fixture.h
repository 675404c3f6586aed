#pragma once
// The special offers as the tests build them: loaded save data on the manual clock, the timer
// service with the offer and cooldown timers, the game's offers manager with a configuration of
// the test's choosing, stand-in reward services that record the credits, and remote values from a
// table. The manager opens no windows unless a test gives it window definitions.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "economy/timers/local_timer_manager.h"
#include "economy/timers/timer_controller.h"
#include "meta/rewards/reward_services.h"
#include "meta/rewards/zindle_currency_reward_definition.h"
#include "meta/offers/offer_definition.h"
#include "meta/offers/offer_json_types.h"
#include "meta/offers/zindle_offers_manager.h"
#include "platform/engine/game_object.h"
#include "tests/support/loaded_save_data.h"
#include "tests/support/reward_test_support.h"
#include "tests/support/table_remote.h"

namespace offers_test {

inline constexpr const char* kOfferTimerID = "spOffer";
inline constexpr const char* kCooldownTimerID = "spOfferCooldown";

// A definition selling `coins` coins.
inline std::shared_ptr<zindle::SpecialOfferDefinition> Offer(const std::string& id, double coins = 1000.0) {
  auto definition = std::make_shared<zindle::SpecialOfferDefinition>();
  definition->ID = id;
  definition->RewardDefinition = std::make_shared<zindle::ZindleCurrencyRewardDefinition>("coins", coins);
  return definition;
}

inline std::shared_ptr<zindle::SpecialOffersConfig> Config(
    std::vector<std::shared_ptr<zindle::ISpecialOfferDefinition>> offers) {
  auto config = std::make_shared<zindle::SpecialOffersConfig>();
  config->SharedParameters = std::make_shared<zindle::SpecialOffersConfig::SharedParams>();
  config->SpecialOffersGenerators = std::move(offers);
  return config;
}

class SpecialOffersTest : public test_support::LoadedSaveDataTest {
 protected:
  void SetUp() override {
    LoadedSaveDataTest::SetUp();
    zindle::RemoteConfigFetcher::SetService(&remote);
    zindle::RegisterSpecialOfferJsonTypes();
    rewards = std::make_shared<reward_test::FakeRewardServices>();
    zindle::RewardServices::Install(rewards);
  }

  void TearDown() override {
    zindle::RewardServices::ResetClassState();
    zindle::RemoteConfigFetcher::SetService(nullptr);
    LoadedSaveDataTest::TearDown();
  }

  // The timer service, both timers and the manager (set up by `configure` before it wakes), the
  // save data loaded and the campaign at `levelIndex`.
  template <class Configure>
  void Build(Configure configure, int levelIndex = 6) {
    auto* timers = engine::GameObject::Create("timers");
    timers->SetActive(false);
    timerService = timers->AddComponent<zindle::LocalTimerManager>();
    timerService->RegInGlobalManager = true;
    timerService->UpdateInterval = 1;
    timers->SetActive(true);
    offerTimer = MakeTimer(kOfferTimerID);
    cooldownTimer = MakeTimer(kCooldownTimerID);

    auto* go = engine::GameObject::Create("offers");
    go->SetActive(false);
    manager = go->AddComponent<zindle::ZindleSpecialOffersManager>();
    manager->RegInGlobalManager = true;
    manager->MoveUnderGlobalManager = false;
    manager->OfferTimer = offerTimer;
    manager->CooldownTimer = cooldownTimer;
    configure(*manager);
    go->SetActive(true);
    Load();
    zindle::SaveData::CampaignData()->SetCurrentCampaignLevelIndex(levelIndex);
    Frames(2);
  }
  void Build(int levelIndex = 6) {
    Build([](zindle::ZindleSpecialOffersManager& m) { m.Config = Config({Offer("offer_a"), Offer("offer_b")}); },
          levelIndex);
  }

  zindle::BaseTimerController* MakeTimer(const char* id) {
    auto* go = engine::GameObject::Create(id);
    go->SetActive(false);
    auto* timer = go->AddComponent<zindle::BaseTimerController>();
    timer->SetTimerID(id);
    go->SetActive(true);
    return timer;
  }

  void Frames(int count) {
    for (int i = 0; i < count; ++i) Frame();
  }
  // Moves the device clock without playing the frames between, then lets the timers catch up.
  void Jump(double seconds) {
    clock->AdvanceSeconds(seconds);
    Frames(2);
  }

  zindle::SpecialOffersSO& History() { return *zindle::SaveData::AppData()->SpecialOffersSO(); }
  zindle::DateTime LocalNow() const {
    return zindle::DateTime(engine::Clock::LocalNowTicks(), zindle::DateTimeKind::Local);
  }

  test_support::TableRemote remote;
  std::shared_ptr<reward_test::FakeRewardServices> rewards;
  zindle::LocalTimerManager* timerService = nullptr;
  zindle::BaseTimerController* offerTimer = nullptr;
  zindle::BaseTimerController* cooldownTimer = nullptr;
  zindle::ZindleSpecialOffersManager* manager = nullptr;
  // Saved by a granted offer that removes adverts (no ad remover here to apply it).
  static bool AdsRemoved() { return zindle::SaveData::AppData()->HasRemoveAds(); }
};

}  // namespace offers_test
