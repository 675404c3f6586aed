// The frame-rate counter and its display.

#include "gameplay/debug/fps_counter.h"

#include <gtest/gtest.h>

#include <memory>

#include "core/reload/domain_reload_handler.h"
#include "platform/engine/game_object.h"
#include "platform/engine/player.h"

namespace {

using namespace zindle;

class FPSTest : public ::testing::Test {
 protected:
  void SetUp() override {
    DomainReloadHandler::OnRuntimeLoad();
    player = std::make_unique<engine::Player>();
  }
  void TearDown() override { player.reset(); }
  // Each call makes a new object that owns the counter, so the reference is good only while that
  // object lives.
  static FPSCounter& Counter() {
    auto* counter = engine::GameObject::Create("FPS")->AddComponent<FPSCounter>();
    counter->SetEnabled(false);
    return *counter;
  }
  std::unique_ptr<engine::Player> player;
};

TEST_F(FPSTest, TheCounterAveragesTheWholeBufferWithItsHighestAndLowest) {
  // Disabled: only the frames given here count.
  FPSCounter& counter = Counter();
  counter.frameRange = 4;
  counter.AddFrame(0.02f);  // 50
  // The sum is 50 over four slots, 12.5, cut to the whole number 12.
  EXPECT_EQ(counter.AverageFPS, 12) << "unwritten slots count as 0";
  EXPECT_EQ(counter.LowestFPS, 0);
  for (const float dt : {0.01f, 0.04f, 0.025f}) counter.AddFrame(dt);  // 100, 25, 40
  // 215 / 4 is 53.75, so 53 is expected. With each slot written, the lowest is now a real frame
  // and no longer 0.
  EXPECT_EQ(counter.AverageFPS, (50 + 100 + 25 + 40) / 4);
  EXPECT_EQ(counter.HighestFPS, 100);
  EXPECT_EQ(counter.LowestFPS, 25);
  // The fifth frame wraps round to the first slot. The sum becomes 167, and 167 / 4 gives 41.
  counter.AddFrame(0.5f);  // 2 replaces the oldest (50)
  EXPECT_EQ(counter.LowestFPS, 2);
  EXPECT_EQ(counter.AverageFPS, (2 + 100 + 25 + 40) / 4);
}

TEST_F(FPSTest, ARangeOfZeroUsesOneSlotAndAFrameWithoutTimeIsSkipped) {
  FPSCounter& counter = Counter();
  counter.frameRange = 0;
  counter.AddFrame(0.0f);
  // The range is corrected and the buffer made even though the frame itself is skipped. A frame of
  // no time has no rate, as 1 / 0 would be needed.
  EXPECT_EQ(counter.frameRange, 1);
  EXPECT_EQ(counter.Buffer().size(), 1u);
  EXPECT_EQ(counter.AverageFPS, 0);
  counter.AddFrame(0.05f);
  EXPECT_EQ(counter.AverageFPS, 20);
  counter.frameRange = 3;
  counter.AddFrame(0.1f);
  EXPECT_EQ(counter.Buffer().size(), 3u) << "a changed range starts a new buffer";
  // The new frame is worth 10 and the other two slots are empty, so 10 / 3 gives 3. Had the old 20
  // been carried over, the average would be 10.
  EXPECT_EQ(counter.AverageFPS, 3);
}

TEST_F(FPSTest, TheDisplayShowsTheAverageEveryHalfSecondInItsSortingAndPointingMovesTheCounter) {
  player->SetManualDelta(0.1f);
  engine::GameObject* go = engine::GameObject::Create("FPS");
  // Inactive until the display has its renderer. The sorting is checked right after activation,
  // before a frame has run.
  go->SetActive(false);
  auto* counter = go->AddComponent<FPSCounter>();
  auto* text = go->AddComponent<engine::TextMesh>();
  auto* display = go->AddComponent<FPSDisplay>();
  display->_meshRenderer = go->AddComponent<engine::MeshRenderer>();
  go->SetActive(true);
  EXPECT_EQ(display->_meshRenderer->sortingLayerName(), "UI");
  EXPECT_EQ(display->_meshRenderer->sortingOrder(), 1000);
  player->Step();
  EXPECT_EQ(text->text(), "fps: " + std::to_string(counter->AverageFPS));
  const std::string first = text->text();
  // These frames add 0.3 s, short of the half second. The next three bring it to 0.6 s, past it.
  player->RunFrames(3);
  EXPECT_EQ(text->text(), first) << "not before half a second";
  player->RunFrames(3);
  EXPECT_EQ(text->text(), "fps: " + std::to_string(counter->AverageFPS));
  // The counter is enabled here and takes in the player's frames, 10 fps each. Its average still
  // climbs as empty slots fill, so the refreshed text must differ.
  EXPECT_NE(text->text(), first);

  engine::PointerEventData pointer;
  // The test checks bounds and not a set place, so it moves the counter twenty times to try more
  // than one position.
  for (int i = 0; i < 20; ++i) {
    counter->OnPointerEnter(pointer);
    const glm::vec3 p = counter->GetTransform()->position();
    EXPECT_GE(p.x, -5.55f);
    EXPECT_LE(p.x, 4.45f);
    EXPECT_GE(p.y, -2.36f);
    EXPECT_LE(p.y, 3.12f);
    EXPECT_EQ(p.z, 0.0f);
  }
}

}  // namespace
