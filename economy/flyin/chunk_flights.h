#pragma once
// What both families of fly-in share: the chunk pools of the object-pool service, and the book of
// chunks on their way. Every amount a request carries reaches the counter exactly once: when its
// chunk lands, or at once when the chunk cannot fly (no pool, a chunk without a rect transform)
// or its flight is cut short (its object or its manager destroyed).

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/pools/game_object_pools.h"
#include "core/variables/a_variable.h"
#include "platform/engine/game_object.h"
#include "platform/engine/resources.h"
#include "platform/engine/transform.h"
#include "platform/engine/ui/rect_transform.h"
#include "platform/engine/ui/graphic.h"
#include "platform/tween/tween.h"

namespace zindle::flyin {

// The registered pool service; with createIfMissing one is made and registered when there is
// none (and a root to register with). The ones made here live until the reload reset.
GameObjectPools* PoolService(bool createIfMissing);
void ResetMadePoolServices();

// Truncated toward zero and held within the int range (not a number gives 0).
int TruncateToInt(double value);
// current - previous, held within the int range.
int ClampedDifference(int current, int previous);
// ceil(delta / desired) in single precision, as the chunks of a single-currency request are sized;
// a desired count below 1 counts as 1.
int SingleChunkMinimum(int delta, int desiredChunkCount);

// A graphic's colour alpha.
void SetAlpha(engine::Graphic* graphic, float alpha);
// A fade of the colour alpha on real time, linked to the graphic; empty without one.
engine::Tween FadeAlpha(engine::Graphic* graphic, float alpha, float duration);
// A move of the world y on real time, linked to the transform.
engine::Tween MoveY(engine::Transform* transform, float y, float duration);
// A tween of the local scale to a uniform one, for a chunk's sequence (which sets its update and
// link).
engine::Tween ScaleTo(engine::Transform* transform, float scale, float duration);

// Where a manager's chunks live: its ParentTransform, else its own transform.
template <class Manager>
engine::Transform* ChunkParent(const Manager& manager) {
  if (engine::RectTransform* parent = manager.ParentTransform.Get()) return parent->GetTransform();
  return manager.GetTransform();
}

class ChunkPools {
 public:
  struct Setup {
    std::string additionID;
    const engine::Template* additionPrefab = nullptr;
    int additionSize = 0;
    std::string subtractionID;
    const engine::Template* subtractionPrefab = nullptr;
    int subtractionSize = 0;
    engine::Transform* parent = nullptr;
    bool createServiceIfMissing = true;
  };

  // The pools of the service by id, made (pre-filled under the parent) when missing. Without a
  // service, nothing. A pool whose template is missing stays none.
  void Prepare(const Setup& setup);
  // The show step of both managers: ParentTransform defaults to the manager's own rect transform,
  // then both pools are prepared under the chunks' parent from the manager's pool settings.
  template <class Manager>
  void PrepareFor(Manager& manager, int additionSize, int subtractionSize) {
    if (!manager.ParentTransform) manager.ParentTransform = manager.template GetComponent<engine::RectTransform>();
    Setup setup;
    setup.additionID = manager.AdditionPoolUniqueID;
    setup.additionPrefab = manager.AdditionChunkPrefab.Get();
    setup.additionSize = additionSize;
    setup.subtractionID = manager.SubtractionPoolUniqueID;
    setup.subtractionPrefab = manager.SubtractionChunkPrefab.Get();
    setup.subtractionSize = subtractionSize;
    setup.parent = ChunkParent(manager);
    setup.createServiceIfMissing = manager.CreateGlobalPoolIfMissing;
    Prepare(setup);
  }
  // Destroys both pools in the service (the subtraction one only when its id differs) and
  // forgets them.
  void Release();

  // None when there is no pool, or it was destroyed meanwhile (by another manager sharing its id).
  PooledObjects* Addition() const { return Usable(_addition.get()) ? _addition.get() : nullptr; }
  PooledObjects* Subtraction() const { return Usable(_subtraction.get()) ? _subtraction.get() : nullptr; }
  const std::shared_ptr<PooledObjects>& AdditionPool() const { return _addition; }
  const std::shared_ptr<PooledObjects>& SubtractionPool() const { return _subtraction; }

  static bool Usable(const PooledObjects* pool) {
    return pool != nullptr && (pool->Prefab() != nullptr || pool->CountInPool() > 0);
  }
  // A chunk out of a usable pool, under the parent and inactive; none when the pool gives none or
  // the chunk has no rect transform (that one goes back).
  static engine::GameObject* TakeChunk(const std::shared_ptr<PooledObjects>& pool, engine::Transform* parent);
  // Back into its pool, or destroyed when the pool is gone.
  static void RecycleOrDestroy(const std::shared_ptr<PooledObjects>& pool, engine::GameObject* chunk);

 private:
  static std::shared_ptr<PooledObjects> Take(GameObjectPools* service, const std::string& id,
                                             const engine::Template* prefab, int size, engine::Transform* parent);

  std::shared_ptr<PooledObjects> _addition;
  std::shared_ptr<PooledObjects> _subtraction;
  std::string _additionID;
  std::string _subtractionID;
};

// A chunk on its way and what its landing does (credit the counter, count it, settle a promise).
struct ChunkFlight {
  engine::Ref<engine::GameObject> chunk;
  engine::Tween sequence;
  std::function<void()> land;
  bool landed = false;

  // Runs the landing once; false when it had run already.
  bool Land();
};

class FlightBook {
 public:
  std::shared_ptr<ChunkFlight> Add(engine::GameObject* chunk, std::function<void()> land);
  void Remove(const ChunkFlight* flight);
  // Flights whose chunk object was destroyed land now.
  void LandLost();
  // Every flight lands now; the sequences stop and the chunk objects go.
  void LandAll();
  int Count() const { return static_cast<int>(_flights.size()); }

 private:
  std::vector<std::shared_ptr<ChunkFlight>> _flights;
};

}  // namespace zindle::flyin
