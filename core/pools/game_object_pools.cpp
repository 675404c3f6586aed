/*
 * Keeps pools in a list searched by id, and supplies a registry to a game root that has none.
 * Lookups go through GetPoolIndex, whose -1 means "no such pool" and which GetPoolAtIndex turns
 * into a null pointer. The list itself is made by the first CreatePool, so every lookup has to
 * cope with its absence. Registries made for a root are owned here in a static list until the
 * reload reset clears it.
 */
#include "core/pools/game_object_pools.h"

#include <stdexcept>
#include <utility>

#include "core/game/a_game.h"
#include "core/reload/domain_reload_handler.h"
#include "platform/engine/game_object.h"

namespace zindle {

namespace {
// The registries RegisterGlobalGameObjectPools made: the root holds services by handle, so they
// need an owner. One per root that lacked a registry.
std::vector<std::unique_ptr<GameObjectPools>>& MadeRegistries() {
  // A function-local static is built on first use, so it does not depend on the initialisation
  // order of other globals.
  static std::vector<std::unique_ptr<GameObjectPools>> made;
  return made;
}

// The constant exists for its initialiser, which registers the reset when the program's globals
// are set up.
const bool kResetMadeRegistries = DomainReloadHandler::RegisterClearOnReload(
    "RegisterGlobalGameObjectPools", [] { RegisterGlobalGameObjectPools::ResetClassState(); });
}  // namespace

GameObjectPools::GameObjectPools() : engine::Object("GameObjectPools") {}

GameObjectPools::~GameObjectPools() = default;

std::shared_ptr<PooledObjects> GameObjectPools::CreatePool(const std::string& objectID,
                                                           const engine::Template* prefab, int capacity,
                                                           bool instantiate,
                                                           engine::Transform* initialParent) {
  // Checked before the id, so a null template throws even when a pool of that id already exists.
  if (prefab == nullptr) throw std::invalid_argument("[GameObjectPools] CreatePool - prefab null");
  if (GetPoolIndex(objectID) >= 0) return nullptr;
  if (!_pools) {
    _pools.emplace();
    _pools->reserve(static_cast<std::size_t>(_initialPoolsCapacity));
  }
  auto pool = std::make_shared<PooledObjects>();
  pool->Initialize(objectID, prefab, capacity, instantiate, initialParent);
  // Added only after Initialize has returned, so a pool whose Initialize throws never enters the
  // list.
  _pools->push_back(pool);
  return pool;
}

std::shared_ptr<PooledObjects> GameObjectPools::GetOrCreatePool(const std::string& objectID,
                                                                const engine::Template* prefab, int capacity,
                                                                bool instantiate,
                                                                engine::Transform* initialParent) {
  // An existing pool is returned as it is: the template, capacity and parent passed here are then
  // ignored, and a null template does not throw.
  if (auto existing = GetPool(objectID)) return existing;
  return CreatePool(objectID, prefab, capacity, instantiate, initialParent);
}

std::shared_ptr<PooledObjects> GameObjectPools::GetPool(const std::string& objectID) const {
  return GetPoolAtIndex(GetPoolIndex(objectID));
}

void GameObjectPools::DestroyPool(const std::string& objectID) {
  const int index = GetPoolIndex(objectID);
  if (index < 0) return;
  // Out of the list first, so nothing the destruction triggers finds it half-destroyed.
  std::shared_ptr<PooledObjects> pool = (*_pools)[static_cast<std::size_t>(index)];
  _pools->erase(_pools->begin() + index);
  pool->Destroy();
}

int GameObjectPools::GetPoolIndex(const std::string& objectID) const {
  if (!_pools) return -1;
  // A linear search in creation order; DestroyPool's erase shifts later pools down, so an index is
  // good only until the next removal.
  for (std::size_t i = 0; i < _pools->size(); ++i) {
    if ((*_pools)[i]->ObjectID == objectID) return static_cast<int>(i);
  }
  return -1;
}

std::shared_ptr<PooledObjects> GameObjectPools::GetPoolAtIndex(int index) const {
  if (index == -1) return nullptr;
  if (!_pools || index < 0 || static_cast<std::size_t>(index) >= _pools->size()) {
    throw std::out_of_range("[GameObjectPools] GetPoolAtIndex() - index " + std::to_string(index) +
                            " is out of range");
  }
  return (*_pools)[static_cast<std::size_t>(index)];
}

void RegisterGlobalGameObjectPools::Start() {
  // Without a root (or once it quits) there is nobody to register with.
  if (AGame::Instance() != nullptr && !AGame::ApplicationIsQuitting() &&
      AGame::Service<GameObjectPools>() == nullptr) {
    // The list holds unique_ptrs, so the raw pointer given to the root stays valid when the vector
    // grows and moves its entries.
    GameObjectPools* pools = MadeRegistries().emplace_back(std::make_unique<GameObjectPools>()).get();
    AGame::RegisterService<GameObjectPools>(pools);
  }
  // Reached whether or not a registry was made.
  engine::Destroy(this);
}

void RegisterGlobalGameObjectPools::ResetClassState() { MadeRegistries().clear(); }

}  // namespace zindle
