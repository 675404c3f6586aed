// The event bus against the plainest alternative: a vector of std::function called in a loop.
// Both run the same handler (one member call per subscriber) for 1, 10 and 100 subscribers; the
// program prints the ratio of an "EventBus" row and the "StdFunctionVector" row with the same
// argument at its end (goal: within 2x). With one
// subscriber the bus's fixed work (type lookup, priority lists, walk guards) dominates.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "bench_support.h"
#include "core/event_bus/event_aggregator.h"

namespace {

struct BenchEvent : zindle::IEvent {
  int value = 1;
};

struct Sink {
  std::int64_t total = 0;
  // Kept out of line so that both sides pay for the same call.
  [[gnu::noinline]] void OnEvent(BenchEvent& e) { total += e.value; }
};

// Handlers as game code writes them: an object and a member pointer known at run time.
void EventBusTrigger(benchmark::State& state) {
  const auto n = static_cast<std::size_t>(state.range(0));
  zindle::EventAggregator bus;
  std::vector<Sink> sinks(n);
  for (auto& s : sinks) bus.Register<BenchEvent>({&s, &Sink::OnEvent});
  BenchEvent e;
  for (auto _ : state) {
    bus.Trigger(e);
    benchmark::ClobberMemory();
  }
  benchmark::DoNotOptimize(sinks.data());
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(0));
}

// Handlers bound to a member known at compile time, as the lambda in a std::function is.
void EventBusTriggerBound(benchmark::State& state) {
  const auto n = static_cast<std::size_t>(state.range(0));
  zindle::EventAggregator bus;
  std::vector<Sink> sinks(n);
  for (auto& s : sinks) bus.Register(zindle::EventHandler<BenchEvent>::Bind<&Sink::OnEvent>(&s));
  BenchEvent e;
  for (auto _ : state) {
    bus.Trigger(e);
    benchmark::ClobberMemory();
  }
  benchmark::DoNotOptimize(sinks.data());
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(0));
}

void StdFunctionVector(benchmark::State& state) {
  const auto n = static_cast<std::size_t>(state.range(0));
  std::vector<Sink> sinks(n);
  std::vector<std::function<void(BenchEvent&)>> handlers;
  for (auto& s : sinks) handlers.emplace_back([&s](BenchEvent& e) { s.OnEvent(e); });
  BenchEvent e;
  for (auto _ : state) {
    for (auto& h : handlers) h(e);
    benchmark::ClobberMemory();
  }
  benchmark::DoNotOptimize(sinks.data());
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(0));
}

}  // namespace

BENCHMARK(EventBusTrigger)->Name("EventBus/Trigger")->Arg(1)->Arg(10)->Arg(100);
BENCHMARK(EventBusTriggerBound)->Name("EventBus/TriggerBound")->Arg(1)->Arg(10)->Arg(100);
BENCHMARK(StdFunctionVector)->Name("StdFunctionVector/Call")->Arg(1)->Arg(10)->Arg(100);
ZINDLE_BENCH_AGAINST("EventBus/Trigger/1", "StdFunctionVector/Call/1", 2.0);
ZINDLE_BENCH_AGAINST("EventBus/Trigger/10", "StdFunctionVector/Call/10", 2.0);
ZINDLE_BENCH_AGAINST("EventBus/Trigger/100", "StdFunctionVector/Call/100", 2.0);
