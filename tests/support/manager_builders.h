#pragma once
// The window and screen managers as the tests build them: registered as the game's services and
// configured before they wake.

#include <functional>

#include "platform/engine/game_object.h"
#include "platform/engine/ui/rect_transform.h"
#include "view/screens/screen_manager.h"
#include "view/windows/window_manager.h"

namespace test_support {

// A window manager on an object of its own with its three layers ("TopUI", "MainUI",
// "BottomUI").
inline zindle::WindowManager* MakeWindowManager(const char* objectName,
                                                const std::function<void(zindle::WindowManager&)>& configure = {}) {
  engine::GameObject* go = engine::GameObject::Create(objectName);
  go->SetActive(false);
  auto* manager = go->AddComponent<zindle::WindowManager>();
  manager->RegInGlobalManager = true;
  manager->TopUI = engine::RectTransform::Create("TopUI", go->GetTransform());
  manager->MainUI = engine::RectTransform::Create("MainUI", go->GetTransform());
  manager->BottomUI = engine::RectTransform::Create("BottomUI", go->GetTransform());
  if (configure) configure(*manager);
  go->SetActive(true);
  return manager;
}

// A screen manager on an object named "screens" that preloads nothing by itself.
inline zindle::ScreenManager* MakeScreenManager(const std::function<void(zindle::ScreenManager&)>& configure = {}) {
  engine::GameObject* go = engine::GameObject::Create("screens");
  go->SetActive(false);
  auto* manager = go->AddComponent<zindle::ScreenManager>();
  manager->RegInGlobalManager = true;
  manager->PreloadTime = zindle::ScreensPreloadTime::Manual;
  if (configure) configure(*manager);
  go->SetActive(true);
  return manager;
}

}  // namespace test_support
