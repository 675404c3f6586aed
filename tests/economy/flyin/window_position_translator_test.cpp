/*
 * Builds a window manager with its own camera by hand, then checks that the window position
 * translator picks up that camera as the manager's root camera, is found as a service under its
 * own class alone, and converts a point exactly as the shared camera conversion does.
 */
#include "core/game/a_game.h"
#include "economy/flyin/window_position_translator.h"
#include "platform/engine/rendering/camera.h"
#include "tests/support/flyin_test_support.h"
#include "view/translators/camera_conversions.h"
#include "view/translators/camera_position_translator.h"
#include "view/windows/window_manager.h"

namespace flyin_test {
namespace {

TEST_F(FlyinTest, WindowPositionTranslatorUsesTheWindowManagersRootCamera) {
  engine::GameObject* windows = engine::GameObject::Create("Windows");
  // Held inactive so the registration flags and the three UI roots are in place before the manager
  // is enabled.
  windows->SetActive(false);
  auto* camera = windows->AddComponent<engine::Camera>();
  auto* manager = windows->AddComponent<zindle::WindowManager>();
  manager->RegInGlobalManager = true;
  manager->MoveUnderGlobalManager = false;
  manager->TopUI = engine::RectTransform::Create("TopUI", windows->GetTransform());
  manager->MainUI = engine::RectTransform::Create("MainUI", windows->GetTransform());
  manager->BottomUI = engine::RectTransform::Create("BottomUI", windows->GetTransform());
  windows->SetActive(true);
  Frames(1);
  ASSERT_EQ(manager->RootCamera(), camera);

  // Created after the manager, because it has the root camera as soon as the component is added.
  auto* translator = engine::GameObject::Create("translator")->AddComponent<zindle::WindowPositionTranslator>();
  EXPECT_EQ(translator->Camera.Get(), camera);
  EXPECT_EQ(zindle::AGame::Service<zindle::WindowPositionTranslator>(), translator);
  EXPECT_EQ(zindle::AGame::Service<zindle::CameraPositionTranslator>(), nullptr) << "under its own class only";
  const glm::vec3 world{1.0f, 2.0f, 5.0f};
  EXPECT_EQ(translator->WorldToScreen(world), zindle::CameraConversions::WorldToScreen(camera, world));
}

}  // namespace
}  // namespace flyin_test
