// The level loading overlay frame by frame on a manual clock: transparent and out of the way of
// input at start, and fades that follow their ease on scaled time and end exactly on the target.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/reload/domain_reload_handler.h"
#include "interface/game_screens/level_loading_overlay.h"
#include "platform/engine/game_object.h"
#include "platform/engine/player.h"
#include "platform/engine/time.h"
#include "platform/engine/ui/image.h"

namespace zindle {
// Something to run routines on.
class GameControlForTests : public engine::Behaviour {};
}  // namespace zindle

namespace {

using zindle::LevelLoadingOverlay;

class LevelLoadingOverlayTest : public ::testing::Test {
 protected:
  // An exact binary fraction, so that the elapsed time adds up without rounding.
  static constexpr float kFrame = 0.125f;

  void SetUp() override {
    // Resets the static state, the overlay's instance included, before the player and its objects
    // exist, so that nothing from an earlier test shows through.
    zindle::DomainReloadHandler::OnRuntimeLoad();
    player = std::make_unique<engine::Player>();
    // Each step now advances the clock by exactly 0.125 s, whatever the real time, so a fade of
    // 0.5 s takes four frames.
    player->SetManualDelta(kFrame);
    engine::GameObject* go = engine::GameObject::Create("LoadingOverlay");
    go->SetActive(false);
    image = go->AddComponent<engine::Image>();
    // Opaque on purpose: the transparent start that the tests see is then the overlay's own work
    // and not the image's default.
    image->SetColor({0.0f, 0.0f, 0.0f, 1.0f});
    overlay = go->AddComponent<LevelLoadingOverlay>();
    overlay->BlackOverlay = image;
    go->SetActive(true);
  }

  void TearDown() override {
    // The player goes first, so that objects torn down with it cannot leave static state behind
    // after the reset.
    player.reset();
    zindle::DomainReloadHandler::OnRuntimeLoad();
  }

  float Alpha() const { return image->color().a; }

