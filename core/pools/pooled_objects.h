#pragma once
// One pool: the inactive instances of one template, handed out last in, first out. Taking an
// object out activates it, recycling it deactivates it; an IPooledObject component on the object
// hears both.
//
// A pool is a plain object shared by whoever keeps it (GameObjectPools hands out shared_ptrs), so
// a pool that was destroyed stays safe to call: recycling into it leaves the object as it is.
// Waiting objects are held by handle, so one destroyed while it waits (with its scene or from
// outside) is dropped instead of being handed out.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/game_object.h"
#include "platform/engine/object.h"
#include "platform/engine/resources.h"
#include "platform/engine/transform.h"

namespace zindle {

class PooledObjects {
 public:
  // The pool's id in its registry.
  std::string ObjectID;
  // Where new instances are made and, when RecycleToParentTransform, where recycled objects go.
  engine::Ref<engine::Transform> ParentTransform;
  // A parent was passed to Initialize.
  bool RecycleToParentTransform = false;

  PooledObjects() = default;
  virtual ~PooledObjects();
  PooledObjects(const PooledObjects&) = delete;
  PooledObjects& operator=(const PooledObjects&) = delete;

  const engine::Template* Prefab() const { return _prefab.Get(); }
  void SetPrefab(const engine::Template* prefab) { _prefab = prefab; }

  // Effective once; later calls are ignored. With instantiate and count > 0, count inactive
  // instances are made now (under parentTransform when given). A negative count is taken as 0.
  void Initialize(std::string objectID, const engine::Template* prefab, int count, bool instantiate,
                  engine::Transform* parentTransform);

  // The most recently recycled live object, else a new instance; activated, then its
  // IPooledObject told. Throws std::runtime_error "[PooledObjects] Pool not initialized!" before
  // Initialize. A waiting object keeps the parent it was recycled under.
  engine::GameObject* TakeOut();
  // A waiting object is moved under parent (keeping its world pose when worldPositionStays); a new
  // one is made under parent as the template places it.
  engine::GameObject* TakeOut(engine::Transform* parent, bool worldPositionStays);
  // The object ends under parent at that world position and rotation.
  engine::GameObject* TakeOut(engine::Transform* parent, const glm::vec3& position,
                              const glm::quat& rotation);

  // Tells the object's IPooledObject while it is still active, moves it under ParentTransform
  // (local pose kept) when RecycleToParentTransform, puts it on top and deactivates it. Throws
  // like TakeOut before Initialize. Nothing after Destroy, for a null or destroyed object, or for
  // an object that is already waiting here (logged: handing one object to two owners would follow).
  void Recycle(engine::GameObject* obj);

  // Destroys the waiting objects and forgets the template and the waiting list; objects taken out
  // are not touched. Later recycles do nothing and taking out has no template to make from.
  void Destroy();

  // New inactive instances of the template; std::invalid_argument when there is none.
  engine::GameObject* GetNew();
  // Under parent; with worldPositionStays the template's pose is kept as the world pose.
  engine::GameObject* GetNew(engine::Transform* parent, bool worldPositionStays);
  engine::GameObject* GetNew(engine::Transform* parent, const glm::vec3& position, const glm::quat& rotation);
  // Pops the top live waiting object; nothing when none is left (or after Destroy).
  engine::GameObject* GetFromPool();

  bool IsInitialized() const { return _initialized; }
  // Live objects waiting in the pool.
  int CountInPool() const;

 protected:
  // Called on every new instance; deactivates it.
  virtual void OnCreated(engine::GameObject* obj);
  // Activates the object, then tells its IPooledObject.
  virtual void OnTakenOut(engine::GameObject* obj);
  // Tells the object's IPooledObject that it is about to go back.
  virtual void OnWillRecycle(engine::GameObject* obj);
  // Deactivates the object.
  virtual void OnRecycled(engine::GameObject* obj);

 private:
  void RequireInitialized() const;
  const engine::Template* RequirePrefab() const;
  engine::GameObject* Created(engine::GameObject* obj);
  engine::GameObject* HandOut(engine::GameObject* obj);
  bool IsWaiting(const engine::GameObject* obj) const;

  engine::Ref<const engine::Template> _prefab;
  // The top is the end. Missing before Initialize and after Destroy.
  std::optional<std::vector<engine::Ref<engine::GameObject>>> _objectPool;
  bool _initialized = false;
};

}  // namespace zindle
