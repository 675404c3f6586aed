// The window queue frame by frame: one queued window at a time in arrival order, each opener's
// closed callback before the next window, results handed back, windows opened around the queue,
// and requests for which the window manager opens nothing.

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <any>
#include <stdexcept>
#include <string>

#include "tests/support/game_window_test_support.h"

namespace {

using namespace gamewindowtest;
using zindle::WindowDefinition;
using zindle::WindowDetailPtr;
using zindle::WindowReturnData;

class WindowQueueTest : public GameWindowTest {
 protected:
  // A, B and C are defined before the manager starts, and the queue is made only once there is a
  // manager to open windows through. The final Take drops what the setup logged, so Flow in a test
  // begins with that test's own entries.
  void SetUp() override {
    GameWindowTest::SetUp();
    a = Define({.id = "A"});
    b = Define({.id = "B"});
    c = Define({.id = "C"});
    StartManager();
    MakeQueue();
    Take();
  }

  // Opened and closed windows and the openers' callbacks, in order.
  Log Flow() { return Only(Take(), {"closed:", "A:prepare", "B:prepare", "C:prepare", "D:prepare", "X:prepare"}); }

  WindowDefinition* a = nullptr;
  WindowDefinition* b = nullptr;
  WindowDefinition* c = nullptr;
};

// ---- one at a time, in arrival order ----

TEST_F(WindowQueueTest, RequestsOpenOneAfterAnotherAndEachOpenerIsToldBeforeTheNextOpens) {
  // Starts as true so that the later EXPECT_FALSE also proves that the callback ran and wrote to
  // it.
  bool bOpenDuringACallback = true;
  queue->EnqueueOpenWindowOnRoot(a, {}, [&](const WindowReturnData&) {
    bOpenDuringACallback = IsOpen("B");
    log.push_back("closed:A:-");
  });
  queue->EnqueueOpenWindowOnRoot(b, {}, Closed("B"));
  // Mixes a request by ID with requests by definition: both kinds share one line, and C still
  // comes third.
  queue->EnqueueOpenWindowOnRoot("C", {}, Closed("C"));
  EXPECT_EQ(Flow(), (Log{"A:prepare"})) << "only the first request opens at once";
  EXPECT_TRUE(queue->IsActive());
  // The count covers waiting requests only. A is open and no longer counted, which leaves B and C.
  EXPECT_EQ(queue->EnqueuedCount(), 2u);

  // Frames alone must not advance the queue; only the close of the queued window does.
  Frames(5);
  EXPECT_TRUE(IsOpen("A"));
  EXPECT_FALSE(IsOpen("B")) << "a waiting request does not open while the queued window is open";
  EXPECT_EQ(Flow(), Log{});

  // One call does three things in order: it closes A, runs A's callback, then opens B. No frame
  // passes in between, so a caller may find the next window open as soon as CloseWindow returns.
  ASSERT_TRUE(manager->CloseWindow(manager->GetOpenedWindow("A")));
  EXPECT_EQ(Flow(), (Log{"closed:A:-", "B:prepare"})) << "the next window opens inside the close";
  EXPECT_FALSE(bOpenDuringACallback) << "B opens only after A's opener has returned";
  EXPECT_TRUE(IsOpen("B"));

  Frames(3);
  ASSERT_TRUE(manager->CloseWindow(manager->GetOpenedWindow("B")));
  EXPECT_EQ(Flow(), (Log{"closed:B:-", "C:prepare"}));
  ASSERT_TRUE(manager->CloseWindow(manager->GetOpenedWindow("C")));
  EXPECT_EQ(Flow(), (Log{"closed:C:-"}));
  EXPECT_FALSE(queue->IsActive()) << "back to idle once nothing waits";

  // Idle again: the next request opens at once.
  queue->EnqueueOpenWindowOnRoot(a, {}, Closed("A"));
  EXPECT_EQ(Flow(), (Log{"A:prepare"}));
}

TEST_F(WindowQueueTest, AnAnimatedCloseHoldsTheNextWindowBackUntilItsCloseHasEnded) {
  // Unlike A, B and C, this window has an animated segment, so CloseWindow only starts its close
  // and ReportClose ends it.
  WindowDefinition* slow = Define({.id = "D", .segments = 1, .framesDelay = 0});
  queue->EnqueueOpenWindowOnRoot(slow, {}, Closed("D"));
  queue->EnqueueOpenWindowOnRoot(a, {}, Closed("A"));
  WindowDetailPtr d = manager->GetOpenedWindow("D");
  ASSERT_NE(d, nullptr);
  ReportOpen(d);
  // The result 7 is given when the close starts but reaches the opener only when it ends, as
  // "closed:D:7". It has to be kept through the frames between.
  ASSERT_TRUE(manager->CloseWindow(d, std::any(7)));
  Frames(3);
  EXPECT_FALSE(IsOpen("A")) << "a closing window still holds the queue";
  EXPECT_EQ(Flow(), (Log{"D:prepare"}));
  ReportClose(d);
  EXPECT_EQ(Flow(), (Log{"closed:D:7", "A:prepare"}));
}

// ---- results ----

TEST_F(WindowQueueTest, TheOpenersCallbackGetsTheWindowsReturnData) {
  struct Case {
    std::any result;
    bool hasResult;
  };
  // One row has an int, one nothing and one a text, so that an empty result can be told from a
  // filled one whatever type it holds.
  const Case cases[] = {{std::any(42), true}, {std::any(), false}, {std::any(std::string("yes")), true}};
  // Inside this loop c is the table row and hides the fixture's definition of the same name; a is
  // still the fixture's.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.hasResult);
    std::optional<WindowReturnData> got;
    int opened = 0;
    // The request passes two callbacks: the first runs on close with the return data, the second
    // on opening with the record. Both capture locals of this pass, which is sound because the
    // window is closed before the pass ends.
    queue->EnqueueOpenWindowOnRoot(
        "A", {}, [&](const WindowReturnData& data) { got = data; },
        [&](const WindowDetailPtr& record) { opened += record->WindowDefinition == a ? 1 : 0; });
    WindowDetailPtr record = manager->GetOpenedWindow("A");
    ASSERT_NE(record, nullptr);
    // Taken while the window is open, so that the comparison after the close does not depend on
    // what closing does to the record.
    const int id = record->UniqueID();
    EXPECT_EQ(opened, 1) << "the opener's opened callback gets the record";
    ASSERT_TRUE(manager->CloseWindow(record, c.result));
    ASSERT_TRUE(got.has_value());
    EXPECT_EQ(got->WindowDefinition.Get(), a);
    EXPECT_EQ(got->UniqueID, id);
    EXPECT_EQ(got->Result.has_value(), c.hasResult);
    // The pointer form of any_cast gives null for another type instead of throwing. Only the row
    // with 42 compares values; the empty and the text rows stop at the has_value check.
    if (const int* v = std::any_cast<int>(&c.result)) {
      EXPECT_EQ(std::any_cast<int>(got->Result), *v);
    }
    EXPECT_FALSE(queue->IsActive());
  }
}

