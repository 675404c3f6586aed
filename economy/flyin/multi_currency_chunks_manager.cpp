/*
 * Splits a positive amount into chunks that fly to a target, and shows an amount of zero or less
 * as one chunk that drops away from it. A credit becomes a run, which a routine spawns chunk by
 * chunk, and a group, which counts landings and settles the promise. Each spawned chunk is entered
 * in the flight book with a landing callback, and its tween sequence triggers that callback on
 * completion. Amounts that cannot fly take the same landing path at once. Disabling the manager
 * lands what is still unspawned, and destroying it also lands the chunks in the air. The global
 * subclass turns landings into display value changes.
 */
#include "economy/flyin/multi_currency_chunks_manager.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "core/util/tween_extensions.h"
#include "core/game/a_game.h"
#include "economy/currency_display/currency_display.h"
#include "economy/flyin/currency_chunk.h"
#include "platform/engine/log.h"
#include "platform/engine/random.h"
#include "platform/engine/ui/image.h"

namespace zindle {

// ---- groups and runs ----

void MultiCurrencyChunksManager::AnimationGroup::CountChunk() {
  // The guard keeps a group that was created with no chunks at 0, so its first count resolves the
  // promise.
  if (RemainingChunks > 0) --RemainingChunks;
  if (RemainingChunks == 0) CompletionPromise.Resolve(CurrencyDefinition);
}

// The first chunks carry the division's rest, one unit each. With per 2, extra 3 and count 10,
// three chunks of 3 and seven of 2 add up to 23.
int MultiCurrencyChunksManager::AdditionRun::NextSize() {
  int size = per;
  if (extra > 0) {
    ++size;
    --extra;
  }
  --count;
  return size;
}

int MultiCurrencyChunksManager::PendingAdditionCount() const {
  // A run is marked done before its last chunk spawns but leaves the list only when its routine
  // ends, so the list's size could count too many.
  return static_cast<int>(std::count_if(_runs.begin(), _runs.end(), [](const auto& r) { return !r->done; }));
}

// ---- requests ----

MultiCurrencyChunksManager::DefinitionPromise MultiCurrencyChunksManager::AnimateCurrency(
    int diff, engine::Transform* target, ABaseCurrencyDefinition* definition, std::optional<glm::vec3> fromPosition,
    float delay) {
  if (diff <= 0) return Spend(diff, target, definition);
  return Credit(diff, 0.0, target, definition, fromPosition, delay);
}

MultiCurrencyChunksManager::DefinitionPromise MultiCurrencyChunksManager::AnimateCurrency(
    double diff, engine::Transform* target, ABaseCurrencyDefinition* definition, std::optional<glm::vec3> fromPosition,
    float delay) {
  // The negated test also sends NaN down the spend path, which a plain diff <= 0.0 would not.
  if (!(diff > 0.0)) return Spend(flyin::TruncateToInt(diff), target, definition);
  // A diff of 12.75 flies 12 units and carries 0.75 as the remainder.
  const int whole = flyin::TruncateToInt(diff);
  return Credit(whole, diff - static_cast<double>(whole), target, definition, fromPosition, delay);
}

MultiCurrencyChunksManager::DefinitionPromise MultiCurrencyChunksManager::AnimateCurrencySpend(
    int diff, engine::Transform* target, ABaseCurrencyDefinition* definition) {
  if (diff > 0) return {};
  return Spend(diff, target, definition);
}

MultiCurrencyChunksManager::DefinitionPromise MultiCurrencyChunksManager::Spend(int diff, engine::Transform* target,
                                                                                ABaseCurrencyDefinition* definition) {
  DefinitionPromise promise = DefinitionPromise::Create();
  SpawnSubtractionChunk(diff, target, definition, promise);
  return promise;
}

MultiCurrencyChunksManager::DefinitionPromise MultiCurrencyChunksManager::Credit(
    int whole, double remainder, engine::Transform* target, ABaseCurrencyDefinition* definition,
    std::optional<glm::vec3> fromPosition, float delay) {
  // No run or group is made here, so an exception from UpdateCurrency goes straight to the caller
  // and no promise is returned.
  if (!fromPosition) {
    if (remainder != 0.0) {
      UpdateCurrency(whole, remainder, definition);
    } else {
      UpdateCurrency(whole, definition);
    }
    return DefinitionPromise::Resolved(definition);
  }
  auto group = std::make_shared<AnimationGroup>(definition);
  auto run = std::make_shared<AdditionRun>();
  // At least one chunk, because the value divides the amount below.
  const int desired = std::max(DesiredChunkCount, 1);
  run->group = group;
  run->target = target;
  run->from = *fromPosition;
  run->per = whole / desired;
  run->extra = whole % desired;
  // Capping at the amount avoids empty chunks: 3 units with 10 desired give per 0, extra 3 and
  // count 3, so three chunks of 1.
  run->count = std::min(whole, desired);
  run->remainder = remainder;
  group->RemainingChunks = run->count;
  DefinitionPromise promise = group->CompletionPromise;
  // Nothing can fly (no whole unit, no pool, or no routine can run here): everything lands now.
  if (run->count <= 0 || _pools.Addition() == nullptr || !IsActiveAndEnabled()) {
    Finish(*run);
    return promise;
  }
  // Listed before the routine starts, so that the erase at the routine's end finds the run however
  // soon it finishes.
  _runs.push_back(run);
  StartCoroutine(AdditionRoutine(run, delay));
  return promise;
}

engine::Routine MultiCurrencyChunksManager::AdditionRoutine(std::shared_ptr<AdditionRun> run, float delay) {
  if (delay > 0.0f) co_await engine::WaitForSecondsRealtime{delay};
  // Finish may have credited the run during a wait, so done is checked again before each chunk.
  while (!run->done && run->count > 0) {
    const int size = run->NextSize();
    double remainder = 0.0;
    // NextSize has just counted off the last chunk. Taking the remainder and setting done before
    // the spawn keeps a Finish called during it from crediting anything twice.
    if (run->count == 0) {
      remainder = std::exchange(run->remainder, 0.0);
      run->done = true;
    }
    SpawnAdditionChunk(size, remainder, *run);
    if (run->done) break;
    co_await engine::WaitForSecondsRealtime{TimeIntervalBetweenChunks};
  }
  run->done = true;
  std::erase(_runs, run);
}

void MultiCurrencyChunksManager::LandChunk(AnimationGroup& group, int size, double remainder) {
  // Counting first means the promise still settles when UpdateCurrency throws.
  group.CountChunk();
  if (remainder != 0.0) {
    UpdateCurrency(size, remainder, group.CurrencyDefinition);
  } else {
    UpdateCurrency(size, group.CurrencyDefinition);
  }
}

void MultiCurrencyChunksManager::Finish(AdditionRun& run) {
  if (run.done) return;
  run.done = true;
  const int unspawned = run.count;
  // Draining through NextSize gives exactly the units not yet spawned, whatever share of the extra
  // ones has already gone out.
  int total = 0;
  while (run.count > 0) total += run.NextSize();
  const double remainder = std::exchange(run.remainder, 0.0);
  // The chunks that never flew land together, counted as one landing each; a request with no
  // chunk at all settles here too.
  AnimationGroup& group = *run.group;
  // LandChunk counts one, so the others are taken off here. With 10 chunks, 4 spawned and 1 of
  // them landed, 9 remain; 6 are unspawned, so 9 - 5 = 4, and LandChunk leaves 3, the chunks still
  // flying.
  if (unspawned > 1) group.RemainingChunks = std::max(group.RemainingChunks - (unspawned - 1), 0);
  LandChunk(group, total, remainder);
}

void MultiCurrencyChunksManager::FinishAll() {
  // Working on a moved-out list keeps the loop valid if a landing starts a new credit, which would
  // add to _runs.
  std::vector<std::shared_ptr<AdditionRun>> runs = std::move(_runs);
  _runs.clear();
  for (const auto& run : runs) {
    // Caught per run, so one failure does not keep the later runs from landing.
    try {
      Finish(*run);
    } catch (const std::exception& e) {
      // Reached from the disable and destroy hooks: there is nobody to hand the error to.
      engine::Log::Error(e.what());
    }
  }
}

// ---- chunks ----

void MultiCurrencyChunksManager::SpawnAdditionChunk(int size, double remainder, AdditionRun& run) {
  std::shared_ptr<AnimationGroup> group = run.group;
  const std::shared_ptr<PooledObjects>& pool = _pools.AdditionPool();
  engine::Transform* target = run.target.Get();
  if (!flyin::ChunkPools::Usable(pool.get()) || target == nullptr) {
    LandChunk(*group, size, remainder);
    return;
  }
  // The sign is random too, so chunks curve to either side of the straight line.
  const float amplitude = engine::Random::Range(-MaxParabolaAmplitude, MaxParabolaAmplitude);
  engine::Transform* parent = flyin::ChunkParent(*this);
  engine::GameObject* chunk = flyin::ChunkPools::TakeChunk(pool, parent);
  if (chunk == nullptr) {
    LandChunk(*group, size, remainder);
    return;
  }
  engine::Transform* t = chunk->GetTransform();
  // The start is a world position, while the chunk is placed in its parent's local space.
  t->SetLocalPosition(parent->InverseTransformPoint(run.from));
  // Pooled chunks are reused, so the rotation is set even when it is not random; otherwise the
  // last flight's rotation could remain.
  t->SetLocalRotation(RandomStartRotation ? engine::Euler(0.0f, 0.0f, StartRotation.RandomValue())
                                          : glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  t->SetLocalScale(glm::vec3(FromScale));
  engine::Image* image = nullptr;
  if (auto* display = chunk->GetComponentInChildren<CurrencyDisplay>()) {
    display->SetAmount(group->CurrencyDefinition, static_cast<std::int64_t>(size));
    image = display->CurrencyImage.Get();
  }
  flyin::SetAlpha(image, 0.0f);
  flyin::FadeAlpha(image, 1.0f, AlphaAnimDuration);

  engine::Ref<MultiCurrencyChunksManager> self(this);
  // The callback holds the group and amounts itself, since the run may be gone by the time the
  // chunk lands.
  std::shared_ptr<flyin::ChunkFlight> flight = _flights.Add(chunk, [self, group, size, remainder] {
    if (MultiCurrencyChunksManager* manager = self.Get()) {
      try {
        manager->LandChunk(*group, size, remainder);
      } catch (const std::exception& e) {
        // Landings run from tweens and teardown: there is nobody to hand the error to.
        engine::Log::Error(e.what());
      }
    } else {
      // Without the manager no counter can be moved, but the count still has to reach zero for the
      // promise to settle.
      group->CountChunk();
    }
  });
  // The flight stores the sequence and the sequence stores its callback, so a strong pointer in
  // there would form a cycle and keep all of them alive.
  std::weak_ptr<flyin::ChunkFlight> weak = flight;
  engine::Ref<engine::Image> imageRef(image);
  engine::Ref<engine::GameObject> chunkRef(chunk);

  engine::TweenSequence sequence = engine::Tweens::NewSequence();
  sequence.Append(TweenExtensions::MoveParabola(t, target, glm::vec3(0.0f), glm::vec3(0.0f, 0.0f, 1.0f), amplitude,
                                                TweenDuration)
                      .SetEase(AdditionEase));
  engine::Ref<engine::Transform> tr(t);
  if (AnimateScale) {
    sequence.Insert(0.0f, flyin::ScaleTo(t, ToScale, TweenDuration).SetEase(AdditionEase));
  }
  if (AnimateRotation) {
    sequence.Insert(0.0f, engine::Tweens::Rotate([tr] { return tr ? tr->localRotation() : glm::quat(1.0f, 0.0f, 0.0f, 0.0f); },
                                                 [tr](glm::quat q) {
                                                   if (engine::Transform* x = tr.Get()) x->SetLocalRotation(q);
                                                 },
                                                 glm::vec3(0.0f, 0.0f, EndRotation.RandomValue()), TweenDuration));
  }
  // The flight leaves the book before it lands, so nothing the landing sets off finds it there
  // again; f keeps it alive meanwhile. Capturing pool copies the shared pointer, so the pool
  // object outlives its release by the manager until the chunk is handed back.
  sequence.OnComplete([weak, self, imageRef, pool, chunkRef] {
    flyin::SetAlpha(imageRef.Get(), 0.0f);
    if (auto f = weak.lock()) {
      if (MultiCurrencyChunksManager* manager = self.Get()) manager->_flights.Remove(f.get());
      f->Land();
    }
    flyin::ChunkPools::RecycleOrDestroy(pool, chunkRef.Get());
  });
  // Unscaled time keeps chunks moving while the game's time scale is zero.
  sequence.SetUpdate(engine::UpdateType::Unscaled).SetLink(chunk);
  flight->sequence = sequence;
}

void MultiCurrencyChunksManager::SpawnSubtractionChunk(int diff, engine::Transform* target,
                                                       ABaseCurrencyDefinition* definition, DefinitionPromise promise) {
  const std::shared_ptr<PooledObjects>& pool = _pools.SubtractionPool();
  if (!flyin::ChunkPools::Usable(pool.get()) || target == nullptr) {
    // With nothing to show, the spend counts as finished, so a caller waiting on the promise is
    // not held up.
    promise.Resolve(definition);
    return;
  }
  engine::GameObject* chunk = flyin::ChunkPools::TakeChunk(pool, flyin::ChunkParent(*this));
  if (chunk == nullptr) {
    promise.Resolve(definition);
    return;
  }
  engine::Transform* t = chunk->GetTransform();
  t->SetPosition(target->position());
  engine::Image* icon = nullptr;
  engine::Text* text = nullptr;
  if (auto* c = chunk->GetComponent<CurrencyChunk>()) {
    c->SetValue(diff);
    c->SetCurrency(definition);
    icon = c->Icon.Get();
    text = c->Value.Get();
  }
  flyin::SetAlpha(icon, 1.0f);
  flyin::SetAlpha(text, 1.0f);

  // Landing a spend only resolves the promise. It needs no manager and touches no display value.
  std::shared_ptr<flyin::ChunkFlight> flight = _flights.Add(chunk, [promise, definition]() mutable { promise.Resolve(definition); });
  std::weak_ptr<flyin::ChunkFlight> weak = flight;
  engine::Ref<MultiCurrencyChunksManager> self(this);
  engine::Ref<engine::GameObject> chunkRef(chunk);
  const float a = SubtractionAppearTime;
  const float s = SubtractionStopTime;
  // Read once, so the drop does not follow a target that moves later. With the default distances
  // and a target at y 10, the chunk stops at 8 and falls to 3.
  const float stopY = target->position().y + SubtractionStopDistance;

  engine::TweenSequence sequence = engine::Tweens::NewSequence();
  if (text != nullptr) sequence.Insert(0.0f, flyin::FadeAlpha(text, 1.0f, a));
  sequence.Insert(0.0f, flyin::MoveY(t, stopY, a).SetEase(engine::Ease::OutQuad));
  // With the default times the chunk moves until 0.3 s, rests until 0.8 s and falls until 1.1 s;
  // the closing interval ends the sequence at 1.3 s.
  sequence.Insert(a + s, flyin::MoveY(t, stopY + FallDistance, FallDuration).SetEase(engine::Ease::InQuad));
  if (text != nullptr) sequence.Insert(a + s, flyin::FadeAlpha(text, 0.0f, FallDuration));
  if (icon != nullptr) {
    sequence.Insert(0.0f, flyin::FadeAlpha(icon, 1.0f, a));
    sequence.Insert(a + s, flyin::FadeAlpha(icon, 0.0f, FallDuration));
  }
  sequence.AppendInterval(0.2f);
  sequence.OnComplete([weak, self, pool, chunkRef] {
    // Unlike a credit chunk, this one is handed back before it lands, so whoever waits on the
    // promise runs after the chunk has been given up.
    flyin::ChunkPools::RecycleOrDestroy(pool, chunkRef.Get());
    if (auto f = weak.lock()) {
      if (MultiCurrencyChunksManager* manager = self.Get()) manager->_flights.Remove(f.get());
      f->Land();
    }
  });
  sequence.SetUpdate(engine::UpdateType::Unscaled).SetLink(chunk);
  flight->sequence = sequence;
}

// ---- lifecycle ----

void MultiCurrencyChunksManager::OnShow() {
  AViewBehaviour::OnShow();
  _pools.PrepareFor(*this, AdditionPoolSize, SubtractionPoolSize);
}

// Only unspawned amounts are settled here; flights already in the book are left alone.
void MultiCurrencyChunksManager::OnDisable() {
  AViewBehaviour::OnDisable();
  // The engine stops this behaviour's routines: what they had still to spawn lands now.
  FinishAll();
}

void MultiCurrencyChunksManager::OnDestroy() {
  // Finishing the runs first reduces each group's count to its chunks in the air, and landing
  // those then brings it to zero.
  FinishAll();
  _flights.LandAll();
  AViewBehaviour::OnDestroy();
  _pools.Release();
}

// Runs every frame beside the completion callbacks, which land only flights whose sequence reaches
// its end.
void MultiCurrencyChunksManager::Update() { _flights.LandLost(); }

// ---- GlobalMultiCurrencyChunksManager ----

void GlobalMultiCurrencyChunksManager::Awake() {
  MultiCurrencyChunksManager::Awake();
  _currencyManager = AGame::Service<ICurrencyManager>();
}

ICurrencyManager* GlobalMultiCurrencyChunksManager::Service() {
  // The result can still be null, so callers check it on each use.
  if (_currencyManager.Get() == nullptr) _currencyManager = AGame::Service<ICurrencyManager>();
  return _currencyManager.Get();
}

void GlobalMultiCurrencyChunksManager::UpdateCurrency(int chunkSize, ABaseCurrencyDefinition* definition) {
  // The base class forwards the other way, from the remainder overload to this one. Both must stay
  // overridden together, or the two would call each other without end.
  UpdateCurrency(chunkSize, 0.0, definition);
}

void GlobalMultiCurrencyChunksManager::UpdateCurrency(int chunkSize, double remainder,
                                                      ABaseCurrencyDefinition* definition) {
  // An int currency takes whole units only; the remainder is used just for the double kind.
  if (auto* intDefinition = dynamic_cast<CurrencyDefinitionInt*>(definition)) {
    if (ICurrencyManager* service = Service()) service->AddToCurrencyDisplayValue(intDefinition, chunkSize);
  } else if (auto* doubleDefinition = dynamic_cast<CurrencyDefinitionDouble*>(definition)) {
    if (ICurrencyManager* service = Service()) {
      // Added in one step, so 3 units with a remainder of 0.75 raise the display value once by
      // 3.75.
      service->AddToCurrencyDisplayValue(doubleDefinition, static_cast<double>(chunkSize) + remainder);
    }
  } else {
    // A null definition fails both casts and ends up here too. Flight callbacks and FinishAll log
    // the exception, while a credit that lands directly inside AnimateCurrency passes it to the
    // caller.
    throw std::invalid_argument(
        "[GlobalMultiCurrencyChunksManager] UpdateCurrency() - unknown currency type (Parameter 'currencyDefinition')");
  }
}

}  // namespace zindle
