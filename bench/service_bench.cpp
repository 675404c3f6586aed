// Service<T>() is the system's most frequent call: one hash probe plus a type test. Compared here
// with a bare find in an unordered_map keyed by type_index.

#include <benchmark/benchmark.h>

#include <typeindex>
#include <unordered_map>

#include "core/game/a_game.h"
#include "core/reload/domain_reload_handler.h"
#include "platform/engine/game_object.h"
#include "platform/engine/player.h"

namespace {

// Each N makes a distinct type with a type_index of its own, so this one template supplies all
// eight keys that both benchmarks register.
template <int N>
struct IService {
  virtual ~IService() = default;
  int value = N;
};
// Every base is a separate subobject with its own vtable pointer and value, so the eight base
// pointers taken from one Services object differ in address.
struct Services : IService<0>, IService<1>, IService<2>, IService<3>, IService<4>, IService<5>, IService<6>,
                  IService<7> {};

void BM_AGameServiceLookup(benchmark::State& state) {
  zindle::DomainReloadHandler::OnRuntimeLoad();
  engine::Player player;
  engine::GameObject::Create("root")->AddComponent<zindle::DefaultGame>();
  Services services;
  zindle::AGame::RegisterService<IService<0>>(&services);
  zindle::AGame::RegisterService<IService<1>>(&services);
  zindle::AGame::RegisterService<IService<2>>(&services);
  zindle::AGame::RegisterService<IService<3>>(&services);
  zindle::AGame::RegisterService<IService<4>>(&services);
  zindle::AGame::RegisterService<IService<5>>(&services);
  zindle::AGame::RegisterService<IService<6>>(&services);
  zindle::AGame::RegisterService<IService<7>>(&services);
  for (auto _ : state) {
    // The looked-up service is one of the eight registered above, so the loop times a hit.
    // DoNotOptimize keeps the otherwise unused result from being discarded along with the call.
    benchmark::DoNotOptimize(zindle::AGame::Service<IService<5>>());
  }
}
BENCHMARK(BM_AGameServiceLookup);

void BM_BareTypeIndexMapFind(benchmark::State& state) {
  Services services;
  std::unordered_map<std::type_index, void*> map;
  // The cast to the base has to come before the conversion to void*, which forgets the type: a
  // void* made from &services directly would not point at the IService<5> part when cast back.
  map[typeid(IService<0>)] = static_cast<IService<0>*>(&services);
  map[typeid(IService<1>)] = static_cast<IService<1>*>(&services);
  map[typeid(IService<2>)] = static_cast<IService<2>*>(&services);
  map[typeid(IService<3>)] = static_cast<IService<3>*>(&services);
  map[typeid(IService<4>)] = static_cast<IService<4>*>(&services);
  map[typeid(IService<5>)] = static_cast<IService<5>*>(&services);
  map[typeid(IService<6>)] = static_cast<IService<6>*>(&services);
  map[typeid(IService<7>)] = static_cast<IService<7>*>(&services);
  for (auto _ : state) {
    auto it = map.find(typeid(IService<5>));
    benchmark::DoNotOptimize(it == map.end() ? nullptr : it->second);
  }
}
BENCHMARK(BM_BareTypeIndexMapFind);

}  // namespace
