/*
 * Hands the editor's presets to the game's pools when the component starts; where the game offers
 * no pools, it makes none and reports nothing.
 */
#include "gameplay/pool_setup/spawn_pool_initializer.h"

#include "core/pools/game_object_pools.h"
#include "gameplay/root/zindle_game.h"

namespace zindle {

void SpawnPoolInitializer::Start() {
  GameObjectPools* pools = ZindleGame::SpawnPools();
  if (pools == nullptr) return;
  for (const SpawnPoolPreset& preset : SpawnPools) {
    pools->CreatePool(preset.ObjectID, preset.Prefab.Get(), preset.Capacity, preset.Instantiate,
                      preset.InitialParent.Get());
  }
}

}  // namespace zindle
