#pragma once
// A registry of pools found by string id (exact, case-sensitive match). One registry is a global
// service of the game root; components may keep one of their own.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/pools/pooled_objects.h"
#include "platform/engine/component.h"
#include "platform/engine/object.h"

namespace zindle {

// An engine object only for its liveness: the root's service entry reads empty once the registry
// is freed.
class GameObjectPools : public engine::Object {
 public:
  GameObjectPools();
  ~GameObjectPools() override;

  // A new pool, initialised with these arguments (capacity as its count). Nothing, and no change,
  // when a pool of that id exists. Throws std::invalid_argument naming "CreatePool - prefab null"
  // for a null template.
  std::shared_ptr<PooledObjects> CreatePool(const std::string& objectID, const engine::Template* prefab,
                                            int capacity, bool instantiate, engine::Transform* initialParent);
  // The pool of that id, else CreatePool with these arguments.
  std::shared_ptr<PooledObjects> GetOrCreatePool(const std::string& objectID, const engine::Template* prefab,
                                                 int capacity, bool instantiate,
                                                 engine::Transform* initialParent);
  std::shared_ptr<PooledObjects> GetPool(const std::string& objectID) const;
  // Destroys the pool (see PooledObjects::Destroy) and removes it; nothing for an unknown id.
  // Whoever still holds the pool keeps a safe, empty one.
  void DestroyPool(const std::string& objectID);
  // The index of the first pool of that id; -1 when none.
  int GetPoolIndex(const std::string& objectID) const;
  // Nothing for -1; std::out_of_range for any other index outside the list.
  std::shared_ptr<PooledObjects> GetPoolAtIndex(int index) const;

 private:
  std::optional<std::vector<std::shared_ptr<PooledObjects>>> _pools;
  int _initialPoolsCapacity = 3;
};

// Covers scenes run without a root that brings its own registry: before its first frame it makes
// a registry and registers it with the root when the root has none, then removes itself.
class RegisterGlobalGameObjectPools : public engine::Behaviour {
 public:
  void Start() override;

  // Frees the registries made here. Run by the reload reset.
  static void ResetClassState();
};

}  // namespace zindle