// ---- ordering ----

TEST_F(WindowQueueTest, ARequestMadeInsideAClosedCallbackGoesBehindTheOnesAlreadyWaiting) {
  // B already waits when A's callback asks for D, so the line becomes B, D. Had the queue counted
  // as idle during the callback, D would have opened at once and overtaken B.
  WindowDefinition* d = Define({.id = "D"});
  queue->EnqueueOpenWindowOnRoot(a, {}, [&](const WindowReturnData&) {
    log.push_back("closed:A:-");
    queue->EnqueueOpenWindowOnRoot(d, {}, Closed("D"));
    EXPECT_FALSE(IsOpen("D")) << "the queue is still busy while the callback runs";
  });
  queue->EnqueueOpenWindowOnRoot(b, {}, Closed("B"));
  // Each close opens the next window before it returns, which is why the following line can look
  // that window up by ID without running a frame.
  manager->CloseWindow(manager->GetOpenedWindow("A"));
  manager->CloseWindow(manager->GetOpenedWindow("B"));
  manager->CloseWindow(manager->GetOpenedWindow("D"));
  EXPECT_EQ(Flow(), (Log{"A:prepare", "closed:A:-", "B:prepare", "closed:B:-", "D:prepare", "closed:D:-"}));
  EXPECT_FALSE(queue->IsActive());
}

