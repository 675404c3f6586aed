// The loading overlay: shown while requests are pending, counted across callers, never below zero.

#include "gameplay/loading_overlay/loading_overlay.h"

#include <gtest/gtest.h>

#include <memory>

#include "core/reload/domain_reload_handler.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/player.h"

namespace {

using zindle::LoadingOverlay;

class LoadingOverlayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The pending count lives behind static calls and not in the overlay object, so static state
    // is reset on both sides of a test.
    zindle::DomainReloadHandler::OnRuntimeLoad();
    player_ = std::make_unique<engine::Player>();
  }
  void TearDown() override {
    player_.reset();
    zindle::DomainReloadHandler::OnRuntimeLoad();
  }

  // An overlay object after its first frame.
  engine::GameObject* MakeOverlay() {
    engine::GameObject* go = engine::GameObject::Create("LoadingOverlay");
    go->AddComponent<LoadingOverlay>();
    // The overlay settles whether it is visible during this frame, so a test may read activeSelf
    // as soon as it has the object.
    player_->Step();
    return go;
  }

  std::unique_ptr<engine::Player> player_;
};

TEST_F(LoadingOverlayTest, EveryShowNeedsItsOwnHide) {
  engine::GameObject* overlay = MakeOverlay();
  EXPECT_FALSE(overlay->activeSelf());
  LoadingOverlay::Show();
  LoadingOverlay::Show();
  EXPECT_TRUE(overlay->activeSelf());
  LoadingOverlay::Hide();
  // Two shows and one hide leave a count of 1, which keeps the overlay up.
  EXPECT_TRUE(overlay->activeSelf());
  LoadingOverlay::Hide();
  EXPECT_FALSE(overlay->activeSelf());
  EXPECT_EQ(LoadingOverlay::PendingRequests(), 0);
}

TEST_F(LoadingOverlayTest, AnExtraHideIsLoggedAndTheNextShowStillShows) {
  engine::GameObject* overlay = MakeOverlay();
  LoadingOverlay::Show();
  LoadingOverlay::Hide();
  // Capture starts after the balanced pair, so the single warning counted below belongs to the
  // surplus Hide.
  engine::ScopedLogCapture log;
  // An advert that reports both its close and a failure.
  LoadingOverlay::Hide();
  EXPECT_EQ(LoadingOverlay::PendingRequests(), 0);
  EXPECT_EQ(log.Count(engine::LogType::Warning, "[LoadingOverlay]"), 1);
  EXPECT_FALSE(overlay->activeSelf());

  // Had the surplus Hide taken the count to -1, this Show would bring it back to 0 and the overlay
  // would stay hidden.
  LoadingOverlay::Show();
  EXPECT_TRUE(overlay->activeSelf());
  LoadingOverlay::Hide();
  EXPECT_FALSE(overlay->activeSelf());
}

TEST_F(LoadingOverlayTest, AnOverlayArrivingWhileRequestsArePendingShowsOnItsFirstFrame) {
  // No overlay exists yet, so the request survives only as a count of 1 for the later object to
  // pick up.
  LoadingOverlay::Show();
  engine::GameObject* overlay = MakeOverlay();
  EXPECT_TRUE(overlay->activeSelf());
  LoadingOverlay::Hide();
  EXPECT_FALSE(overlay->activeSelf());
}

TEST_F(LoadingOverlayTest, WithoutAnOverlayOnlyTheCountChangesAndAResetStartsItAtZero) {
  LoadingOverlay::Show();
  LoadingOverlay::Show();
  LoadingOverlay::Hide();
  EXPECT_EQ(LoadingOverlay::PendingRequests(), 1);

  engine::GameObject* overlay = MakeOverlay();
  engine::Destroy(overlay);
  player_->Step();
  EXPECT_NO_THROW(LoadingOverlay::Show());
  // The count stayed at 1 while an overlay came and went, so one more Show makes 2.
  EXPECT_EQ(LoadingOverlay::PendingRequests(), 2);

  // Drops both outstanding requests at once, with no matching Hide.
  LoadingOverlay::ResetClassState();
  EXPECT_EQ(LoadingOverlay::PendingRequests(), 0);
}

}  // namespace
