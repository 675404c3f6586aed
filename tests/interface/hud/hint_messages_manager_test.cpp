// The toasts: spawned from the root's "hintMessages" pool at a position on a canvas, drifting to
// the middle, returned to the pool by their animation, and the terms read off the scene's hint
// manager.

#include "interface/hud/hint_messages_manager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "interface/hud/hint_message_controller.h"
#include "tests/interface/hud/hud_test_support.h"

namespace {

using zindle::HintMessagesManager;

// The fixture registers just the toast template. Pool, canvas and hint manager are left to each
// test, so that their absence can be tested too.
class HintMessagesTest : public hudtest::HudTest {
 protected:
  void SetUp() override {
    HudTest::SetUp();
    toastTemplate = hudtest::RegisterToastTemplate();
  }

  engine::Template* toastTemplate = nullptr;
};

// ---- terms ----

TEST_F(HintMessagesTest, TheTermsAndColourAreTheSceneManagersAndEmptyWithoutOne) {
  EXPECT_EQ(HintMessagesManager::TryAgainLaterTerm(), "");
  EXPECT_EQ(HintMessagesManager::InsufficientFundsTerm(), "");
  // With no manager in the scene the colour falls back to opaque white instead of failing.
  EXPECT_EQ(HintMessagesManager::ColorNegative(), glm::vec4(1.0f));
  // This check comes after the getters, so a manager created by one of them would be noticed.
  EXPECT_EQ(HintMessagesManager::Instance(), nullptr) << "reading the terms creates no manager";

  hudtest::MakeHintManager();
  EXPECT_EQ(HintMessagesManager::TryAgainLaterTerm(), hudtest::kTryAgainLater);
  EXPECT_EQ(HintMessagesManager::UnavailableOfflineTerm(), hudtest::kUnavailableOffline);
  EXPECT_EQ(HintMessagesManager::InsufficientFundsTerm(), hudtest::kInsufficientFunds);
  EXPECT_EQ(HintMessagesManager::QuestNotFinishedTerm(), hudtest::kQuestNotFinished);
  EXPECT_EQ(HintMessagesManager::ColorNegative(), hudtest::kNegative);
}

// ---- spawning ----

TEST_F(HintMessagesTest, AToastIsPlacedOnTheCanvasAtThePositionAndDrawnInItsSortingLayer) {
  hudtest::MakeToastPool(toastTemplate);
  engine::Canvas* canvas = hudtest::MakeCanvas();
  // The canvas is scaled and moved so that world and local values differ. The world point (40, 30,
  // 1) is (17.5, 12.5, 0.5) in the canvas's own space, and a mix-up of the two fails below.
  canvas->GetTransform()->SetLocalScale(glm::vec3(2.0f));
  canvas->GetTransform()->SetPosition({5.0f, 5.0f, 0.0f});

  engine::GameObject* toast = HintMessagesManager::SpawnMessage("Hints/Any", hudtest::kNegative, {40.0f, 30.0f, 1.0f}, canvas);
  ASSERT_NE(toast, nullptr);
  EXPECT_EQ(toast->GetTransform()->parent(), canvas->GetTransform());
  EXPECT_TRUE(toast->activeSelf());
  EXPECT_EQ(toast->GetTransform()->position(), glm::vec3(40.0f, 30.0f, 1.0f));
  // A local scale of one means the toast takes on the canvas's scale. Keeping its world size on a
  // canvas scaled by two would have left 0.5 here.
  EXPECT_EQ(toast->GetTransform()->localScale(), glm::vec3(1.0f));
  // The quaternion's w comes first, so this is no rotation.
  EXPECT_EQ(toast->GetTransform()->localRotation(), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));

  auto* controller = toast->GetComponent<zindle::HintMessageController>();
  EXPECT_EQ(controller->MessageLocalize->Term(), "Hints/Any");
  EXPECT_EQ(controller->MessageText->color(), hudtest::kNegative);
  EXPECT_EQ(controller->MessageCanvas->sortingLayerID(), 3);
  EXPECT_EQ(toast->layer(), 5);
  // The canvas's layer has to reach the toast's children as well as its root, or parts of one
  // toast would lie on different layers.
  EXPECT_EQ(toast->GetTransform()->Find("shadow")->GetGameObject()->layer(), 5);
}

