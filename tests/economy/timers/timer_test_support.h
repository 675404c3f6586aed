/*
 * Supplies the fixture shared by the timer tests: it resets the engine's global state around each
 * test, builds timer services on request and gives access to the saved file. Time reaches the code
 * by two separate routes, the manual clock for expiry and stepped frames for polling, so a test
 * that waits for a polled expiry has to advance both.
 */
#pragma once
// A fresh process per test: an empty data directory, the game's storage settings, a player whose
// frames are stepped by hand and a manual device clock, plus a recorder of refresh events.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/game/a_game.h"
#include "core/reload/domain_reload_handler.h"
#include "core/saving/storage_settings.h"
#include "economy/timers/local_timer_manager.h"
#include "platform/engine/clock.h"
#include "platform/engine/device_time.h"
#include "platform/engine/game_object.h"
#include "platform/engine/main_thread_queue.h"
#include "platform/engine/player.h"
#include "platform/engine/system_info.h"
#include "tests/core/saving/saving_test_support.h"
#include "tests/support/data_directory.h"

namespace timer_test {

namespace ct = engine::clock_ticks;

// 2026-12-27 10:30:00 local (UTC offset +1 h).
inline constexpr std::int64_t kStartUtc = 639'339'606'000'000'000;

class TimerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Global state that outlives a test is cleared first; the clock and the data directory are
    // then in place before the player and the game are created.
    zindle::DomainReloadHandler::OnRuntimeLoad();
    engine::MainThreadQueue::Main().Clear();
    engine::Clock::Reset();
    engine::DeviceTime::Reset();
    clock = std::make_shared<engine::ManualClock>(kStartUtc, ct::PerHour);
    engine::Clock::SetSource(clock);
    dir_ = saving_test::UseFreshDataDirectory("zindle-timers");
    // A fatal failure here skips the test body but not TearDown, which copes with a player that
    // was never made.
    ASSERT_FALSE(dir_.empty());
    player_ = std::make_unique<engine::Player>();
    player_->SetManualDelta(0.25f);
    engine::GameObject::Create("root")->AddComponent<zindle::DefaultGame>();
  }

  void TearDown() override {
    // The player goes first, while the clock and the data directory are still in place; the
    // directory is left last.
    player_.reset();
    engine::MainThreadQueue::Main().Clear();
    zindle::DomainReloadHandler::OnRuntimeLoad();
    engine::Clock::Reset();
    engine::DeviceTime::Reset();
    test_support::LeaveDataDirectory(dir_);
  }

  template <class M = zindle::LocalTimerManager>
  M* MakeService(int interval = 10) {
    auto* go = engine::GameObject::Create("timers");
    // Inactive until the settings are made, so the service comes up with the requested interval.
    // The recorder connects after activation and does not see events raised during it.
    go->SetActive(false);
    auto* m = go->AddComponent<M>();
    m->RegInGlobalManager = true;
    m->UpdateInterval = interval;
    go->SetActive(true);
    m->OnRefreshSignal().Connect(this, 77, [this](zindle::TimerRefreshEvent e, zindle::ITimerInfo* info) {
      // The names follow the numeric order of TimerRefreshEvent. An event without a record gives
      // the bare name, as in "Global".
      static const char* kNames[] = {"Global", "Added", "Updated", "Expired", "Disposed"};
      events.push_back(std::string(kNames[static_cast<int>(e)]) + (info ? " " + info->ID() : ""));
    });
    return m;
  }

  std::filesystem::path TimerFile() const { return dir_ / "casy.dat"; }
  bool Written() const { return std::filesystem::exists(TimerFile()); }
  void Forget() { std::filesystem::remove(TimerFile()); }
  std::string DecryptedFile() const {
    // Decrypts with the test helper instead of the storage classes, so the file is checked
    // independently of the code that wrote it.
    const auto raw = saving_test::ReadRawSettings();
    return saving_test::DecryptIndependently(saving_test::ReadFile(TimerFile()), saving_test::kDeviceId,
                                             raw.keyWords.at("casy").get<std::string>(), raw.saltHex);
  }
  std::int64_t LocalNow() const { return engine::Clock::LocalNowTicks(); }

  std::shared_ptr<engine::ManualClock> clock;
  std::vector<std::string> events;
  std::filesystem::path dir_;
  std::unique_ptr<engine::Player> player_;
};

}  // namespace timer_test