  std::unique_ptr<engine::Player> player;
  engine::Image* image = nullptr;
  LevelLoadingOverlay* overlay = nullptr;
};

TEST_F(LevelLoadingOverlayTest, ItStartsTransparentAndLetsInputThroughAndIsTheInstance) {
  EXPECT_EQ(Alpha(), 0.0f);
  // The colour is still black, so starting up changed the alpha alone.
  EXPECT_EQ(image->color().r, 0.0f);
  EXPECT_FALSE(image->raycastTarget());
  EXPECT_EQ(LevelLoadingOverlay::Instance(), overlay);
  EXPECT_FLOAT_EQ(overlay->FadeOutDuration, 0.5f);
  EXPECT_FLOAT_EQ(overlay->FadeInDuration, 0.5f);
  EXPECT_EQ(overlay->FadeEase, engine::Ease::InOutCubic);
}

TEST_F(LevelLoadingOverlayTest, AFadeFollowsItsEaseFrameByFrameAndEndsExactlyOnTheTarget) {
  struct Case {
    float from, to, duration;
    engine::Ease ease;
    // The alpha after the call, then after each frame; the last is the end.
    std::vector<float> alphas;
    bool catchesInput;
  };
  const Case cases[] = {
      // In-out cubic at 0, 1/4, 1/2, 3/4 of the way.
      {0.0f, 1.0f, 0.5f, engine::Ease::InOutCubic, {0.0f, 0.0625f, 0.5f, 0.9375f, 1.0f}, true},
      {1.0f, 0.0f, 0.5f, engine::Ease::InOutCubic, {1.0f, 0.9375f, 0.5f, 0.0625f, 0.0f}, false},
      {0.4f, 0.0f, 0.25f, engine::Ease::Linear, {0.4f, 0.2f, 0.0f}, false},
      {0.0f, 0.5f, 0.3f, engine::Ease::Linear, {0.0f, 0.5f * 0.125f / 0.3f, 0.5f * 0.25f / 0.3f, 0.5f}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.from);
    overlay->FadeEase = c.ease;
    image->SetColor({0.0f, 0.0f, 0.0f, c.from});
    // The routine runs up to its first wait inside this call, so the alpha recorded next is the
    // value at the start of the fade.
    engine::Coroutine fade = overlay->StartCoroutine(overlay->FadeToAlpha(c.to, c.duration));
    std::vector<float> seen{Alpha()};
    // The limit of 20 ends the loop when a fade never finishes, and the size check below then
    // fails instead of the test hanging.
    while (fade.IsRunning() && seen.size() < 20) {
      player->Step();
      seen.push_back(Alpha());
    }
    // One value for the start and one per frame: 0.5 s gives 5. For 0.3 s the frames fall at
    // 0.125, 0.25 and 0.375, so the third one passes the end and the count is 4.
    ASSERT_EQ(seen.size(), c.alphas.size());
    for (std::size_t i = 0; i < seen.size(); ++i) EXPECT_NEAR(seen[i], c.alphas[i], 1e-5f) << "frame " << i;
    // Compared without tolerance: the last frame has to set the target itself, even when the time
    // overshoots as 0.375 does for 0.3.
    EXPECT_EQ(Alpha(), c.to) << "exactly the target";
    // Input is caught whenever the target is above zero, so a half-transparent end at 0.5 catches
    // it too.
    EXPECT_EQ(image->raycastTarget(), c.catchesInput);
  }
}

TEST_F(LevelLoadingOverlayTest, AFadeOfNoDurationEndsInTheStepOfTheCall) {
  // Opaque and catching input, the reverse of the target, so both have to be changed by the call
  // itself since no frame is run.
  image->SetColor({0.0f, 0.0f, 0.0f, 1.0f});
  image->SetRaycastTarget(true);
  engine::Coroutine fade = overlay->StartCoroutine(overlay->FadeToAlpha(0.0f, 0.0f));
  EXPECT_FALSE(fade.IsRunning());
  EXPECT_EQ(Alpha(), 0.0f);
  EXPECT_FALSE(image->raycastTarget());
}

TEST_F(LevelLoadingOverlayTest, AFadeStandsStillWhileTheTimeScaleIsZero) {
  player->SetTimeScale(0.0f);
  engine::Coroutine fade = overlay->StartCoroutine(overlay->FadeToAlpha(1.0f, 0.5f));
  // Twenty frames would be 2.5 s at normal scale, five times the fade, so it is only the scaled
  // time that holds it at the start.
  player->RunFrames(20);
  EXPECT_TRUE(fade.IsRunning());
  EXPECT_EQ(Alpha(), 0.0f);
  EXPECT_FALSE(image->raycastTarget());
  player->SetTimeScale(1.0f);
  // Four frames of 0.125 s are the full 0.5 s, so the frames spent at scale zero added nothing to
  // the elapsed time.
  player->RunFrames(4);
  EXPECT_FALSE(fade.IsRunning());
  EXPECT_EQ(Alpha(), 1.0f);
  EXPECT_TRUE(image->raycastTarget());
}

// The level manager's use: out to black while one level goes, back in while the next comes.
TEST_F(LevelLoadingOverlayTest, ACallerRunsAFadeOutAndAFadeInOneAfterTheOther) {
  std::vector<int> ends;
  // The overlay and the list are passed as parameters because a coroutine copies those into its
  // frame. Captures would stay in the lambda object, which would then have to outlive the routine.
  auto transition = [](LevelLoadingOverlay* o, std::vector<int>* marks) -> engine::Routine {
    co_await o->FadeToAlpha(1.0f, o->FadeOutDuration);
    marks->push_back(engine::Time::frameCount());
    co_await o->FadeToAlpha(0.0f, o->FadeInDuration);
    marks->push_back(engine::Time::frameCount());
  };
  const int start = engine::Time::frameCount();
  engine::Coroutine run = overlay->StartCoroutine(transition(overlay, &ends));
  // The two fades need eight frames, so ten leave room for a late end, which the exact frame
  // counts below would then report.
  player->RunFrames(10);
  EXPECT_FALSE(run.IsRunning());
  ASSERT_EQ(ends.size(), 2u);
  EXPECT_EQ(ends[0] - start, 4) << "0.5 s at 0.125 s a frame";
  EXPECT_EQ(ends[1] - ends[0], 4) << "the second fade starts in the frame the first ends";
  EXPECT_EQ(Alpha(), 0.0f);
  EXPECT_FALSE(image->raycastTarget());
}

// What the level manager holds: the overlay's durations and fades, and plain waits once it is gone.
TEST_F(LevelLoadingOverlayTest, TheManagersLinkFadesTheOverlayAndWaitsAloneOnceItIsGone) {
  zindle::LevelLoadingOverlayLink link(overlay);
  // Changed after the link was made, so the link has to read the duration from the overlay each
  // time and not keep its own copy.
  overlay->FadeOutDuration = 0.25f;
  EXPECT_FLOAT_EQ(link.FadeOutDuration(), 0.25f);
  auto run = [](zindle::ILevelLoadingOverlay* l, int* endFrame) -> engine::Routine {
    co_await l->FadeToAlpha(1.0f, 0.5f);
    *endFrame = engine::Time::frameCount();
  };
  int end = -1;
  const int start = engine::Time::frameCount();
  engine::GameObject* host = engine::GameObject::Create("host");
  // The routine runs on an object of its own, because the overlay's object is destroyed halfway
  // through the test and could not carry the second wait.
  auto* runner = host->AddComponent<zindle::GameControlForTests>();
  runner->StartCoroutine(run(&link, &end));
  player->RunFrames(6);
  EXPECT_EQ(end - start, 4);
  EXPECT_EQ(Alpha(), 1.0f);

  engine::DestroyImmediate(overlay->GetGameObject());
  // The overlay had 0.25 when it was destroyed, so 0.5 is the link's own fallback and not the last
  // value it read.
  EXPECT_FLOAT_EQ(link.FadeOutDuration(), 0.5f);
  EXPECT_FLOAT_EQ(link.FadeInDuration(), 0.5f);
  // Back to the mark for not finished, so that the end frame of the first run cannot pass for that
  // of the second.
  end = -1;
  const int second = engine::Time::frameCount();
  runner->StartCoroutine(run(&link, &end));
  player->RunFrames(6);
  EXPECT_EQ(end - second, 4) << "without the overlay the fade is a wait of its duration";
}

}  // namespace
