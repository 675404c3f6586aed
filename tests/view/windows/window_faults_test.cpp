// The failure paths of the window framework: closes during the opening frame delay, refused
// closes, windows whose preparation or loading fails, errors nobody listens to, recycled records
// and windows that close themselves while they are being opened.

#include <gtest/gtest.h>

#include <algorithm>
#include <any>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/engine/log.h"
#include "tests/support/window_test_support.h"

namespace {

using namespace windowtest;

// Matches by prefix, because rfind with start position 0 can succeed only at index 0. The prefix
// "event:Open" therefore finds "event:Open:A" and "event:Opening:A" alike, so a negative check
// with it rules out both events. An empty log gives false.
bool HasEvent(const Log& log, const std::string& prefix) {
  return std::any_of(log.begin(), log.end(), [&](const std::string& e) { return e.rfind(prefix, 0) == 0; });
}

// ---- a close during the opening frame delay ----

TEST_F(WindowTest, AWindowClosedDuringItsOpeningDelayStaysPutAwayAndIsReusedWhole) {
  // The delay below is two frames, so both values close the window before its animation starts:
  // once in the frame of the opening itself, and once with a single frame left.
  for (int framesBeforeClose : {0, 1}) {
    SCOPED_TRACE(framesBeforeClose);
    // A new id per round, "P0" then "P1", gives the second round its own definition, so it cannot
    // pick up the instance that the first round left in the pool.
    WindowDefinition* p = Define({.id = "P" + std::to_string(framesBeforeClose),
                                  .preload = WindowPreloadSetting::LoadAndStore,
                                  .segments = 1,
                                  .framesDelay = 2});
    if (manager == nullptr) StartManager();
    int opened = 0;
    WindowDetailPtr r = manager->OpenWindowOnRoot(p, {}, nullptr, [&](const WindowDetailPtr&) { ++opened; });
    const int id = r->UniqueID();
    // Fetched before the close and read after it. That works because LoadAndStore keeps the
    // instance alive in the pool.
    TestSegment* part = SegmentsOf(r)[0];
    Frames(framesBeforeClose);
    ASSERT_EQ(r->State(), State::Opening);
    EXPECT_TRUE(manager->CloseWindowImmediately(r));
    EXPECT_EQ(r->State(), State::Pooled);
    // Empties the log, so the check after the frames sees only what arrives late.
    Take();
    // Six frames outlast the two-frame delay, so a start that had survived the close would have
    // run by now.
    Frames(6);
    EXPECT_EQ(r->State(), State::Pooled);
    EXPECT_EQ(part->openStarts, 0) << "the pending start was dropped";
    EXPECT_EQ(opened, 0);
    EXPECT_FALSE(HasEvent(Take(), "event:Open"));

    // The next opening takes the same instance and opens normally.
    WindowDetailPtr again = manager->OpenWindowOnRoot(p);
    EXPECT_EQ(again, r);
    EXPECT_EQ(again->UniqueID(), id);
    // Exactly the delay of the new opening. A count of 1 afterwards also shows that the start
    // dropped in the first opening was not caught up along with this one.
    Frames(2);
    EXPECT_EQ(part->openStarts, 1);
    ReportOpen(again);
    EXPECT_EQ(again->State(), State::Opened);
    manager->CloseWindowImmediately(again);
  }
}

TEST_F(WindowTest, CloseAllWindowsImmediatelyDuringTheDelayLeavesNoLateOpen) {
  WindowDefinition* a = Define({.id = "A", .preload = WindowPreloadSetting::LoadAndStore, .segments = 2});
  WindowDefinition* b = Define({.id = "B", .preload = WindowPreloadSetting::LoadAndStore, .segments = 1});
  StartManager();
  WindowDetailPtr ra = manager->OpenWindowOnRoot(a);
  WindowDetailPtr rb = manager->OpenWindowOnRoot(b);
  Take();
  // The immediate variant also reaches windows that are still opening, whereas CloseAllWindows
  // leaves those alone.
  manager->CloseAllWindowsImmediately();
  // Longer than the default delay, which applies here because neither definition sets framesDelay.
  // With that default the segments start on the second frame.
  Frames(5);
  EXPECT_FALSE(HasEvent(Take(), "event:Open"));
  EXPECT_EQ(ra->State(), State::Pooled);
  EXPECT_EQ(rb->State(), State::Pooled);
  EXPECT_EQ(manager->OpenWindowOnRoot(a), ra);
}

// ---- a refused close keeps the result ----

TEST_F(WindowTest, TheBackKeyDuringAYesCloseDoesNotTurnTheAnswerIntoNo) {
  auto* no = engine::Resources::RegisterAsset("values/no", std::make_unique<zindle::BoolReturnValue>());
  no->Value = false;
  // The segment makes the close last until ReportClose, which leaves a Closing phase in which the
  // back key can arrive. A delay of 0 lets ReportOpen follow the opening without any frames in
  // between.
  WindowDefinition* q =
      Define({.id = "Q", .segments = 1, .framesDelay = 0, .extra = [no](engine::GameObject& root) {
                auto* w = root.GetComponent<TestWindow>();
                w->CloseWindowOnBackPress = true;
                w->ReturnValue = no;
              }});
  StartManager();
  std::vector<std::any> results;
  WindowDetailPtr r =
      manager->OpenWindowOnRoot(q, {}, [&](const WindowReturnData& d) { results.push_back(d.Result); });
  ReportOpen(r);
  // The accepted answer. Both attempts below carry false, one through the ReturnValue asset and
  // one as an argument, and neither may replace it.
  WindowOf(r)->CloseWindow(std::any(true));
  ASSERT_EQ(r->State(), State::Closing);
  EXPECT_EQ(manager->WindowDetailInFocus(), r) << "the closing window keeps focus until its cleanup";
  // True means that a focused window received the key, not that the key closed anything.
  EXPECT_TRUE(manager->HandleBackKeyPress());
  EXPECT_FALSE(manager->CloseWindow(r, std::any(false)));
  ReportClose(r);
  ASSERT_EQ(results.size(), 1u);
  EXPECT_TRUE(std::any_cast<bool>(results[0]));
}

TEST_F(WindowTest, ARequestRefusedWhileOpeningLeavesNoResultBehind) {
  WindowDefinition* q = Define({.id = "Q", .segments = 1, .framesDelay = 0});
  StartManager();
  std::vector<std::any> results;
  WindowDetailPtr r =
      manager->OpenWindowOnRoot(q, {}, [&](const WindowReturnData& d) { results.push_back(d.Result); });
  WindowOf(r)->CloseWindow(std::any(5));
  EXPECT_EQ(r->State(), State::Opening);
  // Had the refused 5 been stored here, the close further down, which passes no result, would hand
  // it to the opener.
  EXPECT_EQ(r->WindowReturnData, nullptr);
  ReportOpen(r);
  manager->CloseWindowImmediately(r);
  ASSERT_EQ(results.size(), 1u);
  EXPECT_FALSE(results[0].has_value());
}

// ---- failed preparation and loading ----

TEST_F(WindowTest, APreparationThatThrowsLeavesNoWindowNoRecordAndNoEvent) {
  // The extra hook puts the throwing onPrepare on the controller while the instance is being
  // built, so it is in place before the preparation runs.
  WindowDefinition* bad =
      Define({.id = "Bad", .extra = [](engine::GameObject& root) {
                root.GetComponent<TestWindow>()->onPrepare = [](TestWindow&, const std::any&) {
                  throw std::runtime_error("[Bad] PrepareToOpenWindow() - broken");
                };
              }});
  WindowDefinition* good = Define({.id = "Good"});
  StartManager();
  std::vector<std::string> errors;
  WindowManager::OnWindowError().Connect(this, [&](std::exception_ptr e) {
    try {
      std::rethrow_exception(e);
    } catch (const std::exception& ex) {
      errors.push_back(ex.what());
    }
  });
  bool called = false;
  // The caller gets null instead of the exception; the error itself goes to the listener connected
  // above.
  EXPECT_EQ(manager->OpenWindowOnRoot(bad, {}, [&](const WindowReturnData&) { called = true; }), nullptr);
  EXPECT_EQ(errors, (std::vector<std::string>{"[Bad] PrepareToOpenWindow() - broken"}));
  EXPECT_TRUE(manager->OpenedWindows.empty());
  EXPECT_EQ(manager->WindowDetailInFocus(), nullptr);
  EXPECT_FALSE(HasEvent(log, "event:"));
  // Checked before any frame has run, when the failed instance may still hang under the main
  // layer. It has to be inactive by then, as its removal is only expected after the next frame.
  for (engine::Transform* t : manager->MainUI->GetTransform()->children()) {
    EXPECT_FALSE(t->GetGameObject()->activeInHierarchy()) << "nothing visible is left to block input";
  }
  Frames(1);
  EXPECT_EQ(manager->MainUI->GetTransform()->ChildCount(), 0);
  EXPECT_FALSE(called);

  WindowDetailPtr r = manager->OpenWindowOnRoot(good);
  ASSERT_NE(r, nullptr);
  // The failed opening used up id 1. Ids are not handed back, so the next new window gets 2.
  EXPECT_EQ(r->UniqueID(), 2);
  EXPECT_EQ(manager->WindowDetailInFocus(), r);
}

TEST_F(WindowTest, APooledWindowWhosePreparationThrowsGoesBackToThePoolHidden) {
  // The hook captures this by reference and reads it at each preparation, so one and the same
  // pooled instance can fail first and succeed later.
  bool fail = true;
  WindowDefinition* p = Define(
      {.id = "P", .preload = WindowPreloadSetting::Preload, .extra = [&fail](engine::GameObject& root) {
         root.GetComponent<TestWindow>()->onPrepare = [&fail](TestWindow&, const std::any&) {
           if (fail) throw std::runtime_error("not now");
         };
       }});
  StartManager();
  // An empty listener is enough to count the error as heard; without one it would be written to
  // the error log.
  WindowManager::OnWindowError().Connect(this, [](std::exception_ptr) {});
  WindowDetailPtr pooled = manager->GetPreloadedWindow(p);
  ASSERT_NE(pooled, nullptr);
  bool called = false;
  EXPECT_EQ(manager->OpenWindowOnRoot(p, {}, [&](const WindowReturnData&) { called = true; }), nullptr);
  EXPECT_EQ(pooled->State(), State::Pooled);
  EXPECT_EQ(manager->GetPreloadedWindow(p), pooled);
  // Both values matter: a transparent group that still blocked raycasts would swallow input meant
  // for whatever lies beneath it.
  engine::CanvasGroup* group = WindowOf(pooled)->GetCanvasGroup();
  EXPECT_EQ(group->alpha(), 0.0f);
  EXPECT_FALSE(group->blocksRaycasts());

  fail = false;
  WindowDetailPtr r = manager->OpenWindowOnRoot(p);
  EXPECT_EQ(r, pooled);
  // The id belongs to the pooled instance, so neither the failure nor the second opening took a
  // new one.
  EXPECT_EQ(r->UniqueID(), 1);
  manager->CloseWindow(r);
  // The same record has now been opened and closed successfully, so a callback left on it by the
  // failed opening would have run in this close.
  EXPECT_FALSE(called) << "the failed opening's callbacks never run";
}

TEST_F(WindowTest, ATemplateWithoutWindowControllerLoadsNothingAndLeavesNothing) {
  auto made = std::make_unique<WindowDefinition>();
  made->ID = "Bare";
  made->ResourcePath = "windows/Bare";
  WindowDefinition* bare = engine::Resources::RegisterAsset("definitions/Bare", std::move(made));
  // The first of three broken definitions: the template exists but builds a root without a window
  // controller, which yields null.
  engine::Resources::RegisterTemplate("windows/Bare",
                                      [](engine::GameObject& root) { engine::RectTransform::Ensure(&root); });
  auto wrong = std::make_unique<WindowDefinition>();
  // The second one: its path leads to a registered asset, but to a return value instead of a
  // template. That is a type error and reaches the caller as std::bad_cast, not as null.
  wrong->ID = "Wrong";
  wrong->ResourcePath = "values/asset";
  WindowDefinition* wrongKind = engine::Resources::RegisterAsset("definitions/Wrong", std::move(wrong));
  engine::Resources::RegisterAsset("values/asset", std::make_unique<zindle::IntReturnValue>());
  StartManager();

  EXPECT_EQ(manager->OpenWindowOnRoot(bare), nullptr);
  EXPECT_EQ(manager->MainUI->GetTransform()->ChildCount(), 0);
  EXPECT_FALSE(manager->IsWindowPreloaded(bare));
  EXPECT_THROW(manager->OpenWindowOnRoot(wrongKind), std::bad_cast);
  // The third one: nothing is registered under its path. LoadWindow gets the definition directly,
  // and the test keeps ownership of it.
  auto missing = std::make_unique<WindowDefinition>();
  missing->ResourcePath = "windows/none";
  EXPECT_EQ(manager->LoadWindow(missing.get()), nullptr);
  EXPECT_TRUE(log.empty());
}

TEST_F(WindowTest, AnExceptionFromAnOpeningListenerLeavesNoWindowOpeningForGood) {
  WindowDefinition* a = Define({.id = "A"});
  StartManager();
  // The slot id names this single connection, so the Disconnect below can drop it without naming
  // any other.
  manager->OnWindowEventSignal()->Connect(this, engine::SlotId{9}, [](WindowEventType type, WindowDetailPtr) {
    // Opening is sent after the preparation, so the exception hits a window that is already partly
    // open and has to be taken back.
    if (type == WindowEventType::Opening) throw std::runtime_error("listener");
  });
  // Unlike an error from the preparation, a listener's exception passes through to the caller. The
  // window must still be gone from the opened list and from the focus.
  EXPECT_THROW(manager->OpenWindowOnRoot(a), std::runtime_error);
  EXPECT_TRUE(manager->OpenedWindows.empty());
  EXPECT_EQ(manager->WindowDetailInFocus(), nullptr);
  manager->OnWindowEventSignal()->Disconnect(this, engine::SlotId{9});
  WindowDetailPtr r = manager->OpenWindowOnRoot(a);
  EXPECT_EQ(r->State(), State::Opened);
  EXPECT_EQ(manager->OpenedWindows.size(), 1u);
}

// ---- errors nobody listens to ----

TEST_F(WindowTest, AWindowErrorWithoutListenersIsLoggedAndCountsAsUnhandled) {
  struct Case {
    const char* name;
    bool listener;
    bool rethrow;
    bool handled;
    bool throws;
  };
  // The columns after the name are listener, rethrow, handled and throws. A listener makes the
  // error handled and keeps it from being rethrown even with the flag set; without one the flag
  // decides between returning false and throwing.
  const Case cases[] = {
      {"no listener", false, false, false, false},
      {"a listener", true, false, true, false},
      {"no listener, rethrow", false, true, false, true},
      {"a listener, rethrow", true, true, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The listeners and the rethrow flag are class-wide, so without this reset the listener of the
    // second case would still be connected in the third.
    WindowManager::ResetClassState();
    int heard = 0;
    (void)WindowManager::OnWindowError();  // reading it makes no listener
    if (c.listener) WindowManager::OnWindowError().Connect(this, [&](std::exception_ptr) { ++heard; });
    WindowManager::RethrowErrorInWindows = c.rethrow;
    engine::ScopedLogCapture capture;
    const std::exception_ptr e = std::make_exception_ptr(std::runtime_error("hook failed"));
    bool handled = false;
    bool threw = false;
    try {
      // When this throws, the assignment does not happen and handled keeps its false. That is why
      // the rethrowing case expects false there.
      handled = WindowManager::DispatchException(e);
    } catch (const std::runtime_error&) {
      threw = true;
    }
    EXPECT_EQ(handled, c.handled);
    EXPECT_EQ(threw, c.throws);
    EXPECT_EQ(heard, c.listener ? 1 : 0);
    // The log entry depends on the listener alone: an unheard error is logged once, whether or not
    // it is rethrown.
    EXPECT_EQ(capture.Count(engine::LogType::Error, "hook failed"), c.listener ? 0 : 1);
  }
}

TEST_F(WindowTest, AnOpenedOrReadyHookThatThrowsDoesNotStopTheOpening) {
  // Both hooks throw, so the two log counts below also show that the ready hook still runs after
  // the opened hook has failed.
  struct Throwing : TestWindow {
    void OnWindowOpened() override { throw std::runtime_error("opened hook"); }
    void OnWindowReady() override { throw std::runtime_error("ready hook"); }
  };
  WindowDefinition* a =
      Define({.id = "A", .makeController = [](engine::GameObject& root) -> BaseWindowController* {
                return root.AddComponent<Throwing>();
              }});
  StartManager();
  engine::ScopedLogCapture capture;
  WindowDetailPtr r = manager->OpenWindowOnRoot(a);
  EXPECT_EQ(r->State(), State::Opened);
  EXPECT_EQ(capture.Count(engine::LogType::Error, "opened hook"), 1);
  EXPECT_EQ(capture.Count(engine::LogType::Error, "ready hook"), 1);
}

// ---- recycled records ----

TEST_F(WindowTest, ARecordKeptPastItsCloseMayDescribeAnotherWindowButItsIdNeverMatchesAgain) {
  WindowDefinition* d = Define({.id = "D"});
  WindowDefinition* e = Define({.id = "E"});
  StartManager();
  WindowDetailPtr old = manager->OpenWindowOnRoot(d);
  // Copied out before the close, because the record itself will carry another id once it is
  // reused.
  const int oldID = old->UniqueID();
  manager->CloseWindow(old);
  WindowDetailPtr fresh = manager->OpenWindowOnRoot(e);
  EXPECT_EQ(fresh, old) << "the record went back to the pool and was handed out again";
  EXPECT_NE(fresh->UniqueID(), oldID);
  // The record is open again under a new id. A lookup that went by the record instead of the id
  // would close the wrong window here.
  EXPECT_FALSE(manager->CloseWindowByUniqueID(oldID));
  EXPECT_FALSE(manager->CloseWindowImmediatelyByUniqueID(oldID));
  EXPECT_TRUE(manager->IsWindowOpened(fresh));
  EXPECT_TRUE(manager->CloseWindowByUniqueID(fresh->UniqueID()));
}

// ---- a window that closes itself while it is prepared ----

TEST_F(WindowTest, AWindowThatClosesItselfWhilePreparedEndsTheOpeningWithNone) {
  struct Case {
    const char* name;
    WindowPreloadSetting preload;
    bool immediately;
  };
  const Case cases[] = {
      {"destroyed, immediate", WindowPreloadSetting::LoadAndDestroy, true},
      {"kept, immediate", WindowPreloadSetting::LoadAndStore, true},
      {"destroyed, animated", WindowPreloadSetting::LoadAndDestroy, false},
  };
  WindowDefinition* other = Define({.id = "Other"});
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The inner lambda stays on the window and runs after the outer one has returned, so the flag
    // is passed on by value through both.
    const bool immediately = c.immediately;
    WindowDefinition* self =
        Define({.id = "Self" + std::to_string(n++),
                .preload = c.preload,
                .extra = [immediately](engine::GameObject& root) {
                  // Preparation comes before the opening phase, so even the animated CloseWindow
                  // is accepted here. The same request during Opening would be refused.
                  root.GetComponent<TestWindow>()->onPrepare = [immediately](TestWindow& w, const std::any&) {
                    if (immediately) {
                      w.CloseWindowImmediately(std::any(1));
                    } else {
                      w.CloseWindow(std::any(1));
                    }
                  };
                }});
    if (manager == nullptr) StartManager();
    Take();
    std::vector<std::any> results;
    EXPECT_EQ(
        manager->OpenWindowOnRoot(self, {}, [&](const WindowReturnData& r) { results.push_back(r.Result); }),
        nullptr);
    ASSERT_EQ(results.size(), 1u) << "the close ran to its end inside the preparation";
    EXPECT_EQ(std::any_cast<int>(results[0]), 1);
    // Take empties the log, so one copy has to serve both checks. The window reports Closed
    // without ever having reported Opening.
    const Log got = Take();
    EXPECT_FALSE(HasEvent(got, "event:Opening"));
    EXPECT_TRUE(HasEvent(got, "event:Closed"));
    EXPECT_TRUE(manager->OpenedWindows.empty());

    // The record is not both in the pool and in use: two more openings get two records.
    WindowDetailPtr x = manager->OpenWindowOnRoot(other);
    WindowDetailPtr y = manager->OpenWindowOnRoot(other);
    EXPECT_NE(x, y);
    EXPECT_EQ(x->State(), State::Opened);
    EXPECT_EQ(y->State(), State::Opened);
    manager->CloseAllWindowsImmediately();
  }
}

}  // namespace
