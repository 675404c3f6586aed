// The timer service with 1,000 named timers: a polling pass with nothing due (target: under one
// microsecond) and the start of one timer, which writes the timer file.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "bench_support.h"
#include "core/game/a_game.h"
#include "core/reload/domain_reload_handler.h"
#include "core/saving/storage_settings.h"
#include "economy/timers/local_timer_manager.h"
#include "platform/engine/clock.h"
#include "platform/engine/game_object.h"
#include "platform/engine/player.h"
#include "platform/engine/system_info.h"

namespace {

// Builds a running game with the given number of timers, all inside a bench directory. The
// directory is declared before the player, so it is created first and destroyed last.
class TimerWorld {
 public:
  explicit TimerWorld(int timers) : dir_("timers") {
    zindle::DomainReloadHandler::OnRuntimeLoad();
    engine::Clock::Reset();
    ::setenv(engine::SystemInfo::kDeviceIdVariable, "5d41402abc4b2a76b9719d911017c592", 1);
    engine::SystemInfo::Reset();
    zindle::StorageSettings::SetPath(std::string(ZINDLE_CONTENT_DIR) + "/settings/storage.json");
    player_ = std::make_unique<engine::Player>();
    engine::GameObject::Create("root")->AddComponent<zindle::DefaultGame>();
    auto* go = engine::GameObject::Create("timers");
    // The object stays inactive until UpdateInterval is set, so the manager is switched on with -1
    // already in place.
    go->SetActive(false);
    service = go->AddComponent<zindle::LocalTimerManager>();
    service->UpdateInterval = -1;  // the benchmark runs the passes itself
    go->SetActive(true);
    // The durations run from 3600 s for timer_0 to 4599 s for timer_999 when there are 1,000, so
    // no timer falls due early in a run.
    for (int i = 0; i < timers; ++i) service->CreateTimer("timer_" + std::to_string(i), 3600.0f + static_cast<float>(i), std::nullopt);
  }
  // The player is destroyed by hand so that it is gone before the static state is reset; left to
  // member destruction, it would go after that reset.
  ~TimerWorld() {
    player_.reset();
    zindle::DomainReloadHandler::OnRuntimeLoad();
  }
  zindle::LocalTimerManager* service = nullptr;

 private:
  zindle::bench::BenchDirectory dir_;
  std::unique_ptr<engine::Player> player_;
};

void BM_TimerPassNothingDue(benchmark::State& state) {
  TimerWorld world(static_cast<int>(state.range(0)));
  for (auto _ : state) world.service->RefreshAll();
  state.SetLabel("target < 1 us per pass");
}
BENCHMARK(BM_TimerPassNothingDue)->Arg(1000);

void BM_TimerStartOneSavesTheFile(benchmark::State& state) {
  TimerWorld world(static_cast<int>(state.range(0)));
  int i = 0;
  // The modulus matches Arg(1000): iteration 1000 wraps to timer_0, so existing names are reused
  // and the count stays level. A smaller Arg would let the loop add new timers.
  for (auto _ : state) world.service->CreateTimer("timer_" + std::to_string(i++ % 1000), 7200.0f, std::nullopt);
}
BENCHMARK(BM_TimerStartOneSavesTheFile)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
