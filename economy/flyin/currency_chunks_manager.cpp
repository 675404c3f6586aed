/*
 * Turns currency changes into chunks that fly to TweenTarget, and moves the displayed amount as
 * they land. An increase with a position goes through StartAddition, whose routine splits it and
 * calls SpawnAdditionChunk for each part; without a position it is credited at once. Other changes
 * show one subtraction chunk that credits nothing. _runs holds what is still to be spawned and
 * _flights what is in the air, and OnDestroy settles both before it releases the pools. The wallet
 * subclasses feed this from a pocket's animate signal and credit that pocket.
 */
#include "economy/flyin/currency_chunks_manager.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "core/game/a_game.h"
#include "core/util/tween_extensions.h"
#include "economy/currency/i_currency_manager.h"
#include "economy/flyin/currency_chunk.h"
#include "platform/engine/random.h"
#include "platform/engine/ui/image.h"

namespace zindle {

namespace {


}  // namespace

// ---- CurrencyChunksManager ----

int CurrencyChunksManager::PendingAdditionCount() const {
  // Counts requests that still have parts to spawn. Chunks in the air are not included, and a run
  // is already done while its last chunk spawns.
  return static_cast<int>(std::count_if(_runs.begin(), _runs.end(), [](const auto& r) { return !r->done; }));
}

void CurrencyChunksManager::OnCurrencyChanged(int newValue, int diff, std::optional<glm::vec3> position,
                                              CurrencyDefinitionInt* definition) {
  (void)newValue;
  if (diff <= 0) {
    SpawnSubtractionChunk(diff, nullptr);
  } else if (!position) {
    CreditForRequest()(diff, 0.0);
  } else {
    StartAddition(diff, 0.0, *position, definition);
  }
}

void CurrencyChunksManager::OnCurrencyChanged(double newValue, double diff, std::optional<glm::vec3> position,
                                              CurrencyDefinitionDouble* definition) {
  (void)newValue;
  // The negated test also catches not-a-number, which TruncateToInt turns into 0. A diff of -2.7
  // shows as -2.
  if (!(diff > 0.0)) {
    SpawnSubtractionChunk(flyin::TruncateToInt(diff), nullptr);
    return;
  }
  const int whole = flyin::TruncateToInt(diff);
  // A diff of 7.6 splits into 7 and 0.6. For 3000000000.0 the whole part stops at 2147483647 and
  // the remainder carries the other 852516353, so the sum is kept.
  const double remainder = diff - static_cast<double>(whole);
  if (!position) {
    CreditForRequest()(whole, remainder);
  } else {
    StartAddition(whole, remainder, *position, definition);
  }
}

void CurrencyChunksManager::OnCurrencyChanged(int newValue, int diff, ABaseCurrencyDefinition* definition,
                                              std::optional<glm::vec3> position) {
  (void)newValue;
  if (diff <= 0) {
    // Passes the definition on, unlike the overloads that take the position first, so this
    // subtraction chunk gets the currency's look.
    SpawnSubtractionChunk(diff, definition);
  } else if (!position) {
    CreditForRequest()(diff, 0.0);
  } else {
    StartAddition(diff, 0.0, *position, definition);
  }
}

CurrencyChunksManager::Credit CurrencyChunksManager::CreditForRequest() {
  // The credit may run long after the request, so it holds the manager by handle and does nothing
  // once the manager is gone.
  engine::Ref<CurrencyChunksManager> self(this);
  return [self](int size, double remainder) {
    if (CurrencyChunksManager* manager = self.Get()) {
      if (remainder != 0.0) {
        manager->UpdateCurrency(size, remainder);
      } else {
        manager->UpdateCurrency(size);
      }
    }
  };
}

void CurrencyChunksManager::Finish(AdditionRun& run) {
  if (run.done) return;
  // Marked done and emptied before the credit runs, so a handler that leads back here cannot
  // credit the same amount again.
  run.done = true;
  const int rest = std::exchange(run.remaining, 0);
  const double remainder = std::exchange(run.remainder, 0.0);
  if (run.credit && (rest != 0 || remainder != 0.0)) run.credit(rest, remainder);
}

void CurrencyChunksManager::FinishAll() {
  // Moved out first, so a credit that starts a new run does not disturb the loop.
  std::vector<std::shared_ptr<AdditionRun>> runs = std::move(_runs);
  _runs.clear();
  for (const auto& run : runs) Finish(*run);
}

void CurrencyChunksManager::StartAddition(int delta, double remainder, const glm::vec3& position,
                                          ABaseCurrencyDefinition* definition) {
  auto run = std::make_shared<AdditionRun>();
  run->remaining = delta;
  run->remainder = remainder;
  run->position = position;
  run->definition = definition;
  run->credit = CreditForRequest();
  // Nothing can fly (no whole unit, no pool, or no routine can run here): the counter moves now.
  if (delta <= 0 || _pools.Addition() == nullptr || !IsActiveAndEnabled()) {
    Finish(*run);
    return;
  }
  // Listed before the routine starts, because the routine erases the run when it ends; in the
  // other order a run that ended straight away would stay in _runs.
  _runs.push_back(run);
  StartCoroutine(AdditionRoutine(run));
}

// Spawns the run in parts of the minimum size, the last one absorbing what would be left over. For
// 25 with a DesiredChunkCount of 10 the minimum is 3, giving seven chunks of 3 and one of 4. The
// run is taken by value so the coroutine keeps it alive across its waits.
engine::Routine CurrencyChunksManager::AdditionRoutine(std::shared_ptr<AdditionRun> run) {
  const int minimum = flyin::SingleChunkMinimum(run->remaining, DesiredChunkCount);
  while (!run->done && run->remaining > 0) {
    const int chunk =
        static_cast<std::int64_t>(run->remaining) >= 2 * static_cast<std::int64_t>(minimum) ? minimum : run->remaining;
    // Taken off before the spawn, which may credit on the spot; if that leads to Finish, these
    // units are no longer in the rest.
    run->remaining -= chunk;
    double remainder = 0.0;
    if (run->remaining == 0) {
      // The fraction travels with the last chunk, so the display reaches the exact amount only
      // when that one lands.
      remainder = std::exchange(run->remainder, 0.0);
      run->done = true;
    }
    SpawnAdditionChunk(chunk, remainder, run->position, *run);
    if (run->done) break;
    // Finish can run during this wait; it sets done and zeroes remaining, and the loop then ends
    // without spawning more.
    co_await engine::WaitForSecondsRealtime{TimeIntervalBetweenChunks};
  }
  run->done = true;
  std::erase(_runs, run);
}

void CurrencyChunksManager::SpawnAdditionChunk(int size, double remainder, const glm::vec3& position,
                                               const AdditionRun& run) {
  const Credit credit = run.credit;
  const std::shared_ptr<PooledObjects>& pool = _pools.AdditionPool();
  engine::Transform* target = TweenTarget.Get();
  // Tested for each chunk, because the pool or target can vanish between two spawns of one run.
  // The part is then credited without a flight.
  if (!flyin::ChunkPools::Usable(pool.get()) || target == nullptr) {
    credit(size, remainder);
    return;
  }
  const float amplitude = engine::Random::Range(-MaxParabolaAmplitude, MaxParabolaAmplitude);
  engine::Transform* parent = flyin::ChunkParent(*this);
  engine::GameObject* chunk = flyin::ChunkPools::TakeChunk(pool, parent);
  if (chunk == nullptr) {
    credit(size, remainder);
    return;
  }
  engine::Transform* t = chunk->GetTransform();
  t->SetLocalPosition(parent->InverseTransformPoint(position));
  if (auto* c = chunk->GetComponent<CurrencyChunk>()) {
    c->SetValue(size);
    if (ABaseCurrencyDefinition* definition = run.definition.Get()) c->SetCurrency(definition);
  }
  engine::Image* image = chunk->GetComponentInChildren<engine::Image>();
  flyin::SetAlpha(image, 0.0f);
  flyin::FadeAlpha(image, 1.0f, AlphaAnimDuration);
  t->SetLocalScale(glm::vec3(FromScale));

  std::shared_ptr<flyin::ChunkFlight> flight = _flights.Add(chunk, [credit, size, remainder] { credit(size, remainder); });
  // The flight owns the sequence, so callbacks holding the flight strongly would form a cycle.
  // _flights keeps it alive, and once it is removed there the callbacks find nothing to land.
  std::weak_ptr<flyin::ChunkFlight> weak = flight;
  engine::Ref<CurrencyChunksManager> self(this);
  engine::Ref<engine::Image> imageRef(image);
  engine::Ref<engine::GameObject> chunkRef(chunk);

  engine::TweenSequence sequence = engine::Tweens::NewSequence();
  sequence.Append(TweenExtensions::MoveParabola(t, target, glm::vec3(0.0f), glm::vec3(0.0f, 0.0f, 1.0f), amplitude,
                                                TweenDuration)
                      .SetEase(AdditionEase));
  if (AnimateScale) {
    sequence.Insert(0.0f, flyin::ScaleTo(t, ToScale, TweenDuration).SetEase(AdditionEase));
  }
  sequence.AppendCallback([weak, imageRef] {
    flyin::SetAlpha(imageRef.Get(), 0.0f);
    if (auto f = weak.lock()) f->Land();
  });
  // The captured pool is a copy of the shared pointer, so the chunk goes back where it came from
  // even if _pools has been released or prepared again meanwhile.
  sequence.OnComplete([weak, self, pool, chunkRef] {
    if (auto f = weak.lock()) {
      if (CurrencyChunksManager* manager = self.Get()) manager->_flights.Remove(f.get());
    }
    flyin::ChunkPools::RecycleOrDestroy(pool, chunkRef.Get());
  });
  sequence.SetUpdate(engine::UpdateType::Unscaled).SetLink(chunk);
  flight->sequence = sequence;
}

void CurrencyChunksManager::SpawnSubtractionChunk(int size, const ABaseCurrencyDefinition* definition) {
  const std::shared_ptr<PooledObjects>& pool = _pools.SubtractionPool();
  engine::Transform* target = TweenTarget.Get();
  // No amount depends on this chunk, so a spend without a pool or target is just not shown.
  if (!flyin::ChunkPools::Usable(pool.get()) || target == nullptr) return;
  engine::GameObject* chunk = flyin::ChunkPools::TakeChunk(pool, flyin::ChunkParent(*this));
  if (chunk == nullptr) return;
  engine::Transform* t = chunk->GetTransform();
  t->SetPosition(target->position());
  engine::Image* icon = nullptr;
  engine::Text* text = nullptr;
  if (auto* c = chunk->GetComponent<CurrencyChunk>()) {
    c->SetValue(size);
    if (definition != nullptr) c->SetCurrency(definition);
    icon = c->Icon.Get();
    text = c->Value.Get();
  }
  // The counter is not moved: a spend is applied to the display value by whoever made it.
  flyin::SetAlpha(icon, 1.0f);
  // A recycled chunk still has the alpha 0 its last fade left, so icon and text are made opaque
  // again.
  flyin::SetAlpha(text, 1.0f);

  // The landing is empty, but the flight is still booked so that LandAll can stop its sequence and
  // destroy its object.
  std::shared_ptr<flyin::ChunkFlight> flight = _flights.Add(chunk, nullptr);
  std::weak_ptr<flyin::ChunkFlight> weak = flight;
  engine::Ref<CurrencyChunksManager> self(this);
  engine::Ref<engine::GameObject> chunkRef(chunk);
  const float half = FallDuration * 0.5f;

  engine::TweenSequence sequence = engine::Tweens::NewSequence();
  sequence.Append(flyin::MoveY(t, t->position().y + FallDistance, FallDuration).SetEase(AdditionEase));
  // The fade starts halfway and lasts the other half: with a FallDuration of 1 it runs from 0.5 to
  // 1 and ends together with the move.
  if (icon != nullptr) sequence.Insert(half, flyin::FadeAlpha(icon, 0.0f, half));
  if (text != nullptr) sequence.Insert(half, flyin::FadeAlpha(text, 0.0f, half));
  sequence.AppendInterval(0.25f);
  sequence.OnComplete([weak, self, pool, chunkRef] {
    if (auto f = weak.lock()) {
      if (CurrencyChunksManager* manager = self.Get()) manager->_flights.Remove(f.get());
    }
    flyin::ChunkPools::RecycleOrDestroy(pool, chunkRef.Get());
  });
  sequence.SetUpdate(engine::UpdateType::Unscaled).SetLink(chunk);
  flight->sequence = sequence;
}

void CurrencyChunksManager::PreparePools() { _pools.PrepareFor(*this, PoolSize, PoolSize); }

void CurrencyChunksManager::OnShow() {
  AViewBehaviour::OnShow();
  PreparePools();
}

void CurrencyChunksManager::OnDisable() {
  AViewBehaviour::OnDisable();
  // The engine stops this behaviour's routines: what they had still to spawn lands now.
  FinishAll();
}

void CurrencyChunksManager::OnDestroy() {
  // Unspawned parts are credited first, then the chunks in the air land and their objects are
  // destroyed. The pools go last, after nothing in the air needs them.
  FinishAll();
  _flights.LandAll();
  AViewBehaviour::OnDestroy();
  _pools.Release();
}

// A chunk object destroyed in flight never reaches its landing callback, so this polling is what
// credits its amount.
void CurrencyChunksManager::Update() { _flights.LandLost(); }

// ---- AWalletChunksManager ----

void AWalletChunksManager::OnCurrencyAnimateChange(ACurrencyPocketT<int>* pocket, CurrencyAnimatedChange<int> change) {
  (void)pocket;
  auto* definition = dynamic_cast<CurrencyDefinitionInt*>(CurrencyDefinition());
  // A missing definition fails the cast as well and throws the same error as one of the wrong
  // kind.
  if (definition == nullptr) {
    throw InvalidCastError("[AWalletChunksManager] OnCurrencyAnimateChange() - the definition of an int pocket is not a CurrencyDefinitionInt");
  }
  const auto& c = change.Change;
  OnCurrencyChanged(c.CurrentValue, flyin::ClampedDifference(c.CurrentValue, c.PreviousValue), change.FromPosition, definition);
}

void AWalletChunksManager::OnCurrencyAnimateChange(ACurrencyPocketT<double>* pocket,
                                                   CurrencyAnimatedChange<double> change) {
  (void)pocket;
  auto* definition = dynamic_cast<CurrencyDefinitionDouble*>(CurrencyDefinition());
  if (definition == nullptr) {
    throw InvalidCastError("[AWalletChunksManager] OnCurrencyAnimateChange() - the definition of a double pocket is not a CurrencyDefinitionDouble");
  }
  const auto& c = change.Change;
  OnCurrencyChanged(c.CurrentValue, c.CurrentValue - c.PreviousValue, change.FromPosition, definition);
}

void AWalletChunksManager::UpdateCurrency(int chunkSize) { _currencyPocket.AddDisplayValue(chunkSize); }

void AWalletChunksManager::UpdateCurrency(int chunkSize, double remainder) {
  _currencyPocket.AddDisplayValue(chunkSize, remainder);
}

CurrencyChunksManager::Credit AWalletChunksManager::CreditForRequest() {
  // The pocket the request came from, even if this manager is unlinked before the chunks land.
  LinkedPocket pocket = _currencyPocket;
  // The copied link is weak: it does not keep the pocket alive, and a landing after the pocket is
  // gone adds nothing.
  return [pocket](int size, double remainder) { pocket.AddDisplayValue(size, remainder); };
}

void AWalletChunksManager::OnShow() {
  CurrencyChunksManager::OnShow();
  if (_autoUpdate) TryRegisterCallbacks();
}

void AWalletChunksManager::OnHide() {
  CurrencyChunksManager::OnHide();
  UnregisterCallbacks();
}

void AWalletChunksManager::OnDestroy() {
  CurrencyChunksManager::OnDestroy();
  UnregisterCallbacks();
}

// ---- GlobalCurrencyChunksManager ----

namespace {
ACurrencyPocket* ServicePocket(const ABaseCurrencyDefinition* definition) {
  ICurrencyManager* service = AGame::Service<ICurrencyManager>();
  return service != nullptr ? service->GetCurrencyPocket(definition) : nullptr;
}
}  // namespace

void GlobalCurrencyChunksManager::SetCurrencyDefinition(ABaseCurrencyDefinition* definition) {
  // Stored before linking, because LinkCurrencyPocket subscribes only when a definition is set. It
  // also drops the old pocket's subscription before replacing it.
  _currencyDefinition = definition;
  LinkCurrencyPocket(ServicePocket(definition));
}

void GlobalCurrencyChunksManager::OnShow() {
  // Looks the pocket up on every show, since OnHide clears the link.
  if (ABaseCurrencyDefinition* definition = CurrencyDefinition()) LinkCurrencyPocket(ServicePocket(definition));
  AWalletChunksManager::OnShow();
}

void GlobalCurrencyChunksManager::OnHide() {
  AWalletChunksManager::OnHide();
  // Cleared after the base has unsubscribed; with the link already gone there would be no pocket
  // to disconnect from. Chunks in the air credit through their own copy of the link.
  _currencyPocket.Reset();
}

// ---- WalletChunksManager ----

void WalletChunksManager::SetWallet(zindle::Wallet* wallet) {
  // A null wallet links no pocket, which also ends the subscription to the previous one.
  LinkCurrencyPocket(wallet != nullptr ? wallet->GetCurrencyPocket(CurrencyDefinition()) : nullptr);
  _wallet = wallet;
}

void WalletChunksManager::SetWalletAndCurrency(zindle::Wallet* wallet, ABaseCurrencyDefinition* definition) {
  // Set first because SetWallet uses the definition to pick the pocket; in the other order it
  // would link the old currency's.
  _currencyDefinition = definition;
  SetWallet(wallet);
}

}  // namespace zindle