TEST_F(WindowQueueTest, ARequestWithoutAClosedCallbackStillMovesTheQueueOn) {
  // Only the definition is given. The queue must follow the close by its own means, since there is
  // no opener's callback to hang on to.
  queue->EnqueueOpenWindowOnRoot(a);
  queue->EnqueueOpenWindowOnRoot(b, {}, Closed("B"));
  manager->CloseWindow(manager->GetOpenedWindow("A"));
  EXPECT_TRUE(IsOpen("B"));
  // Closes B by the immediate path instead of CloseWindow; the opener is still told and the queue
  // still returns to idle.
  manager->CloseWindowImmediately(manager->GetOpenedWindow("B"));
  EXPECT_EQ(Flow(), (Log{"A:prepare", "B:prepare", "closed:B:-"}));
  EXPECT_FALSE(queue->IsActive());
}

TEST_F(WindowQueueTest, WindowsOpenedStraightThroughTheManagerNeitherWaitForTheQueueNorHoldIt) {
  // X is opened through the manager and never enqueued. The test closes it once while A holds the
  // queue and then opens it again over A, so both directions of independence are seen.
  WindowDefinition* x = Define({.id = "X"});
  // Open before the queue's first request: the request does not wait for it.
  WindowDetailPtr direct = manager->OpenWindowOnRoot(x, {}, Closed("X"));
  queue->EnqueueOpenWindowOnRoot(a, {}, Closed("A"));
  queue->EnqueueOpenWindowOnRoot(b, {}, Closed("B"));
  EXPECT_TRUE(IsOpen("A"));
  // Its close does not move the queue on.
  manager->CloseWindow(direct);
  EXPECT_FALSE(IsOpen("B"));
  // A direct window may open over a queued one.
  direct = manager->OpenWindowOnRoot(x, {}, Closed("X"));
  // The direct window takes the focus from A, yet A is still the one the queue waits for: closing
  // A below opens B while X stays open.
  EXPECT_EQ(manager->WindowDetailInFocus(), direct);
  manager->CloseWindow(manager->GetOpenedWindow("A"));
  EXPECT_TRUE(IsOpen("B"));
  EXPECT_EQ(Flow(), (Log{"X:prepare", "A:prepare", "closed:X:-", "X:prepare", "closed:A:-", "B:prepare"}));
}

TEST_F(WindowQueueTest, AThrowingClosedCallbackDoesNotHoldTheLaterWindowsBack) {
  // The exception starts in the opener's callback, passes through the queue and leaves by
  // CloseWindow. On its way the queue must still open B, otherwise it would stay busy with a
  // window that is gone.
  queue->EnqueueOpenWindowOnRoot(a, {}, [](const WindowReturnData&) { throw std::runtime_error("opener bug"); });
  queue->EnqueueOpenWindowOnRoot(b, {}, Closed("B"));
  EXPECT_THROW(manager->CloseWindow(manager->GetOpenedWindow("A")), std::runtime_error)
      << "the opener's fault is not hidden";
  EXPECT_TRUE(IsOpen("B"));
  EXPECT_TRUE(queue->IsActive());
}

// ---- a typed window that fails its preparation ----

