/*
 * Implements the pool as a stack of handles whose top is the end of the vector. TakeOut pops a
 * live object or makes a new one, then HandOut activates it through the OnTakenOut hook; Recycle
 * runs OnWillRecycle, reparents, pushes and then deactivates through OnRecycled. Hooks and
 * component callbacks can destroy the object they are given, so liveness is checked again after
 * them. Initialize must come before TakeOut and Recycle, while Destroy drops the list but leaves
 * the pool marked as initialised.
 */
#include "core/pools/pooled_objects.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "core/pools/i_pooled_object.h"
#include "platform/engine/log.h"

namespace zindle {

PooledObjects::~PooledObjects() = default;

void PooledObjects::Initialize(std::string objectID, const engine::Template* prefab, int count,
                               bool instantiate, engine::Transform* parentTransform) {
  if (_initialized) return;
  _prefab = prefab;
  ObjectID = std::move(objectID);
  ParentTransform = parentTransform;
  RecycleToParentTransform = parentTransform != nullptr;
  const int capacity = std::max(count, 0);
  _objectPool.emplace();
  _objectPool->reserve(static_cast<std::size_t>(capacity));
  if (instantiate) {
    for (int i = 0; i < capacity; ++i) {
      engine::GameObject* made = parentTransform != nullptr ? GetNew(parentTransform, false) : GetNew();
      if (made != nullptr) _objectPool->emplace_back(made);
    }
  }
  // Set last: if making an instance throws, the pool stays uninitialised and Initialize can be
  // called again, starting with a fresh list.
  _initialized = true;
}

void PooledObjects::RequireInitialized() const {
  if (!_initialized) throw std::runtime_error("[PooledObjects] Pool not initialized!");
}

// Needed only when an instance has to be made, so a pool without a template can still hand out
// objects that are waiting.
const engine::Template* PooledObjects::RequirePrefab() const {
  const engine::Template* prefab = _prefab.Get();
  if (prefab == nullptr) {
    throw std::invalid_argument("[PooledObjects] GetNew() - pool '" + ObjectID +
                                "' has no template to make from");
  }
  return prefab;
}

engine::GameObject* PooledObjects::Created(engine::GameObject* obj) {
  // The template's factory may have destroyed what it built.
  if (obj == nullptr) return nullptr;
  OnCreated(obj);
  // Null when an OnCreated override destroyed the new object; Initialize then leaves it out, so
  // the pool may start with fewer than count.
  return obj->IsAlive() ? obj : nullptr;
}

engine::GameObject* PooledObjects::GetNew() { return Created(engine::Instantiate(RequirePrefab())); }

engine::GameObject* PooledObjects::GetNew(engine::Transform* parent, bool worldPositionStays) {
  const engine::Template* prefab = RequirePrefab();
  if (!worldPositionStays || parent == nullptr) return Created(engine::Instantiate(prefab, parent));
  // Made without a parent first, so the template's pose is taken as a world pose, which SetParent
  // then preserves.
  engine::GameObject* obj = engine::Instantiate(prefab);
  if (obj != nullptr) obj->GetTransform()->SetParent(parent, true);
  return Created(obj);
}

engine::GameObject* PooledObjects::GetNew(engine::Transform* parent, const glm::vec3& position,
                                          const glm::quat& rotation) {
  return Created(engine::Instantiate(RequirePrefab(), position, rotation, parent));
}

engine::GameObject* PooledObjects::GetFromPool() {
  if (!_objectPool) return nullptr;
  // Dead entries are discarded along the way: with A, B, C waiting and C destroyed, C is dropped,
  // B is returned and A stays.
  while (!_objectPool->empty()) {
    engine::Ref<engine::GameObject> top = std::move(_objectPool->back());
    _objectPool->pop_back();
    // One on its way out this frame is as good as gone.
    engine::GameObject* obj = top.Get();
    if (obj != nullptr && !obj->IsDestroyRequested()) return obj;
  }
  return nullptr;
}

engine::GameObject* PooledObjects::HandOut(engine::GameObject* obj) {
  if (obj == nullptr) return nullptr;
  OnTakenOut(obj);
  // A caller of TakeOut can therefore get null even though an object was found or made.
  return obj->IsAlive() ? obj : nullptr;
}

engine::GameObject* PooledObjects::TakeOut() {
  RequireInitialized();
  engine::GameObject* obj = GetFromPool();
  if (obj == nullptr) obj = GetNew(ParentTransform.Get(), false);
  return HandOut(obj);
}

engine::GameObject* PooledObjects::TakeOut(engine::Transform* parent, bool worldPositionStays) {
  RequireInitialized();
  engine::GameObject* obj = GetFromPool();
  if (obj != nullptr) {
    obj->GetTransform()->SetParent(parent, worldPositionStays);
  } else {
    obj = GetNew(parent, false);
  }
  return HandOut(obj);
}

engine::GameObject* PooledObjects::TakeOut(engine::Transform* parent, const glm::vec3& position,
                                           const glm::quat& rotation) {
  RequireInitialized();
  engine::GameObject* obj = GetFromPool();
  if (obj != nullptr) {
    engine::Transform* t = obj->GetTransform();
    t->SetParent(parent, true);
    // The pose is set after the reparenting, so it is a world pose under the new parent and
    // replaces the one the object was recycled with.
    t->SetPositionAndRotation(position, rotation);
  } else {
    obj = GetNew(parent, position, rotation);
  }
  return HandOut(obj);
}

// Reads the list without checking that it exists, so callers must do that first, as Recycle does.
// The scan makes each recycle cost time in proportion to the number waiting.
bool PooledObjects::IsWaiting(const engine::GameObject* obj) const {
  return std::any_of(_objectPool->begin(), _objectPool->end(),
                     [obj](const engine::Ref<engine::GameObject>& r) { return r.Get() == obj; });
}

void PooledObjects::Recycle(engine::GameObject* obj) {
  RequireInitialized();
  if (!_objectPool || !engine::IsAlive(obj)) return;
  if (IsWaiting(obj)) {
    engine::Log::Warning("[PooledObjects] Recycle() - '" + obj->Name() + "' is already waiting in pool '" +
                         ObjectID + "'; the second recycle is ignored");
    return;
  }
  // Taken before the callback, so that liveness can be read afterwards without touching obj.
  const auto token = obj->Token();
  OnWillRecycle(obj);
  // The callback may have destroyed the object or the pool.
  if (!token->alive || !_objectPool) return;
  if (RecycleToParentTransform) obj->GetTransform()->SetParent(ParentTransform.Get(), false);
  // Listed before it is deactivated, so a second Recycle made during the deactivation finds it
  // waiting and is ignored.
  _objectPool->emplace_back(obj);
  OnRecycled(obj);
}

void PooledObjects::Destroy() {
  if (!_objectPool) return;
  // The list is moved out and reset before anything is destroyed, so a Recycle or Destroy
  // triggered by a destruction finds no list and returns, and the loop's vector cannot change
  // under it.
  std::vector<engine::Ref<engine::GameObject>> waiting = std::move(*_objectPool);
  _objectPool.reset();
  _prefab.Reset();
  for (const auto& r : waiting) engine::Destroy(r.Get());
}

int PooledObjects::CountInPool() const {
  if (!_objectPool) return 0;
  // Handles of objects destroyed while waiting stay in the list until popped, so the vector's size
  // could be higher than this count.
  return static_cast<int>(
      std::count_if(_objectPool->begin(), _objectPool->end(),
                    [](const engine::Ref<engine::GameObject>& r) { return r.Get() != nullptr; }));
}

void PooledObjects::OnCreated(engine::GameObject* obj) { obj->SetActive(false); }

void PooledObjects::OnTakenOut(engine::GameObject* obj) {
  const auto token = obj->Token();
  obj->SetActive(true);
  // Waking on activation may have destroyed it.
  if (!token->alive) return;
  if (auto* pooled = obj->GetComponent<IPooledObject>()) pooled->OnTakenOut();
}

void PooledObjects::OnWillRecycle(engine::GameObject* obj) {
  // The component is looked up on each call, so one added after the object was made is also told.
  if (auto* pooled = obj->GetComponent<IPooledObject>()) pooled->OnWillRecycle();
}

void PooledObjects::OnRecycled(engine::GameObject* obj) { obj->SetActive(false); }

}  // namespace zindle
