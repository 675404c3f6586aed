#pragma once
// A fixture with a fresh data directory, a stepped player on the manual clock (with the device
// clock manual too, moved by Advance() together with the frames), a game root, and the save data
// loaded on request (Load(); the do-when-loaded queue is released then).

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "core/game/a_game.h"
#include "core/reload/domain_reload_handler.h"
#include "gameplay/remote/remote_config_fetcher.h"
#include "gameplay/save/save_data.h"
#include "platform/engine/clock.h"
#include "platform/engine/game_object.h"
#include "platform/engine/main_thread_queue.h"
#include "platform/engine/player.h"
#include "tests/support/data_directory.h"
#include "tests/support/real_time_wait.h"

namespace test_support {

class LoadedSaveDataTest : public ::testing::Test {
 protected:
  // 2023-11-14 22:13:20 UTC.
  static constexpr std::int64_t kStartSeconds = 1'700'000'000;

  void SetUp() override {
    zindle::DomainReloadHandler::OnRuntimeLoad();
    engine::MainThreadQueue::Main().Clear();
    dir = UseFreshDataDirectory("zindle-loaded", "0123456789abcdef0123456789abcdef");
    ASSERT_FALSE(dir.empty());
    clock = std::make_shared<engine::ManualClock>(engine::clock_ticks::UnixEpoch +
                                                  kStartSeconds * engine::clock_ticks::PerSecond);
    engine::Clock::SetSource(clock);
    player = std::make_unique<engine::Player>();
    player->SetManualDelta(0.5f);
    engine::GameObject::Create("root")->AddComponent<zindle::DefaultGame>();
  }

  void TearDown() override {
    zindle::SaveData::ResetClassState();
    player.reset();
    engine::MainThreadQueue::Main().Clear();
    zindle::DomainReloadHandler::OnRuntimeLoad();
    engine::MainThreadQueue::Main().Clear();
    engine::Clock::SetSource(nullptr);
    LeaveDataDirectory(dir);
  }

  // Starts the save load and steps until the records are in memory.
  void Load() {
    zindle::SaveData::LoadAsync();
    zindle::RemoteConfigFetcher::OnFetchComplete(false);
    ASSERT_TRUE(StepUntilInRealTime([&] { Frame(); }, [] { return zindle::SaveData::IsLoaded(); }));
  }

  // One frame, with the device clock moved by the frame's length.
  void Frame() {
    clock->AdvanceSeconds(player->ManualDelta());
    player->Step();
  }
  // Frames for this many seconds.
  void Advance(double seconds) {
    const int frames = static_cast<int>(seconds / player->ManualDelta() + 0.5);
    for (int i = 0; i < frames; ++i) Frame();
  }

  std::filesystem::path dir;
  std::shared_ptr<engine::ManualClock> clock;
  std::unique_ptr<engine::Player> player;
};

}  // namespace test_support