TEST_F(WindowQueueTest, ATypedWindowWithAContextOfAnotherTypeClosesAtOnceAndTheNextRequestOpens) {
  DefineTyped("T");
  // The window is refused during its own opening, so its close callback runs before this call
  // returns. The queue is then idle, and the request for B below opens at once instead of waiting.
  queue->EnqueueOpenWindowOnRoot("T", std::any(std::make_shared<OtherContext>()), Closed("T"));
  // Both in the same call stack: the failed window's close moves the queue on at once.
  queue->EnqueueOpenWindowOnRoot(b, {}, Closed("B"));
  EXPECT_FALSE(IsOpen("T"));
  EXPECT_TRUE(IsOpen("B"));
  EXPECT_EQ(Flow(), (Log{"closed:T:-", "B:prepare"})) << "no typed preparation runs for a wrong type";
  // The three counts separate who reports: one error names the window, one names the context's
  // type, and the queue itself adds none because it did see the close.
  EXPECT_EQ(logs.Count(engine::LogType::Error, "'T'"), 1);
  EXPECT_EQ(logs.Count(engine::LogType::Error, "OtherContext"), 1);
  EXPECT_EQ(logs.Count(engine::LogType::Error, "[WindowQueue]"), 0)
      << "a window that closed itself did not go unnoticed by the queue";
}

// ---- the window manager opens nothing ----

