// The restart window: when it offers to continue after a video, the countdown that restarts the
// level when nobody answers, the counter circle in both layouts, the video's outcome, and a
// countdown that never outlives its window.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "interface/level_windows/queued_level_windows.h"
#include "tests/interface/level_windows/level_window_test_support.h"

namespace levelwindowtest {
namespace {

// Drives the restart window through the shared level-window fixture and reads the result it
// answers with. Each test defines the window, starts the manager and opens it with a stage index
// and a stage count, in that order; then it lets frames pass or presses a control. The answer
// lands in an Answer, whose call count tells whether the window has closed. RunUntilClosed steps
// time until that happens, and ExpectResult checks that exactly one answer came, with the right
// type and video flag.
class RestartWindowTest : public LevelWindowTest {
 protected:
  // Frames until the window has closed (at most `limit`), with the countdown numbers shown on the
  // way, each once (the window must outlive its close for those).
  int RunUntilClosed(const Answer& closed, int limit, std::vector<std::string>* numbers = nullptr) {
    // The return value equals the limit both when the answer came on the last frame and when it
    // never came, so callers still have to check the answer itself. A window that is already
    // closed gives 0 and no frame is run.
    int frames = 0;
    while (closed.calls == 0 && frames < limit) {
      Frames(1);
      ++frames;
      // Only a change is recorded: a number that stays up for ten frames gives one entry. A caller
      // that has already read the opening number passes a list holding it, and it is not added
      // twice.
      if (numbers != nullptr && (numbers->empty() || numbers->back() != restart.countdownNumber->text())) {
        numbers->push_back(restart.countdownNumber->text());
      }
    }
    return frames;
  }

