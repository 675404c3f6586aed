// One game frame of the booted game while the built-in player plays a level with obstacles: the
// frame's scripts, tweens, the visual framework's update loop (the level's coins and gift boxes
// animating), the event system and the physics step under the fixed clock. The goal is under
// 0.1 ms a frame.

#include <benchmark/benchmark.h>

#include <string>

#include "bench_support.h"
#include "content/play/built_in_player.h"
#include "content/play/game_session.h"
#include "gameplay/level_manager/level_manager.h"

namespace {

void BM_GameFrameWhilePlaying(benchmark::State& state) {
  const zindle::bench::BenchDirectory data("game-frame");
  {
    zindle::content::GameSession game(data.Path());
    if (!game.ReachedMain()) {
      state.SkipWithError("the game did not reach its first screen");
      return;
    }
    // The last authored level: walls, a stack, a figure, a box and a bounce marker over five stages.
    zindle::LevelManager* levels = zindle::LevelManager::Instance();
    levels->GoToLevel(levels->LevelCount() - 1);
    game.RunUntil([&] { return !levels->IsLevelTransitionInProgress(); }, 600);
    zindle::content::BuiltInPlayer bot(1, [](const std::string&) {});
    for (auto _ : state) {
      bot.Frame();
      game.Player().Step();
    }
    state.counters["shots"] = bot.Totals().shots;
    state.counters["goals"] = bot.Totals().goals;
  }
}
BENCHMARK(BM_GameFrameWhilePlaying)->Unit(benchmark::kMicrosecond)->Iterations(6000);

}  // namespace
