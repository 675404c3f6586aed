#pragma once
// Class-level access to a few global assets and services. Their types belong to the layers above
// this one, so each accessor is a template whose default argument names the type: the lookup is
// made where the caller knows it. Each accepts only its own type.
//
//   RewardsManager, GiftsManager, PopupManager: the asset of that type in the global data
//   registry; null when the registry holds none.
//   WorldSkinSwitcher: the switcher held by the registered world-skin service (its Switcher()),
//   null while that service is not registered or has not loaded it.

#include <type_traits>
#include <utility>

#include "core/game/a_game.h"
#include "core/reload/global_data.h"

namespace zindle {

class RewardsManager;
class GiftsManager;
class PopupManager;
class RuntimeWorldSkinSwitcher;

class GlobalManagers {
 public:
  GlobalManagers() = delete;

  template <class T = zindle::RewardsManager>
  static T* RewardsManager() {
    static_assert(std::is_same_v<T, zindle::RewardsManager>);
    return GlobalData::Get<T>();
  }

  template <class T = zindle::GiftsManager>
  static T* GiftsManager() {
    static_assert(std::is_same_v<T, zindle::GiftsManager>);
    return GlobalData::Get<T>();
  }

  template <class T = zindle::PopupManager>
  static T* PopupManager() {
    static_assert(std::is_same_v<T, zindle::PopupManager>);
    return GlobalData::Get<T>();
  }

  template <class T = zindle::RuntimeWorldSkinSwitcher>
  static auto WorldSkinSwitcher() -> decltype(std::declval<T&>().Switcher()) {
    static_assert(std::is_same_v<T, zindle::RuntimeWorldSkinSwitcher>);
    T* service = AGame::Service<T>();
    if (service == nullptr) return {};
    return service->Switcher();
  }
};

}  // namespace zindle
