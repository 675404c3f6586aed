// The visual framework in the booted game: the interface frame fitted to the screen, the levels'
// coins moving, the after-level window's stars coming in.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "content/play/built_in_player.h"
#include "content/play/game_session.h"
#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"
#include "visuals/canvas/canvas_scaler_custom.h"
#include "visuals/motion/star_animation.h"
#include "visuals/transform/transform_animator_ultimate.h"

namespace {

using zindle::content::BuiltInPlayer;
using zindle::content::GameSession;

class VisualsContentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    data = std::filesystem::temp_directory_path() / ("zindle-visuals-" + std::to_string(::getpid()));
    std::filesystem::remove_all(data);
  }
  void TearDown() override { std::filesystem::remove_all(data); }
  std::filesystem::path data;
};

TEST_F(VisualsContentTest, TheFrameIsFittedTheCoinsTurnAndTheStarsComeIn) {
  GameSession game(data);
  ASSERT_TRUE(game.ReachedMain());

  zindle::visuals::CanvasScalerCustom* frame = zindle::visuals::CanvasScalerCustom::Instance();
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(frame->GetGameObject()->Name(), "InterfaceFrame");
  EXPECT_FLOAT_EQ(frame->_CanvasScaleX, 1.0f);
  EXPECT_FLOAT_EQ(frame->_CanvasScaleY, 1.0f);
  EXPECT_FALSE(frame->m_Top);

  // The first level's coins: each turns its model, not itself.
  std::vector<zindle::visuals::TransformAnimatorUltimate*> coins;
  ASSERT_TRUE(game.RunUntil(
      [&] {
        coins = engine::FindObjectsOfType<zindle::visuals::TransformAnimatorUltimate>();
        return !coins.empty();
      },
      600));
  engine::Transform* model = coins.front()->Target.Get();
  ASSERT_NE(model, nullptr);
  EXPECT_EQ(model->parent(), coins.front()->GetTransform());
  const glm::quat before = model->localRotation();
  const glm::quat itemBefore = coins.front()->GetTransform()->localRotation();
  game.Player().RunFrames(10);
  EXPECT_NE(model->localRotation(), before);
  EXPECT_EQ(coins.front()->GetTransform()->localRotation(), itemBefore);

  // Play the level until the after-level window shows its stars, then leave it open a while.
  BuiltInPlayer bot(3, [](const std::string&) {}, 0.0f);
  std::vector<zindle::visuals::StarAnimation*> stars;
  ASSERT_TRUE(game.RunUntil(
      [&] {
        stars = engine::FindObjectsOfType<zindle::visuals::StarAnimation>();
        return !stars.empty();
      },
      60 * 120, [&] { bot.Frame(); }));
  game.Player().RunFrames(60);
  int shown = 0;
  for (const auto& star : stars.front()->sprites) shown += star && star->Enabled() ? 1 : 0;
  EXPECT_EQ(shown, 3);
}

}  // namespace
