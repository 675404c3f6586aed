// Cost of stepping running float tweens for one frame. The figure that matters is ns per tween per
// frame (the "per_tween" counter); the target is under 50 ns.

#include <benchmark/benchmark.h>

#include <vector>

#include "platform/tween/tween.h"

namespace {

void BM_StepFloatTweens(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  engine::TweenManager::Reset();
  std::vector<float> values(static_cast<std::size_t>(count), 0.0f);
  for (int i = 0; i < count; ++i) {
    float* v = &values[static_cast<std::size_t>(i)];
    // Endless loops keep every tween running however long the benchmark goes on.
    engine::Tweens::To([v] { return *v; }, [v](float x) { *v = x; }, 1.0f + static_cast<float>(i), 1.0f)
        .SetLoops(-1, engine::LoopType::Yoyo);
  }
  engine::TweenManager::Update(engine::UpdateType::Normal, 0.0f);  // start them all
  for (auto _ : state) {
    engine::TweenManager::Update(engine::UpdateType::Normal, 1.0f / 60.0f);
    benchmark::DoNotOptimize(values.data());
    benchmark::ClobberMemory();
  }
  state.counters["per_tween"] = benchmark::Counter(
      static_cast<double>(count), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  engine::TweenManager::Reset();
}

BENCHMARK(BM_StepFloatTweens)->Arg(1000);

}  // namespace
