// The restart window as the game builds it: its continue offer wears a dynamic-material tint and a
// highlight sweep that comes and goes.

#include <gtest/gtest.h>

#include <filesystem>

#include "content/level_windows_content.h"
#include "content/play/game_session.h"
#include "platform/engine/game_object.h"
#include "platform/engine/resources.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/transform.h"
#include "tests/support/data_directory.h"
#include "visuals/materials/dynamic_material.h"
#include "visuals/shading/dynamic_shader_core.h"

namespace {

namespace fs = std::filesystem;

// Searches depth first, the start object included, and returns the first match. With duplicate
// names the one in the earlier branch wins; null means none was found.
engine::GameObject* FindByName(engine::Transform* t, const std::string& name) {
  if (t->GetGameObject()->Name() == name) return t->GetGameObject();
  for (int i = 0; i < t->ChildCount(); ++i) {
    if (engine::GameObject* found = FindByName(t->GetChild(i), name)) return found;
  }
  return nullptr;
}

class RestartWindowLookTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = test_support::MakeFreshDataDirectory("zindle-looks");
    ASSERT_FALSE(dir_.empty());
  }
  void TearDown() override { test_support::LeaveDataDirectory(dir_); }
  fs::path dir_;
};

TEST_F(RestartWindowLookTest, TheContinueOfferIsTintedAndShinesFromTimeToTime) {
  zindle::content::GameSession game(dir_);
  ASSERT_TRUE(game.ReachedMain());
  // The window is created straight from its resource path, so no missed goal is needed to see it.
  engine::GameObject* window = engine::Instantiate("Windows/RestartLevel");
  engine::GameObject* button = FindByName(window->GetTransform(), "ContinueVideoButton");
  ASSERT_NE(button, nullptr);
  auto* look = button->GetComponent<zindle::visuals::DynamicMaterial>();
  auto* image = button->GetComponent<engine::Image>();
  ASSERT_NE(look, nullptr);
  EXPECT_EQ(look->GetColorCode(), zindle::content::kContinueOfferLook);

  // The shader core is fetched anew on each call and may still be null, which counts as not
  // shining.
  auto shining = [&] { return look->GetShaderCore() != nullptr && look->GetShaderCore()->shiny(); };
  ASSERT_TRUE(game.RunUntil(shining, 120));
  // The wait watches the shader core, while the checks read the image's material, so the material
  // gets two frames to follow.
  game.Player().RunFrames(2);
  ASSERT_NE(image->material(), nullptr);
  EXPECT_TRUE(image->material()->IsKeywordEnabled("SHINY"));
  EXPECT_EQ(image->material()->GetTexture("_MainTex2"), "ShinyClassic");
  EXPECT_EQ(image->color(), look->Color);

  // Off and then on again: the last wait proves that the sweep repeats and is not a single flash.
  // In the pause only SHINY goes; the tint must stay.
  ASSERT_TRUE(game.RunUntil([&] { return !shining(); }, 240));
  game.Player().RunFrames(1);
  EXPECT_FALSE(image->material()->IsKeywordEnabled("SHINY"));
  EXPECT_TRUE(image->material()->IsKeywordEnabled("TINT"));
  EXPECT_TRUE(game.RunUntil(shining, 240));
}

}  // namespace