TEST_F(WindowQueueTest, ARequestThatOpensNothingIsLoggedAnsweredWithoutResultAndPassedOver) {
  struct Case {
    const char* name;
    std::function<void()> enqueue;
    const char* logged;
  };
  // The controller is created normally and throws only when it is prepared, so the failure comes
  // after the window has been loaded.
  Define({.id = "Throws", .makeController = [](engine::GameObject& root) {
            auto* w = root.AddComponent<windowtest::TestWindow>();
            w->onPrepare = [](windowtest::TestWindow&, const std::any&) { throw std::runtime_error("broken"); };
            return w;
          }});
  // Its path names no template.
  auto unloadable = std::make_unique<WindowDefinition>();
  unloadable->ID = "Missing";
  unloadable->ResourcePath = "windows/nowhere";
  // RegisterAsset takes over ownership and returns a plain pointer, so missing stays usable after
  // the unique_ptr has been moved from.
  WindowDefinition* missing = engine::Resources::RegisterAsset("definitions/Missing", std::move(unloadable));
  manager->WindowDefinitions.emplace_back(missing);

  // Each row holds the faulty request as a function, to be run between the requests for A and B,
  // and the text that must follow "Window " in the queue's error.
  const Case cases[] = {
      {"unknown id", [&] { queue->EnqueueOpenWindowOnRoot("Nope", {}, Closed("bad")); }, "(no definition)"},
      {"no definition", [&] { queue->EnqueueOpenWindowOnRoot(static_cast<WindowDefinition*>(nullptr), {}, Closed("bad")); },
       "(no definition)"},
      {"cannot load", [&] { queue->EnqueueOpenWindowOnRoot(missing, {}, Closed("bad")); }, "'Missing'"},
      {"preparation throws", [&] { queue->EnqueueOpenWindowOnRoot("Throws", {}, Closed("bad")); }, "'Throws'"},
      // The error leaves the window manager's open.
      {"preparation throws, rethrown",
       [&] {
         // This switch is static and outlasts the fixture, so it is put back at the end of each
         // pass. With it on, the exception gets out of the manager's open, and the queue's message
         // carries its text, "broken".
         zindle::WindowManager::RethrowErrorInWindows = true;
         queue->EnqueueOpenWindowOnRoot("Throws", {}, Closed("bad"));
       },
       "'Throws' did not open (broken)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    logs.Clear();
    // A opens and keeps the queue busy, so the faulty request and B both wait behind it. The
    // failure thus happens while the queue moves on, not inside the enqueue call.
    queue->EnqueueOpenWindowOnRoot(a, {}, Closed("A"));
    c.enqueue();
    queue->EnqueueOpenWindowOnRoot(b, {}, Closed("B"));
    Frames(2);
    // This single close runs the whole chain: A's opener is told, the faulty request is tried and
    // answered with "closed:bad:-", then B opens. The two frames before it show nothing failing
    // early, as the log expected below has no entry ahead of the close.
    ASSERT_TRUE(manager->CloseWindow(manager->GetOpenedWindow("A")));
    EXPECT_EQ(Flow(), (Log{"A:prepare", "closed:A:-", "closed:bad:-", "B:prepare"}));
    EXPECT_TRUE(IsOpen("B")) << "the queue went past the request";
    // Exactly one error per request: a retry or a second report of the same failure would raise
    // the count.
    EXPECT_EQ(logs.Count(engine::LogType::Error, std::string("[WindowQueue] Open() - Window ") + c.logged), 1);
    // Closing B empties the queue, so the next row starts from idle with A and B free to open
    // again.
    manager->CloseWindow(manager->GetOpenedWindow("B"));
    EXPECT_EQ(Flow(), (Log{"closed:B:-"}));
    EXPECT_FALSE(queue->IsActive());
    zindle::WindowManager::RethrowErrorInWindows = false;
  }
}

TEST_F(GameWindowTest, WithoutAWindowManagerARequestIsAnsweredAtOnceAndTheQueueStaysIdle) {
  // Uses the base fixture and never calls StartManager, so the queue exists without a manager
  // behind it.
  MakeQueue();
  int calls = 0;
  queue->EnqueueOpenWindowOnRoot(Define({.id = "A"}), {}, [&](const WindowReturnData& data) {
    ++calls;
    EXPECT_FALSE(data.Result.has_value());
  });
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(queue->IsActive());
  EXPECT_EQ(logs.Count(engine::LogType::Error, "'A' did not open (there is no window manager)"), 1);
}

TEST_F(WindowQueueTest, AFailingFirstRequestLeavesTheQueueIdleAndTheCallerGetsNoResultOnce) {
  int calls = 0;
  // Starts as true, so a callback that never ran could not pass for one that got no result.
  bool hadResult = true;
  queue->EnqueueOpenWindowOnRoot("Nope", {}, [&](const WindowReturnData& data) {
    ++calls;
    hadResult = data.Result.has_value();
  });
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(hadResult);
  EXPECT_FALSE(queue->IsActive());
  queue->EnqueueOpenWindowOnRoot(a, {}, Closed("A"));
  EXPECT_TRUE(IsOpen("A")) << "the queue did not stall";
  // Gives a late second answer two frames in which to show up before the count is read again.
  Frames(2);
  EXPECT_EQ(calls, 1);
}

TEST_F(WindowQueueTest, AWindowThatAsksForAnAnimatedCloseWhilePreparingIsAnsweredOnce) {
  // The manager abandons the opening and reports nothing opened, but the close it started ends
  // later and then runs the closed callbacks.
  Define({.id = "Quitter", .segments = 1, .framesDelay = 0, .makeController = [](engine::GameObject& root) {
            auto* w = root.AddComponent<windowtest::TestWindow>();
            // The window asks to close from inside its own preparation. Its animated segment keeps
            // that close unfinished, so the open fails while the record lives on in the Closing
            // state.
            w->onPrepare = [](windowtest::TestWindow& self, const std::any&) { self.CloseWindow(std::any(3)); };
            return w;
          }});
  queue->EnqueueOpenWindowOnRoot("Quitter", {}, Closed("Q"));
  queue->EnqueueOpenWindowOnRoot(a, {}, Closed("A"));
  // The entry reads "closed:Q:-" and not "closed:Q:3": the queue answers when the open fails,
  // before the close has delivered its result, and the 3 does not reach the opener.
  EXPECT_EQ(Flow(), (Log{"closed:Q:-", "A:prepare"})) << "answered and passed over at once";
  WindowDetailPtr quitter = manager->GetOpenedWindow("Quitter");
  ASSERT_NE(quitter, nullptr);
  ASSERT_EQ(quitter->State(), zindle::WindowDetail::WindowState::Closing);
  // Ends the old close while A is the queue's current window. If the queue took this for the close
  // it waits for, it would go idle with A still open.
  ReportClose(quitter);
  Frames(2);
  EXPECT_FALSE(manager->IsWindowOpened(quitter));
  EXPECT_EQ(Flow(), Log{}) << "the late close neither answers again nor moves the queue";
  EXPECT_TRUE(IsOpen("A"));
  // A is open, not waiting, so nothing is left in the line.
  EXPECT_EQ(queue->EnqueuedCount(), 0u);
}

}  // namespace
