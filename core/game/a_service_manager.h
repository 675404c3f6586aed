#pragma once
// Scene components that register themselves as a service of type T when they wake.

#include "core/game/a_game.h"
#include "platform/engine/transform.h"

namespace zindle {

// The managers' base: registers under T only when RegInGlobalManager is set, optionally moving
// under the root so that it survives scene loads with it.
template <class T>
class AServiceManager : public engine::Behaviour {
 public:
  bool RegInGlobalManager = false;
  bool MoveUnderGlobalManager = true;

 protected:
  void Awake() override {
    if (!RegInGlobalManager) return;
    if (MoveUnderGlobalManager) {
      if (AGame* root = AGame::Instance()) GetTransform()->SetParent(root->GetTransform(), true);
    }
    AGame::RegisterService(ServiceType::Of<T>(), this);
  }
  void OnDestroy() override {
    // Removes the entry only while this very object is the registered one.
    AGame::UnregisterService(ServiceType::Of<T>(), this);
  }
};

// The plain variant: always registers under T.
template <class T>
class AService : public engine::Behaviour {
 protected:
  void Awake() override { AGame::RegisterService(ServiceType::Of<T>(), this); }
  void OnDestroy() override { AGame::UnregisterService(ServiceType::Of<T>(), this); }
};

}  // namespace zindle
