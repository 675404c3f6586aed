/*
 * Loads the switcher asset in the background and passes world skins on to it. ApplySkin wraps each
 * request in a closure, which runs at once or waits in a list that OnSwitcherLoaded empties when
 * the load ends.
 */
#include "gameplay/skins/runtime_world_skin_switcher.h"

#include <utility>

#include "platform/engine/log.h"
#include "platform/engine/resources.h"

namespace zindle {

void RuntimeWorldSkinSwitcher::Awake() {
  AServiceManager<RuntimeWorldSkinSwitcher>::Awake();
  std::shared_ptr<engine::ResourceRequest> request =
      engine::Resources::LoadAsync<WorldSkinSwitcher>(_worldSkinSwitcherAssetRef);
  // The load may end after this component is gone; the reference then yields null and the result
  // is dropped.
  engine::Ref<RuntimeWorldSkinSwitcher> self(this);
  request->OnCompleted([self](engine::AsyncOperation& done) {
    auto* loaded = dynamic_cast<engine::ResourceRequest*>(&done);
    if (RuntimeWorldSkinSwitcher* s = self.Get())
      s->OnSwitcherLoaded(loaded == nullptr ? nullptr : loaded->GetAsset<WorldSkinSwitcher>());
  });
}

void RuntimeWorldSkinSwitcher::OnSwitcherLoaded(WorldSkinSwitcher* switcher) {
  if (switcher == nullptr) {
    engine::Log::Error("[RuntimeWorldSkinSwitcher] No world-skin switcher '" + _worldSkinSwitcherAssetRef +
                       "'; world skins are not applied");
  }
  _switcher = switcher;
  _isInitialized = true;
  // The flag is set and the list moved out before the loop, so an action that calls ApplySkin
  // again runs directly and does not grow the list being walked.
  std::vector<std::function<void()>> pending = std::move(_callbacksOnInitialized);
  _callbacksOnInitialized.clear();
  for (auto& action : pending) action();
}

void RuntimeWorldSkinSwitcher::ApplySkin(const WorldSkin* skin) {
  engine::Ref<const WorldSkin> wanted(skin);
  auto apply = [this, wanted, given = skin != nullptr] {
    WorldSkinSwitcher* switcher = _switcher.Get();
    // A skin that went meanwhile is not applied as "no skin".
    if (switcher != nullptr && (!given || wanted)) switcher->ApplySkin(wanted.Get());
  };
  if (_isInitialized) {
    apply();
  } else {
    _callbacksOnInitialized.push_back(std::move(apply));
  }
}

}  // namespace zindle
