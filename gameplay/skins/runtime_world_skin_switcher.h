#pragma once
// The world-skin switcher as a service: when it wakes it registers itself and starts loading the
// switcher asset it names. Applications asked for before the load has ended wait and run in the
// order asked once it ends; after that they run at once. A failed load still ends the wait: the
// queued and later applications then do nothing.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/game/a_service_manager.h"
#include "gameplay/skins/world_skin.h"
#include "gameplay/skins/world_skin_switcher.h"
#include "platform/engine/object.h"

namespace zindle {

class RuntimeWorldSkinSwitcher : public AServiceManager<RuntimeWorldSkinSwitcher> {
 public:
  // The name of the switcher asset, loaded on demand.
  std::string _worldSkinSwitcherAssetRef;

  void ApplySkin(const WorldSkin* skin);
  // Null until loaded, and after a failed load.
  WorldSkinSwitcher* Switcher() const { return _switcher.Get(); }
  bool IsInitialized() const { return _isInitialized; }

 protected:
  void Awake() override;

 private:
  void OnSwitcherLoaded(WorldSkinSwitcher* switcher);

  engine::Ref<WorldSkinSwitcher> _switcher;
  std::vector<std::function<void()>> _callbacksOnInitialized;
  bool _isInitialized = false;
};

}  // namespace zindle