TEST_F(HintMessagesTest, AToastDriftsTowardsTheMiddleEachFrameKeepingItsHeight) {
  hudtest::MakeToastPool(toastTemplate);
  engine::Canvas* canvas = hudtest::MakeCanvas();
  engine::GameObject* toast = HintMessagesManager::SpawnMessage("Hints/Any", hudtest::kNegative, {-80.0f, 30.0f, 2.0f}, canvas);
  std::vector<float> xs;
  for (int i = 0; i < 3; ++i) {
    Frames(1);
    xs.push_back(toast->GetTransform()->position().x);
    EXPECT_EQ(toast->GetTransform()->position().y, 30.0f);
    EXPECT_EQ(toast->GetTransform()->position().z, 2.0f);
  }
  // The template's lerp value is 0.5, so each frame halves the distance to the middle at x = 0:
  // -80 becomes -40, -20, then -10. Height and depth are left alone.
  EXPECT_EQ(xs, (std::vector<float>{-40.0f, -20.0f, -10.0f}));
}

TEST_F(HintMessagesTest, AToastGoesBackToThePoolWhenItsAnimationEndsAndIsReusedNext) {
  std::shared_ptr<zindle::PooledObjects> pool = hudtest::MakeToastPool(toastTemplate);
  engine::Canvas* canvas = hudtest::MakeCanvas();
  engine::GameObject* first = HintMessagesManager::SpawnMessage("Hints/First", hudtest::kNegative, {}, canvas);
  engine::GameObject* second = HintMessagesManager::SpawnMessage("Hints/Second", hudtest::kNegative, {}, canvas);
  // The first toast is still on screen, so the pool has to hand out another object.
  EXPECT_NE(first, second);
  EXPECT_EQ(hudtest::TermsOf(hudtest::ShownToasts(canvas)), (std::vector<std::string>{"Hints/First", "Hints/Second"}));

  // The toast animation lasts a second and ends with "Despawn".
  ASSERT_TRUE(player->RunUntil([&] { return hudtest::ShownToasts(canvas).empty(); }, 8));
  EXPECT_EQ(pool->CountInPool(), 2);

  engine::GameObject* again = HintMessagesManager::SpawnMessage("Hints/Again", hudtest::kNegative, {}, canvas);
  // Either returned toast will do, so the test does not tie the pool to an order of reuse.
  EXPECT_TRUE(again == first || again == second);
  // The reused toast must show its new term and nothing of the earlier message.
  EXPECT_EQ(hudtest::TermsOf(hudtest::ShownToasts(canvas)), (std::vector<std::string>{"Hints/Again"}));
  // Two toasts were back in the pool and one has been taken out again.
  EXPECT_EQ(pool->CountInPool(), 1);
}

// ---- without the set-up ----

TEST_F(HintMessagesTest, WithoutAPoolOrACanvasNothingIsShownAndAPoolMadeLaterIsFound) {
  engine::Canvas* canvas = hudtest::MakeCanvas();
  // Without a pool the call returns null and logs a warning, so callers have to expect a null
  // toast.
  EXPECT_EQ(HintMessagesManager::SpawnMessage("Hints/Any", hudtest::kNegative, {}, canvas), nullptr);
  EXPECT_EQ(logs.Count(engine::LogType::Warning, "no \"hintMessages\" pool"), 1);

  hudtest::MakeToastPool(toastTemplate);
  // The pool exists now, so this failure comes from the null canvas alone and has a warning of its
  // own.
  EXPECT_EQ(HintMessagesManager::SpawnMessage("Hints/Any", hudtest::kNegative, {}, nullptr), nullptr);
  EXPECT_EQ(logs.Count(engine::LogType::Warning, "no canvas"), 1);
  // The earlier failed lookup must not be remembered, or a pool made after it would never be used.
  EXPECT_NE(HintMessagesManager::SpawnMessage("Hints/Any", hudtest::kNegative, {}, canvas), nullptr);
}

TEST_F(HintMessagesTest, ANewRunUsesItsOwnPool) {
  // The shared pointer keeps the first run's pool alive after its root is gone, so its count can
  // still be read at the end.
  std::shared_ptr<zindle::PooledObjects> firstRunPool = hudtest::MakeToastPool(toastTemplate);
  // This toast is never given back, which is why the first pool should end with a count of zero.
  HintMessagesManager::SpawnMessage("Hints/Any", hudtest::kNegative, {}, hudtest::MakeCanvas());

  // The next run: new scene objects, a new root and new pools.
  TearDown();
  SetUp();
  std::shared_ptr<zindle::PooledObjects> secondRunPool = hudtest::MakeToastPool(toastTemplate);
  engine::Canvas* canvas = hudtest::MakeCanvas();
  engine::GameObject* toast = HintMessagesManager::SpawnMessage("Hints/Any", hudtest::kNegative, {}, canvas);
  ASSERT_NE(toast, nullptr);
  // The toast is returned by hand, without waiting for its animation. Had the manager held on to
  // the first run's pool, the toast would not be counted in the second.
  HintMessagesManager::DespawnMessage(toast);
  EXPECT_EQ(secondRunPool->CountInPool(), 1);
  EXPECT_EQ(firstRunPool->CountInPool(), 0);
}

}  // namespace
