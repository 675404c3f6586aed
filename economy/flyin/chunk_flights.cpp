/*
 * Supplies fly-ins with pooled chunk objects, keeps track of the chunks in the air and builds the
 * small tweens that animate them. A manager calls ChunkPools::Prepare first, takes a chunk with
 * TakeChunk, adds it to its FlightBook with a landing callback and stores the sequence in the
 * returned flight. ChunkFlight::Land runs that callback once, whether the sequence, LandLost or
 * LandAll gets there first. Release comes last and destroys the pools by the ids that Prepare
 * kept.
 */
#include "economy/flyin/chunk_flights.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>

#include "core/game/a_game.h"
#include "core/reload/domain_reload_handler.h"
#include "platform/engine/log.h"

namespace zindle::flyin {

namespace {
// The root holds services by handle, so a service made here needs an owner.
std::vector<std::unique_ptr<GameObjectPools>>& MadeServices() {
  // Built on first use, so code that runs during static initialisation does not depend on the
  // order of globals.
  static std::vector<std::unique_ptr<GameObjectPools>> made;
  return made;
}

const bool kResetMadeServices =
    DomainReloadHandler::RegisterClearOnReload("CurrencyChunksManager pool services", [] { ResetMadePoolServices(); });
}  // namespace

GameObjectPools* PoolService(bool createIfMissing) {
  GameObjectPools* service = AGame::Service<GameObjectPools>();
  if (service != nullptr || !createIfMissing) return service;
  if (AGame::Instance() == nullptr || AGame::ApplicationIsQuitting()) return nullptr;
  GameObjectPools* made = MadeServices().emplace_back(std::make_unique<GameObjectPools>()).get();
  AGame::RegisterService<GameObjectPools>(made);
  // Asks the root again instead of returning made, so the caller gets the service that is really
  // registered.
  return AGame::Service<GameObjectPools>();
}

void ResetMadePoolServices() { MadeServices().clear(); }

int TruncateToInt(double value) {
  // Casting a double outside the int range is undefined, so not-a-number and both ends are settled
  // before the cast: -2.7 gives -2 and 3000000000.0 gives INT_MAX.
  if (std::isnan(value)) return 0;
  const double t = std::trunc(value);
  if (t >= static_cast<double>(INT_MAX)) return INT_MAX;
  if (t <= static_cast<double>(INT_MIN)) return INT_MIN;
  return static_cast<int>(t);
}

int ClampedDifference(int current, int previous) {
  // Widened first because the difference can overflow an int: 2000000000 minus -2000000000 is
  // 4000000000, which is then held at INT_MAX.
  const std::int64_t d = static_cast<std::int64_t>(current) - previous;
  return static_cast<int>(std::clamp<std::int64_t>(d, INT_MIN, INT_MAX));
}

int SingleChunkMinimum(int delta, int desiredChunkCount) {
  const int desired = std::max(desiredChunkCount, 1);
  const float q = std::ceil(static_cast<float>(delta) / static_cast<float>(desired));
  // A delta of 25 over 10 chunks gives 2.5, rounded up to 3. A delta of 0 or less ends here as 1,
  // so the size is never below one unit.
  if (!(q >= 1.0f)) return 1;
  // This is the largest float below 2^31. INT_MAX itself rounds up to 2^31 as a float, which the
  // cast below could not hold.
  if (q >= 2147483520.0f) return INT_MAX;
  return static_cast<int>(q);
}

engine::Tween ScaleTo(engine::Transform* transform, float scale, float duration) {
  // The tween can outlive the transform, so its getter and setter go through a handle and check it
  // on each call.
  engine::Ref<engine::Transform> ref(transform);
  return engine::Tweens::To([ref] { return ref ? ref->localScale() : glm::vec3(1.0f); },
                            [ref](glm::vec3 s) {
                              if (engine::Transform* t = ref.Get()) t->SetLocalScale(s);
                            },
                            glm::vec3(scale), duration);
}

void SetAlpha(engine::Graphic* graphic, float alpha) {
  if (graphic == nullptr) return;
  glm::vec4 c = graphic->color();
  c.a = alpha;
  graphic->SetColor(c);
}

engine::Tween FadeAlpha(engine::Graphic* graphic, float alpha, float duration) {
  if (graphic == nullptr) return {};
  engine::Ref<engine::Graphic> ref(graphic);
  engine::Tween tween = engine::Tweens::Alpha(
      [ref] { return ref ? ref->color() : glm::vec4(0.0f); },
      [ref](glm::vec4 c) {
        if (engine::Graphic* g = ref.Get()) g->SetColor(c);
      },
      alpha, duration);
  tween.SetLink(graphic).SetUpdate(engine::UpdateType::Unscaled);
  return tween;
}

engine::Tween MoveY(engine::Transform* transform, float y, float duration) {
  engine::Ref<engine::Transform> ref(transform);
  engine::Tween tween = engine::Tweens::To(
      [ref] { return ref ? ref->position().y : 0.0f; },
      [ref](float value) {
        if (engine::Transform* t = ref.Get()) {
          // Reads x and z afresh at each step, so the tween changes only y and leaves other
          // movement alone.
          glm::vec3 p = t->position();
          p.y = value;
          t->SetPosition(p);
        }
      },
      y, duration);
  tween.SetLink(transform).SetUpdate(engine::UpdateType::Unscaled);
  return tween;
}

// ---- ChunkPools ----

std::shared_ptr<PooledObjects> ChunkPools::Take(GameObjectPools* service, const std::string& id,
                                                const engine::Template* prefab, int size, engine::Transform* parent) {
  // An existing pool wins over the given template and size, so a manager without a template can
  // still use a pool another one made under the same id.
  if (auto existing = service->GetPool(id)) return existing;
  if (prefab == nullptr) {
    engine::Log::Warning("[CurrencyChunksManager] no chunk template for pool '" + id + "'; its chunks land at once");
    return nullptr;
  }
  return service->CreatePool(id, prefab, size, true, parent);
}

void ChunkPools::Prepare(const Setup& setup) {
  GameObjectPools* service = PoolService(setup.createServiceIfMissing);
  if (service == nullptr) return;
  _additionID = setup.additionID;
  _subtractionID = setup.subtractionID;
  _addition = Take(service, setup.additionID, setup.additionPrefab, setup.additionSize, setup.parent);
  // With equal ids this finds the pool the line above just made, and both members share it;
  // Release then destroys it once.
  _subtraction = Take(service, setup.subtractionID, setup.subtractionPrefab, setup.subtractionSize, setup.parent);
}

void ChunkPools::Release() {
  if (GameObjectPools* service = AGame::Service<GameObjectPools>()) {
    if (_addition) service->DestroyPool(_additionID);
    if (_subtraction && _subtractionID != _additionID) service->DestroyPool(_subtractionID);
  }
  _addition.reset();
  _subtraction.reset();
}

engine::GameObject* ChunkPools::TakeChunk(const std::shared_ptr<PooledObjects>& pool, engine::Transform* parent) {
  engine::GameObject* chunk = pool->TakeOut(parent, false);
  if (chunk == nullptr) return nullptr;
  // The caller must have checked the pool with Usable, as it is dereferenced here without a test.
  if (chunk->GetComponent<engine::RectTransform>() == nullptr) {
    RecycleOrDestroy(pool, chunk);
    return nullptr;
  }
  return chunk;
}

void ChunkPools::RecycleOrDestroy(const std::shared_ptr<PooledObjects>& pool, engine::GameObject* chunk) {
  if (!engine::IsAlive(chunk)) return;
  if (Usable(pool.get())) {
    pool->Recycle(chunk);
  } else {
    engine::Destroy(chunk);
  }
}

// ---- flights ----

bool ChunkFlight::Land() {
  if (landed) return false;
  // Marked and emptied before the callback runs, so a landing that leads back to Land gets false
  // and credits nothing twice.
  landed = true;
  std::function<void()> run = std::move(land);
  land = nullptr;
  if (run) run();
  return true;
}

std::shared_ptr<ChunkFlight> FlightBook::Add(engine::GameObject* chunk, std::function<void()> land) {
  auto flight = std::make_shared<ChunkFlight>();
  flight->chunk = chunk;
  flight->land = std::move(land);
  _flights.push_back(flight);
  return flight;
}

void FlightBook::Remove(const ChunkFlight* flight) {
  std::erase_if(_flights, [flight](const std::shared_ptr<ChunkFlight>& f) { return f.get() == flight; });
}

void FlightBook::LandLost() {
  // Collected first because a landing may add or remove flights, which would break a loop over
  // _flights. The copies also keep each flight alive after Remove.
  std::vector<std::shared_ptr<ChunkFlight>> lost;
  for (const auto& f : _flights) {
    if (!f->chunk) lost.push_back(f);
  }
  for (const auto& f : lost) {
    Remove(f.get());
    f->sequence.Kill(false);
    f->Land();
  }
}

void FlightBook::LandAll() {
  // The list is moved out so that landings can change _flights without disturbing this loop; a
  // flight added meanwhile is not landed here.
  std::vector<std::shared_ptr<ChunkFlight>> all = std::move(_flights);
  _flights.clear();
  for (const auto& f : all) {
    f->sequence.Kill(false);
    f->Land();
    engine::Destroy(f->chunk.Get());
  }
}

}  // namespace zindle::flyin