  // A failed ASSERT leaves only this helper, not the test that called it. That is enough to keep
  // the null result from being dereferenced below.
  static void ExpectResult(const Answer& closed, RestartType type, bool wasVideoAvailable) {
    ASSERT_EQ(closed.calls, 1);
    const RestartLevelResult* result = closed.As<RestartLevelResult>();
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->Type, type);
    EXPECT_EQ(result->WasVideoAvailable, wasVideoAvailable);
  }
};

// ---- the continue offer ----

struct OfferCase {
  // Counts from zero, so it is also the number of stages already cleared: index 1 of 3 is shown as
  // "1/3".
  int stageIndex;
  int stageCount;
  bool offered;
};

class RestartOfferTest : public RestartWindowTest, public ::testing::WithParamInterface<OfferCase> {};

TEST_P(RestartOfferTest, OffersTheContinueLateInALevelOfMoreThanTwoStages) {
  const OfferCase& c = GetParam();
  // The static rule is checked on its own before the window is opened, so a failure shows whether
  // the rule or the window's use of it is at fault.
  EXPECT_EQ(zindle::RestartLevelWindowController::IsContinueOffered(c.stageIndex, c.stageCount), c.offered);

  DefineRestart();
  StartManager();
  Answer closed;
  ASSERT_NE(Open("RestartLevel", Restart(c.stageIndex, c.stageCount), closed), nullptr);
  EXPECT_EQ(restart.window->IsContinueAvailable(), c.offered);
  // The stages already cleared.
  EXPECT_EQ(restart.progressNumber->text(),
            std::to_string(c.stageIndex) + "/" + std::to_string(c.stageCount));
  // Both sides are cast before dividing, since integer division would give 0 for every case here.
  // Stage 1 of 4 gives 0.25.
  EXPECT_FLOAT_EQ(restart.progress->CurrentFill(),
                  static_cast<float>(c.stageIndex) / static_cast<float>(c.stageCount));

  // The two layouts exclude each other: the video, the tap and the countdown belong to the offer,
  // the icon and the restart button to the other one. Only the counter circle is shared.
  EXPECT_EQ(Active(restart.video), c.offered);
  EXPECT_EQ(Active(restart.tapToRestart), c.offered);
  EXPECT_EQ(Active(restart.countdownFill), c.offered);
  EXPECT_EQ(Active(restart.countdownNumber), c.offered);
  EXPECT_EQ(restart.restartIcon->activeSelf(), !c.offered);
  EXPECT_EQ(Active(restart.restart), !c.offered);
  EXPECT_TRUE(Active(restart.counterCircle));
  EXPECT_EQ(restart.window->IsCountdownRunning(), c.offered);
  if (c.offered) {
    EXPECT_EQ(restart.countdownNumber->text(), "5");
    EXPECT_EQ(restart.countdownFill->fillAmount(), 1.0f);
  }
}

// The figures in the notes are (index + 1) / count, the share reached with the current stage
// included. Stage 2 of 5 gives 0.6 and offers, stage 1 of 5 gives 0.4 and does not. Stage 1 of 2
// would give 1.0, yet two stages are too few.
INSTANTIATE_TEST_SUITE_P(
    Stages, RestartOfferTest,
    ::testing::Values(OfferCase{0, 2, false}, OfferCase{1, 2, false},  // never with two stages
                      OfferCase{0, 3, false}, OfferCase{1, 3, true},   // 0.33 and 0.67
                      OfferCase{0, 4, false}, OfferCase{1, 4, true},   // exactly 0.5 offers
                      OfferCase{3, 4, true}, OfferCase{2, 5, true}, OfferCase{1, 5, false}),
    [](const auto& info) {
      // Test names may hold only letters, digits and underscores and must be unique, hence
      // "Stage1Of3" and not "1/3".
      return "Stage" + std::to_string(info.param.stageIndex) + "Of" + std::to_string(info.param.stageCount);
    });

// ---- the countdown ----

TEST_F(RestartWindowTest, TheCountdownRunsFromFiveToZeroThenRestartsTheLevel) {
  // Kept after closing, so that its last numbers can still be read.
  DefineRestart(zindle::WindowPreloadSetting::LoadAndStore);
  StartManager();
  Answer closed;
  Open("RestartLevel", Restart(1, 3), closed);
  ASSERT_EQ(restart.countdownNumber->text(), "5");

  // Starts with the number read at opening, because the loop looks at the label only after a frame
  // has passed.
  std::vector<std::string> numbers{"5"};
  float lastFill = 1.0f;
  int frames = 0;
  // Still open just before the five seconds are over.
  for (; frames < 48; ++frames) {
    Frames(1);
    if (numbers.back() != restart.countdownNumber->text()) numbers.push_back(restart.countdownNumber->text());
    // Equal values are allowed; what must not happen is the circle filling up again on the way
    // down.
    EXPECT_LE(restart.countdownFill->fillAmount(), lastFill);
    lastFill = restart.countdownFill->fillAmount();
  }
  EXPECT_EQ(closed.calls, 0);
  // Up to five frames more, 53 in all, so a window that closes late or not at all breaks the bound
  // of 51 below.
  frames += RunUntilClosed(closed, 5, &numbers);

  EXPECT_LE(frames, 51);
  EXPECT_EQ(numbers, (std::vector<std::string>{"5", "4", "3", "2", "1", "0"}));
  EXPECT_EQ(restart.countdownFill->fillAmount(), 0.0f);
  // The flag is true although no video was requested: it reports that the offer was there, not
  // that it was used.
  ExpectResult(closed, RestartType::RestartLevel, true);
}

TEST_F(RestartWindowTest, TheRestartOnlyLayoutHasNoCountdown) {
  DefineRestart();
  StartManager();
  Answer closed;
  Open("RestartLevel", Restart(0, 3), closed);
  // Well past the 51 frames within which a running countdown closes the window.
  Frames(80);
  EXPECT_EQ(closed.calls, 0);
  EXPECT_FALSE(restart.window->IsCountdownRunning());
}

// ---- the counter circle ----

TEST_F(RestartWindowTest, TheCounterCircleStartsTheVideoAndStopsTheCountdownWhenTheContinueIsOffered) {
  DefineRestart();
  StartManager();
  Answer closed;
  Open("RestartLevel", Restart(2, 4), closed);
  Frames(10);

  Press(restart.counterCircle);
  EXPECT_EQ(ads->rewardedRequests, (Log{kContinueVideo}));
  EXPECT_FALSE(restart.window->IsCountdownRunning());
  // Read from the label and not written as a fixed number, so the test does not depend on where
  // the countdown stood after ten frames.
  const std::string stopped = restart.countdownNumber->text();
  Frames(80);
  EXPECT_EQ(closed.calls, 0) << "the window waits for the video";
  EXPECT_EQ(restart.countdownNumber->text(), stopped);

  ads->Finish(std::string(kContinueVideo), true);
  // No frame runs between the end of the video and this check, so the window has to answer within
  // the video's callback.
  ExpectResult(closed, RestartType::RestartStage, true);
}

TEST_F(RestartWindowTest, TheCounterCircleRestartsTheLevelInTheRestartOnlyLayout) {
  DefineRestart();
  StartManager();
  Answer closed;
  Open("RestartLevel", Restart(0, 2), closed);

  Press(restart.counterCircle);
  EXPECT_TRUE(ads->rewardedRequests.empty());
  ExpectResult(closed, RestartType::RestartLevel, false);
}

// ---- the video's outcome ----

TEST_F(RestartWindowTest, AWatchedVideoContinuesTheStage) {
  DefineRestart();
  StartManager();
  Answer closed;
  Open("RestartLevel", Restart(1, 3), closed);

  Press(restart.video);
  EXPECT_EQ(ads->rewardedRequests, (Log{kContinueVideo}));
  EXPECT_FALSE(restart.window->IsCountdownRunning());
  Frames(3);
  ads->Finish(std::string(kContinueVideo), true);
  ExpectResult(closed, RestartType::RestartStage, true);
}

TEST_F(RestartWindowTest, ACancelledVideoLeavesTheWindowOpenUntilTheTapToRestart) {
  DefineRestart();
  StartManager();
  Answer closed;
  Open("RestartLevel", Restart(1, 3), closed);

  Press(restart.video);
  ads->Finish(std::string(kContinueVideo), false);
  // A cancelled video must not bring the countdown back: 80 frames would be enough for a whole new
  // one to close the window.
  Frames(80);
  EXPECT_EQ(closed.calls, 0);

  Press(restart.tapToRestart);
  ExpectResult(closed, RestartType::RestartLevel, true);
}

TEST_F(RestartWindowTest, AVideoThatCannotStartStillStopsTheCountdown) {
  ads->showAnswer = false;
  DefineRestart();
  StartManager();
  Answer closed;
  Open("RestartLevel", Restart(1, 3), closed);

  Press(restart.video);
  EXPECT_FALSE(restart.window->IsCountdownRunning());
  Frames(80);
  EXPECT_EQ(closed.calls, 0);
  Press(restart.tapToRestart);
  ExpectResult(closed, RestartType::RestartLevel, true);
}

TEST_F(RestartWindowTest, TheBackKeyRestartsTheLevelWhenItMayCloseTheWindow) {
  DefineRestart();
  StartManager();
  Answer closed;
  Open("RestartLevel", Restart(1, 3), closed);

  restart.window->HandleBackKeyPress();
  EXPECT_EQ(closed.calls, 0) << "off by default";
  // Set while the window is open, so the flag has to be read at the key press and not at opening.
  restart.window->CloseWindowOnBackPress = true;
  restart.window->HandleBackKeyPress();
  ExpectResult(closed, RestartType::RestartLevel, true);
}

// ---- a countdown belongs to one opening ----

TEST_F(RestartWindowTest, ARestartClickStopsTheCountdownSoTheReusedWindowStartsClean) {
  // The stored window is used again for all three openings, so anything left running by one of
  // them would act on the next.
  DefineRestart(zindle::WindowPreloadSetting::LoadAndStore);
  StartManager();
  Answer first;
  Open("RestartLevel", Restart(1, 3), first);
  zindle::RestartLevelWindowController* window = restart.window;
  Frames(10);
  Press(restart.tapToRestart);
  ExpectResult(first, RestartType::RestartLevel, true);
  EXPECT_FALSE(window->IsCountdownRunning());
  // The fill has a tween of its own, which must end together with the countdown, or it would go on
  // changing the circle of the reused window.
  EXPECT_FALSE(engine::Tweens::IsTweening(restart.countdownFill));

  // Reopened at once in the restart-only layout: nothing may close it.
  Answer second;
  Open("RestartLevel", Restart(0, 3), second);
  ASSERT_EQ(restart.window, window);
  Frames(80);
  EXPECT_EQ(second.calls, 0);
  Press(restart.restart);
  ExpectResult(second, RestartType::RestartLevel, false);

  // Reopened with the offer: a countdown of its own, five full seconds.
  Answer third;
  Open("RestartLevel", Restart(2, 4), third);
  EXPECT_EQ(restart.countdownNumber->text(), "5");
  // Just short of the full countdown. One that carried on with the ten frames spent in the first
  // opening would close near frame 40 and fail the next check.
  Frames(45);
  EXPECT_EQ(third.calls, 0);
  RunUntilClosed(third, 10);
  ExpectResult(third, RestartType::RestartLevel, true);
}

TEST_F(RestartWindowTest, AWindowClosedFromOutsideTakesItsCountdownWithIt) {
  DefineRestart(zindle::WindowPreloadSetting::LoadAndStore);
  StartManager();
  Answer closed;
  WindowDetailPtr record = Open("RestartLevel", Restart(1, 3), closed);
  Frames(10);
  manager->CloseWindowImmediately(record);
  // Closing through the manager still answers the opener, once; what the answer holds is not
  // checked here.
  EXPECT_EQ(closed.calls, 1);
  EXPECT_FALSE(restart.window->IsCountdownRunning());

  Answer next;
  Open("RestartLevel", Restart(0, 4), next);
  Frames(80);
  EXPECT_EQ(next.calls, 0);
}

TEST_F(RestartWindowTest, AReopeningWithoutARestartContextKeepsThePreviousLayout) {
  DefineRestart(zindle::WindowPreloadSetting::LoadAndStore);
  StartManager();
  Answer first;
  Open("RestartLevel", Restart(1, 3), first);
  Press(restart.tapToRestart);

  Answer second;
  // An int is no restart context, so the window has nothing to lay itself out from and stays at
  // stage 1 of 3, with the offer.
  Open("RestartLevel", std::any(7), second);
  EXPECT_TRUE(restart.window->IsContinueAvailable());
  EXPECT_EQ(restart.progressNumber->text(), "1/3");
  Press(restart.counterCircle);
  EXPECT_EQ(ads->rewardedRequests, (Log{kContinueVideo}));
}

// ---- through the window queue ----

TEST_F(RestartWindowTest, TheLevelManagersRequestIsAnsweredWithTheResult) {
  DefineRestart();
  StartManager();
  zindle::QueuedLevelWindows windows;
  std::vector<std::optional<RestartLevelResult>> answers;
  // The callback receives an optional, so the test checks that a result is present before reading
  // it. Stage 3 of 5 gives 0.8, hence the video button.
  windows.RequestRestartLevel(RestartLevelContext{3, 5},
                              [&](std::optional<RestartLevelResult> result) { answers.push_back(result); });
  ASSERT_TRUE(IsOpen("RestartLevel"));
  EXPECT_EQ(restart.progressNumber->text(), "3/5");

  Press(restart.video);
  ads->Finish(std::string(kContinueVideo), true);
  ASSERT_EQ(answers.size(), 1u);
  ASSERT_TRUE(answers[0].has_value());
  EXPECT_EQ(answers[0]->Type, RestartType::RestartStage);
  EXPECT_TRUE(answers[0]->WasVideoAvailable);
}

}  // namespace
}  // namespace levelwindowtest
