// The window manager frame by frame: opening, focus and occlusion, pooling, results, the back key,
// preloading, child windows and the close event from views inside a window.

#include <gtest/gtest.h>

#include <algorithm>
#include <any>
#include <string>
#include <vector>

#include "platform/engine/preferences.h"
#include "platform/engine/time.h"
#include "tests/support/window_test_support.h"
#include "view/tree/event_behaviour.h"
#include "view/tree/view_behaviour_types.h"

namespace {

using namespace windowtest;

// Needs the whole entry to be equal, so "event:Open:A" does not match a search for "event:Open".
// An empty log gives false.
bool Contains(const Log& log, const std::string& entry) {
  return std::find(log.begin(), log.end(), entry) != log.end();
}

// ---- opening, focus and occlusion ----

TEST_F(WindowTest, TwoWindowsTakeFocusInTurnAndAnOccludingWindowCoversTheOneBelowAndTheView) {
  WindowDefinition* a = Define({.id = "A"});
  WindowDefinition* b = Define({.id = "B", .occludes = WindowOccludingView::SinceOpening});
  StartManager();
  std::vector<bool> occlusion;
  manager->OnViewOcclusionChangeSignal()->Connect(this, [&](bool v) { occlusion.push_back(v); });

  WindowDetailPtr ra = manager->OpenWindowOnRoot(a);
  ASSERT_NE(ra, nullptr);
  EXPECT_EQ(ra->State(), State::Opened) << "without an animation the opening ends inside the call";
  // The window has no segments, so the whole sequence runs inside the one call. Focus comes before
  // the opened hook, and the ready hook comes last, after the Open event.
  EXPECT_EQ(Take(), (Log{"A:prepare", "A:opening", "event:Opening:A", "A:focus", "A:opened", "event:Open:A",
                         "A:ready"}));

  WindowDetailPtr rb = manager->OpenWindowOnRoot(b);
  // A loses the focus before B receives it. Because B occludes SinceOpening, A is told that it is
  // covered before B has finished opening.
  EXPECT_EQ(Take(), (Log{"B:prepare", "B:opening", "event:Opening:B", "A:unfocus", "B:focus", "A:occluded",
                         "B:opened", "event:Open:B", "B:ready"}));
  EXPECT_EQ(manager->WindowDetailInFocus(), rb);
  EXPECT_TRUE(WindowOf(ra)->IsOccluded());
  EXPECT_TRUE(manager->ViewOccluded());
  // Covering the view does more than set a flag: the canvas of the bottom layer is switched off as
  // well.
  EXPECT_FALSE(manager->BottomUI->GetComponent<engine::Canvas>()->Enabled());
  EXPECT_EQ(MainChildren(), (std::vector<std::string>{"A", "B"}));
  // The list runs from the oldest opening to the newest.
  EXPECT_EQ(manager->OpenedWindows, (std::vector<WindowDetailPtr>{ra, rb}));

  EXPECT_TRUE(manager->CloseWindow(rb));
  // The cover ends as soon as the close begins, hence "A:freed" directly after the Closing event.
  // The focus moves only once B is closed, and the Closed event follows the hook that announces
  // the destruction.
  EXPECT_EQ(Take(), (Log{"B:closing", "event:Closing:B", "A:freed", "B:closed", "B:unfocus", "A:focus",
                         "B:willBeDestroyed", "event:Closed:B"}));
  EXPECT_EQ(manager->WindowDetailInFocus(), ra);
  // A has received the focus for the second time by now, but that does not repeat its ready hook.
  EXPECT_EQ(WindowOf(ra)->readyCount, 1) << "the ready hook runs once per opening";
  EXPECT_FALSE(manager->ViewOccluded());
  EXPECT_TRUE(manager->BottomUI->GetComponent<engine::Canvas>()->Enabled());
  // One entry per change: opening B reports true and closing it reports false. Opening A, which
  // covers nothing, adds no entry.
  EXPECT_EQ(occlusion, (std::vector<bool>{true, false}));
}

TEST_F(WindowTest, OcclusionFollowsEachWindowsSettingWhileTheUpperOneOpensAndOnceItIsOpen) {
  // The two settings are the input and the four flags the expected outcome, taken once while the
  // upper window is opening and once when it is open.
  struct Case {
    WindowOccludingView lower, upper;
    bool lowerOccludedWhileOpening, viewWhileOpening, lowerOccludedWhenOpen, viewWhenOpen;
  };
  using V = WindowOccludingView;
  // The lower window is covered only by the one above it, while the view is covered by either. In
  // the first row the lower window covers the view but not itself, giving false, true, false,
  // true. In the third row the upper window waits until it is open, so both flags turn from false
  // to true.
  const Case cases[] = {
      {V::SinceOpening, V::Never, false, true, false, true},
      {V::Never, V::SinceOpening, true, true, true, true},
      {V::Never, V::SinceOpened, false, false, true, true},
      {V::Never, V::Never, false, false, false, false},
      {V::SinceOpened, V::Never, false, true, false, true},
  };
  WindowDefinition* defs[5][2];
  // Both loops run to 5, the number of rows above, and the array has the same size; a further row
  // needs all three raised.
  for (int i = 0; i < 5; ++i) {
    // Without a segment the lower window is open at once. The upper one has a segment, so it stays
    // in Opening until ReportOpen and the middle phase can be observed.
    defs[i][0] = Define({.id = "L" + std::to_string(i), .occludes = cases[i].lower});
    defs[i][1] =
        Define({.id = "U" + std::to_string(i), .occludes = cases[i].upper, .segments = 1, .framesDelay = 0});
  }
  StartManager();
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    const Case& c = cases[i];
    WindowDetailPtr lower = manager->OpenWindowOnRoot(defs[i][0]);
    WindowDetailPtr upper = manager->OpenWindowOnRoot(defs[i][1]);
    ASSERT_EQ(upper->State(), State::Opening);
    EXPECT_EQ(WindowOf(lower)->IsOccluded(), c.lowerOccludedWhileOpening);
    EXPECT_EQ(manager->ViewOccluded(), c.viewWhileOpening);
    ReportOpen(upper);
    ASSERT_EQ(upper->State(), State::Opened);
    EXPECT_EQ(WindowOf(lower)->IsOccluded(), c.lowerOccludedWhenOpen);
    EXPECT_EQ(manager->ViewOccluded(), c.viewWhenOpen);
    // A closing window covers nothing from the start of its close.
    ASSERT_TRUE(manager->CloseWindow(upper));
    EXPECT_EQ(upper->State(), State::Closing);
    EXPECT_FALSE(WindowOf(lower)->IsOccluded());
    // With the upper window out of the count, the lower setting alone decides: covered in the
    // first and the last row, free in the three between.
    EXPECT_EQ(manager->ViewOccluded(), c.lower != V::Never);
    ReportClose(upper);
    // Ends the row with nothing open, so the next row's view check is not affected by this one.
    manager->CloseWindowImmediately(lower);
    EXPECT_FALSE(manager->ViewOccluded());
  }
}

TEST_F(WindowTest, TheHideOcclusionActionHidesTheWindowAndGivesItsInputBlockingBack) {
  // Hide applies to A as the covered window; B below covers it from the start of its opening.
  WindowDefinition* a = Define({.id = "A", .whenOccluded = WindowOccludedAction::Hide});
  WindowDefinition* b = Define({.id = "B", .occludes = WindowOccludingView::SinceOpening});
  StartManager();
  WindowDetailPtr ra = manager->OpenWindowOnRoot(a);
  engine::CanvasGroup* group = WindowOf(ra)->GetCanvasGroup();
  ASSERT_TRUE(group->blocksRaycasts());
  ASSERT_EQ(WindowOf(ra)->GetShowState(), zindle::ShowState::Shown);

  WindowDetailPtr rb = manager->OpenWindowOnRoot(b);
  // Transparency alone would leave A catching clicks, so the raycast blocking, the raycaster and
  // the interactable flag are checked along with alpha.
  EXPECT_EQ(group->alpha(), 0.0f);
  EXPECT_FALSE(group->blocksRaycasts());
  EXPECT_FALSE(WindowOf(ra)->GetGraphicRaycaster()->Enabled());
  EXPECT_EQ(WindowOf(ra)->GetShowState(), zindle::ShowState::Hidden);
  EXPECT_FALSE(group->interactable());

  // Closing B uncovers A, which must get back every value that hiding took, and not just its
  // alpha.
  manager->CloseWindow(rb);
  EXPECT_EQ(group->alpha(), 1.0f);
  EXPECT_TRUE(group->blocksRaycasts());
  EXPECT_TRUE(WindowOf(ra)->GetGraphicRaycaster()->Enabled());
  EXPECT_EQ(WindowOf(ra)->GetShowState(), zindle::ShowState::Shown);
  EXPECT_TRUE(group->interactable());
}

TEST_F(WindowTest, AnAnimatedWindowOpensAfterItsFrameDelayAndCannotBeClosedWhileOpening) {
  // No framesDelay is given, so the default of two frames applies.
  WindowDefinition* a = Define({.id = "A", .segments = 2});
  StartManager();
  int opened = 0;
  WindowDetailPtr ra = manager->OpenWindowOnRoot(a, {}, nullptr, [&](const WindowDetailPtr&) { ++opened; });
  ASSERT_EQ(ra->State(), State::Opening);
  EXPECT_FALSE(WindowOf(ra)->GetCanvasGroup()->interactable()) << "not interactable while it animates";
  // Refused, and without effect on the opening, which runs on to its end below.
  EXPECT_FALSE(manager->CloseWindow(ra));
  const std::vector<TestSegment*> parts = SegmentsOf(ra);
  // The first of the two delay frames: no segment has started yet. After the second one both have
  // started, in the same frame.
  Frames(1);
  EXPECT_EQ(parts[0]->openStarts, 0);
  Frames(1);
  EXPECT_EQ(parts[0]->openStarts, 1);
  EXPECT_EQ(parts[1]->openStarts, 1);
  // One of two segments is done. The window stays in Opening until the last one reports, so a
  // single finished part must not open it.
  parts[0]->OnOpenAnimationFinished();
  EXPECT_EQ(ra->State(), State::Opening);
  parts[1]->OnOpenAnimationFinished();
  EXPECT_EQ(ra->State(), State::Opened);
  // The callback runs once for the window, not once per segment.
  EXPECT_EQ(opened, 1);
  EXPECT_TRUE(WindowOf(ra)->GetCanvasGroup()->interactable());
  EXPECT_TRUE(manager->IsWindowOpened(ra));
}

TEST_F(WindowTest, OpeningAnUnknownIdGivesNoneAndDispatchesNothing) {
  StartManager();
  // The explicit types choose the overload: first the lookup by id, then the one that takes a
  // definition. Both answer null when there is nothing to open, and neither leaves a log entry.
  EXPECT_EQ(manager->OpenWindowOnRoot(std::string("nope")), nullptr);
  EXPECT_EQ(manager->OpenWindowOnRoot(static_cast<WindowDefinition*>(nullptr)), nullptr);
  EXPECT_FALSE(manager->CloseWindow(std::string("nope")));
  EXPECT_TRUE(log.empty());
}

// ---- pooling and unique ids ----

TEST_F(WindowTest, APooledWindowKeepsItsInstanceAndIdWhileLoadAndDestroyGetsANewOneEachTime) {
  // The two definitions differ in their preload setting: Kept goes back to the pool when it
  // closes, while Thrown uses the default and is destroyed.
  WindowDefinition* kept = Define({.id = "Kept", .preload = WindowPreloadSetting::LoadAndStore});
  WindowDefinition* thrown = Define({.id = "Thrown"});
  StartManager();

  WindowDetailPtr k1 = manager->OpenWindowOnRoot(kept);
  EXPECT_EQ(k1->UniqueID(), 1);
  // Kept for comparing identity later: the same object must come back at the second opening.
  engine::GameObject* keptObject = k1->RootGameObject.Get();
  manager->CloseWindow(k1);
  EXPECT_EQ(k1->State(), State::Pooled);
  EXPECT_TRUE(manager->IsWindowPreloaded(kept));

  WindowDetailPtr t1 = manager->OpenWindowOnRoot(thrown);
  EXPECT_EQ(t1->UniqueID(), 2);
  std::vector<WindowDetailPtr> closedRecords;
  // Shows what a Closed listener can still read. The controller and the root object are already
  // detached, but the definition and the id are there, so the record is cleared for reuse only
  // after the listeners have run.
  manager->OnWindowEventSignal()->Connect(this, engine::SlotId{2},
                                          [&](WindowEventType type, WindowDetailPtr d) {
                                            if (type == WindowEventType::Closed) {
                                              EXPECT_EQ(d->WindowController(), nullptr);
                                              EXPECT_FALSE(d->RootGameObject);
                                              EXPECT_EQ(d->WindowDefinition.Get(), thrown);
                                              EXPECT_EQ(d->UniqueID(), 2);
                                              closedRecords.push_back(d);
                                            }
                                          });
  manager->CloseWindow(t1);
  ASSERT_EQ(closedRecords.size(), 1u);
  // The listener expects id 2 and refers to locals of this test, so it is dropped before the next
  // Thrown window appears with id 3.
  manager->OnWindowEventSignal()->Disconnect(this, engine::SlotId{2});

  WindowDetailPtr k2 = manager->OpenWindowOnRoot(kept);
  EXPECT_EQ(k2, k1);
  // Reopening the pooled window takes no number from the counter. That is why the next new
  // instance below gets 3 and not 4.
  EXPECT_EQ(k2->UniqueID(), 1);
  EXPECT_EQ(k2->RootGameObject.Get(), keptObject);
  WindowDetailPtr t2 = manager->OpenWindowOnRoot(thrown);
  EXPECT_EQ(t2->UniqueID(), 3);
  // A frame passes first, so that the destroyed instance of the first Thrown window is no longer
  // among the children.
  Frames(1);
  EXPECT_EQ(MainChildren(), (std::vector<std::string>{"Kept", "Thrown"}));
}

TEST_F(WindowTest, WithTheUserPreferenceOffNothingIsPreloadedAndEveryWindowIsDestroyedAtItsClose) {
  // Set before the manager starts, because the preload at the start depends on it. Here 2 stands
  // for off, and the last line of the test shows 1 being written for on.
  engine::PlayerPrefs::SetInt("Vexa_Window_PreloadTurnedOn", 2);
  WindowDefinition* p = Define({.id = "P", .preload = WindowPreloadSetting::Preload});
  StartManager();
  EXPECT_FALSE(WindowManager::PreloadUserTurnedOn());
  EXPECT_TRUE(manager->WindowsPreloadDone() == false);
  EXPECT_FALSE(manager->IsWindowPreloaded(p));
  WindowDetailPtr r = manager->OpenWindowOnRoot(p);
  EXPECT_EQ(r->UniqueID(), 1);
  manager->CloseWindow(r);
  // The definition asks for preloading, yet the second opening gets a new id: with the preference
  // off the first instance was destroyed instead of pooled.
  EXPECT_EQ(manager->OpenWindowOnRoot(p)->UniqueID(), 2);
  WindowManager::SetPreloadUserTurnedOn(true);
  EXPECT_EQ(engine::PlayerPrefs::GetInt("Vexa_Window_PreloadTurnedOn"), 1);
}

TEST_F(WindowTest, OneDefinitionOpenedTwiceGivesTwoInstancesAndQueriesAnswerTheOlder) {
  WindowDefinition* a = Define({.id = "A"});
  StartManager();
  WindowDetailPtr first = manager->OpenWindowOnRoot(a);
  WindowDetailPtr second = manager->OpenWindowOnRoot(a);
  EXPECT_NE(first->UniqueID(), second->UniqueID());
  // By definition or by its id the answer is ambiguous, and the window opened first is returned.
  // The unique id further down is the way to reach the second one.
  EXPECT_EQ(manager->GetOpenedWindow(static_cast<const WindowDefinition*>(a)), first);
  EXPECT_EQ(manager->GetOpenedWindow(std::string("A")), first);
  EXPECT_EQ(manager->GetOpenedWindow(second->UniqueID()), second);
  EXPECT_EQ(manager->WindowDetailInFocus(), second);
}

TEST_F(WindowTest, TheTopWindowSkipsIgnoredIds) {
  WindowDefinition* a = Define({.id = "A"});
  WindowDefinition* x = Define({.id = "X"});
  StartManager();
  WindowDetailPtr ra = manager->OpenWindowOnRoot(a);
  WindowDetailPtr rx = manager->OpenWindowOnRoot(x);
  EXPECT_EQ(manager->GetTopWindow(), rx);
  // The ids are those of the definitions. The search goes down from the top and passes over
  // ignored windows; if that leaves none, the answer is null.
  EXPECT_EQ(manager->GetTopWindow({"X"}), ra);
  EXPECT_EQ(manager->GetTopWindow({"X", "A"}), nullptr);
}

// ---- results ----

TEST_F(WindowTest, OpenersReceiveTheResultOfTheAcceptedClose) {
  WindowDefinition* plain = Define({.id = "Plain"});
  WindowDefinition* animated = Define({.id = "Animated", .segments = 1, .framesDelay = 0});
  StartManager();
  // The close function gets both the manager and the record, since some cases close through the
  // manager and others through the controller. The flag hasResult keeps "no result" apart from a
  // result of 0.
  struct Case {
    const char* name;
    WindowDefinition* definition;
    std::function<void(WindowManager&, const WindowDetailPtr&)> close;
    bool hasResult;
    int result;
  };
  const Case cases[] = {
      {"a close without result", plain, [](WindowManager& m, const WindowDetailPtr& d) { m.CloseWindow(d); },
       false, 0},
      {"the manager's close with a result", plain,
       [](WindowManager& m, const WindowDetailPtr& d) { m.CloseWindow(d, std::any(7)); }, true, 7},
      {"the controller's request", plain,
       [](WindowManager&, const WindowDetailPtr& d) { d->WindowController()->CloseWindow(std::any(5)); },
       true, 5},
      {"the last of two accepted requests", animated,
       [](WindowManager&, const WindowDetailPtr& d) {
         // The segment keeps the window in Closing after this request, so the immediate one on the
         // next line still finds it open and is accepted. Its 2 then replaces the 1. A refused
         // request would have left the 1 in place.
         d->WindowController()->CloseWindow(std::any(1));
         d->WindowController()->CloseWindowImmediately(std::any(2));
       },
       true, 2},
      {"a close by id", plain,
       [](WindowManager& m, const WindowDetailPtr&) { m.CloseWindow(std::string("Plain"), std::any(3)); },
       true, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<WindowReturnData> got;
    std::vector<bool> closingSawData;
    WindowDetailPtr d =
        manager->OpenWindowOnRoot(c.definition, {}, [&](const WindowReturnData& r) { got.push_back(r); });
    // Read before the close, because the record may be recycled once the window is gone.
    const int id = d->UniqueID();
    // Matters for the animated definition, which would otherwise still be in Opening and refuse
    // the first request. The plain one is already open.
    ReportOpen(d);
    d->OnClosing.push_back([&](const WindowDetailPtr&, const std::shared_ptr<WindowReturnData>& r) {
      closingSawData.push_back(r != nullptr);
    });
    c.close(*manager, d);
    ASSERT_EQ(got.size(), 1u);
    // The return data carries its own id and definition, so the opener can tell which window
    // answered without looking at the record.
    EXPECT_EQ(got[0].UniqueID, id);
    EXPECT_EQ(got[0].WindowDefinition.Get(), c.definition);
    ASSERT_EQ(got[0].Result.has_value(), c.hasResult);
    if (c.hasResult) {
      EXPECT_EQ(std::any_cast<int>(got[0].Result), c.result);
    }
    // The closing listeners run once per window, even in the case where two requests are accepted
    // one after the other.
    ASSERT_EQ(closingSawData.size(), 1u);
  }
}

TEST_F(WindowTest, ClosingTheLastWindowSendsClosedThenAllClosedAndOnlyThenRunsItsCallbacks) {
  WindowDefinition* a = Define({.id = "A"});
  WindowDefinition* b = Define({.id = "B"});
  StartManager();
  // Writes into the same log as the events, which makes their order comparable. The id is captured
  // by value because the returned lambda outlives this call.
  auto callback = [this](const std::string& id) {
    return [this, id](const WindowReturnData&) { log.push_back("callback:" + id); };
  };
  WindowDetailPtr ra = manager->OpenWindowOnRoot(a, {}, callback("A"));
  WindowDetailPtr rb = manager->OpenWindowOnRoot(b, {}, callback("B"));
  Take();
  manager->CloseWindowImmediately(rb);
  manager->CloseWindowImmediately(ra);
  const Log got = Take();
  Log events;
  // Keeps three kinds of entries and drops the hooks and focus changes. "event:AllClosed" needs
  // its own test, as it does not begin with "event:Closed".
  for (const auto& e : got) {
    if (e.rfind("event:Closed", 0) == 0 || e.rfind("event:AllClosed", 0) == 0 || e.rfind("callback", 0) == 0)
      events.push_back(e);
  }
  // B still has A beneath it, so its close sends no AllClosed. For A the order is Closed,
  // AllClosed, callback: an opener reacting in its callback knows that both events are already
  // out.
  EXPECT_EQ(events, (Log{"event:Closed:B", "callback:B", "event:Closed:A", "event:AllClosed", "callback:A"}));
}

TEST_F(WindowTest, AnImmediateCloseDuringAnAnimatedCloseEndsItOnceWithItsCallbacks) {
  // The segment holds the window in Closing until ReportClose, which gives the immediate close
  // something to interrupt.
  WindowDefinition* a = Define({.id = "A", .segments = 1, .framesDelay = 0});
  StartManager();
  int closed = 0;
  WindowDetailPtr ra = manager->OpenWindowOnRoot(a, {}, [&](const WindowReturnData&) { ++closed; });
  ReportOpen(ra);
  ASSERT_TRUE(manager->CloseWindow(ra));
  ASSERT_EQ(ra->State(), State::Closing);
  EXPECT_FALSE(manager->CloseWindow(ra)) << "a second animated close is refused";
  EXPECT_TRUE(manager->CloseWindowImmediately(ra));
  EXPECT_EQ(closed, 1);
  EXPECT_FALSE(manager->IsWindowOpened(ra));
  // The animation's finish arrives after the window has already ended. Neither it nor the
  // following frames may run the callback a second time.
  ReportClose(ra);
  Frames(2);
  EXPECT_EQ(closed, 1);
}

TEST_F(WindowTest, CloseAllWindowsLeavesWindowsThatAreStillOpeningAsTheyAre) {
  WindowDefinition* a = Define({.id = "A"});
  // The segment keeps B in Opening during the call below, while A, without one, is already open
  // and can be closed.
  WindowDefinition* b = Define({.id = "B", .segments = 1, .framesDelay = 0});
  StartManager();
  WindowDetailPtr ra = manager->OpenWindowOnRoot(a);
  WindowDetailPtr rb = manager->OpenWindowOnRoot(b);
  manager->CloseAllWindows();
  EXPECT_FALSE(manager->IsWindowOpened(ra));
  EXPECT_EQ(rb->State(), State::Opening);
  // The skipped window carries on as if nothing had been asked of it and opens normally.
  ReportOpen(rb);
  EXPECT_TRUE(manager->IsWindowOpened(rb));
}

TEST_F(WindowTest, AWindowMadeNonInteractiveStaysSoThroughLaterOpenings) {
  // LoadAndStore brings the same instance back, so the canvas group fetched here is still the
  // right one after the reopening.
  WindowDefinition* a = Define({.id = "A", .preload = WindowPreloadSetting::LoadAndStore});
  StartManager();
  WindowDetailPtr r = manager->OpenWindowOnRoot(a);
  engine::CanvasGroup* group = WindowOf(r)->GetCanvasGroup();
  EXPECT_TRUE(group->interactable());
  // A lasting setting of the window, separate from the temporary lock during an animation. The
  // next opening ends that lock but must not turn this setting back on.
  WindowOf(r)->SetInteractive(false);
  EXPECT_FALSE(group->interactable());
  manager->CloseWindow(r);
  manager->OpenWindowOnRoot(a);
  EXPECT_FALSE(group->interactable());
  WindowOf(r)->SetInteractive(true);
  EXPECT_TRUE(group->interactable());
}

// ---- the back key ----

TEST_F(WindowTest, TheBackKeyReachesOnlyTheFocusedWindowAndClosesItWithItsReturnValue) {
  auto* yes = engine::Resources::RegisterAsset("values/yes", std::make_unique<zindle::BoolReturnValue>());
  yes->Value = true;
  // Sets both parts of the behaviour: the flag allows the back key to close the window, and the
  // asset supplies the result handed over. Lower gets the flag alone, and Stubborn gets neither.
  auto backCloses = [yes](engine::GameObject& root) {
    auto* w = root.GetComponent<TestWindow>();
    w->CloseWindowOnBackPress = true;
    w->ReturnValue = yes;
  };
  WindowDefinition* lower = Define({.id = "Lower", .extra = [](engine::GameObject& root) {
                                      root.GetComponent<TestWindow>()->CloseWindowOnBackPress = true;
                                    }});
  WindowDefinition* upper = Define({.id = "Upper", .extra = backCloses});
  WindowDefinition* stubborn = Define({.id = "Stubborn"});
  StartManager();
  std::vector<std::any> results;
  auto keep = [&](const WindowReturnData& r) { results.push_back(r.Result); };
  WindowDetailPtr rl = manager->OpenWindowOnRoot(lower, {}, keep);
  WindowDetailPtr ru = manager->OpenWindowOnRoot(upper, {}, keep);

  // Both open windows would close on the back key, but one press reaches only the focused one.
  // Lower stays open until the second press.
  EXPECT_TRUE(manager->HandleBackKeyPress());
  ASSERT_EQ(results.size(), 1u);
  // The opener receives the plain bool held by the asset, not the asset itself.
  EXPECT_EQ(results[0].type(), typeid(bool));
  EXPECT_TRUE(std::any_cast<bool>(results[0]));
  EXPECT_TRUE(manager->IsWindowOpened(rl));

  EXPECT_TRUE(manager->HandleBackKeyPress());
  ASSERT_EQ(results.size(), 2u);
  EXPECT_FALSE(results[1].has_value()) << "no return value asset: no result";
  EXPECT_FALSE(manager->HandleBackKeyPress()) << "no window has focus";

  WindowDetailPtr rs = manager->OpenWindowOnRoot(stubborn);
  // True again, although nothing closes: the return value says that a focused window took the key.
  // It is false only when there is no such window.
  EXPECT_TRUE(manager->HandleBackKeyPress());
  EXPECT_TRUE(manager->IsWindowOpened(rs)) << "a window that does not close on back stays";
}

// ---- preloading ----

TEST_F(WindowTest, TheSynchronousPreloadPoolsPreloadWindowsAtStart) {
  WindowDefinition* p = Define({.id = "P", .preload = WindowPreloadSetting::Preload});
  WindowDefinition* s = Define({.id = "S", .preload = WindowPreloadSetting::LoadAndStore});
  int initialized = 0, preloaded = 0;
  // The signals are connected in the setup callback, before the manager starts. The start already
  // sends them, so connecting afterwards would be too late.
  MakeManager([&](WindowManager& m) {
    m.OnManagerInitializedSignal.Connect(this, [&] { ++initialized; });
    m.OnWindowsPreloadedSignal.Connect(this, [&] {
      // Checked inside the handler to fix the order: the manager reports itself initialized before
      // the preload reports its end.
      EXPECT_EQ(initialized, 1);
      ++preloaded;
    });
  });
  EXPECT_FALSE(manager->IsWindowPreloaded(p)) << "nothing before the start";
  // The start runs with this first frame, and the whole synchronous pass completes within it.
  Frames(1);
  EXPECT_EQ(preloaded, 1);
  EXPECT_TRUE(manager->WindowsPreloadDone());
  WindowDetailPtr pooled = manager->GetPreloadedWindow(p);
  ASSERT_NE(pooled, nullptr);
  EXPECT_EQ(pooled->State(), State::Pooled);
  EXPECT_EQ(WindowOf(pooled)->GetCanvasGroup()->alpha(), 0.0f);
  // LoadAndStore keeps a window after its close but does not load it ahead, so S is absent until
  // someone opens it.
  EXPECT_FALSE(manager->IsWindowPreloaded(s));
  // A window put away by the preload goes through the closed hook too, with a marker that tells it
  // from a real close.
  EXPECT_TRUE(Contains(log, "P:closed(preload)"));
  manager->PreloadWindows();
  EXPECT_EQ(preloaded, 1) << "a finished pass is not repeated";
  EXPECT_EQ(manager->OpenWindowOnRoot(p), pooled);
}

TEST_F(WindowTest, TheFrameByFramePreloadReportsProgressAfterEachWindowWithFramesBetween) {
  // Three definitions ask for preloading. "Other" does not and must not count, which is why the
  // progress below moves in thirds and not in quarters.
  Define({.id = "P1", .preload = WindowPreloadSetting::Preload});
  Define({.id = "Other"});
  Define(
      {.id = "P2", .preload = WindowPreloadSetting::Preload, .pooling = WindowHidingBehaviour::Deactivate});
  Define({.id = "P3", .preload = WindowPreloadSetting::Preload});
  // Switched off so that the synchronous pass does not finish the work during the start and leave
  // nothing for this one.
  StartManager([](WindowManager& m) { m.PreloadWindowsOnStart = false; });
  // The reference point for the frame numbers recorded below.
  const int start = engine::Time::frameCount();
  std::vector<std::pair<int, float>> progress;
  std::vector<std::string> order;
  manager->OnWindowsPreloadedSignal.Connect(this, [&] { order.push_back("signal"); });
  manager->PreloadWindowsAsync(
      [&] { order.push_back("finished@" + std::to_string(engine::Time::frameCount() - start)); },
      [&](float p) { progress.emplace_back(engine::Time::frameCount() - start, p); });
  // The call itself loads nothing; the work begins with the following frames.
  EXPECT_TRUE(progress.empty());
  for (int i = 0; i < 12; ++i) Frames(1);
  ASSERT_EQ(progress.size(), 3u);
  // Each window takes three frames, so the reports come at frames 3, 6 and 9 with 1/3, 2/3 and 1.
  // The signal and then the finished callback follow, the callback at frame 10, one frame after
  // the last report.
  EXPECT_EQ(progress[0], std::make_pair(3, 1.0f / 3.0f));
  EXPECT_EQ(progress[1], std::make_pair(6, 2.0f / 3.0f));
  EXPECT_EQ(progress[2], std::make_pair(9, 1.0f));
  EXPECT_EQ(order, (std::vector<std::string>{"signal", "finished@10"}));
  EXPECT_TRUE(manager->WindowsPreloadDone());
  for (const char* id : {"P1", "P2", "P3"}) {
    EXPECT_TRUE(manager->IsWindowPreloaded(manager->GetWindowDefinitionFromID(id))) << id;
  }
  EXPECT_FALSE(manager->IsWindowPreloaded(manager->GetWindowDefinitionFromID("Other")));
  WindowDetailPtr p2 = manager->GetPreloadedWindow(manager->GetWindowDefinitionFromID("P2"));
  EXPECT_FALSE(p2->RootGameObject->activeSelf()) << "a Deactivate window is put away inactive";
  // The window was inactive from the time it was loaded, so its awake step has not run, although
  // it already sits in the pool.
  EXPECT_FALSE(WindowOf(p2)->HasAwoken());

  // A repeated call does not run its finished callback either, so a caller must not wait for it
  // once the pass is done.
  int again = 0;
  manager->PreloadWindowsAsync([&] { ++again; });
  Frames(5);
  EXPECT_EQ(again, 0) << "a finished pass does nothing";
}

TEST_F(WindowTest, AWindowThatFailsToPreloadStillCountsForTheProgress) {
  Define({.id = "P1", .preload = WindowPreloadSetting::Preload});
  // Built by hand because its path must lead to nothing. The setup callback below then adds it to
  // the manager's list next to P1.
  auto broken = std::make_unique<WindowDefinition>();
  broken->ID = "Broken";
  broken->ResourcePath = "windows/none";
  broken->PreloadSetting = WindowPreloadSetting::Preload;
  WindowDefinition* b = engine::Resources::RegisterAsset("definitions/Broken", std::move(broken));
  StartManager([b](WindowManager& m) {
    m.PreloadWindowsOnStart = false;
    m.WindowDefinitions.emplace_back(b);
  });
  std::vector<float> progress;
  int finished = 0;
  manager->PreloadWindowsAsync([&] { ++finished; }, [&](float p) { progress.push_back(p); });
  Frames(12);
  // Two windows make steps of one half. The failed one counts as dealt with; otherwise the
  // progress would stop at 0.5 and a loading bar would never fill.
  EXPECT_EQ(progress, (std::vector<float>{0.5f, 1.0f}));
  EXPECT_EQ(finished, 1);
  EXPECT_FALSE(manager->IsWindowPreloaded(b));
}

TEST_F(WindowTest, TheFrameByFramePreloadSwitchedOffFinishesAtOnce) {
  Define({.id = "P1", .preload = WindowPreloadSetting::Preload});
  StartManager([](WindowManager& m) {
    m.PreloadWindowsOnStart = false;
    m.PreloadEnabled = false;
  });
  int finished = 0;
  manager->PreloadWindowsAsync([&] { ++finished; });
  // No frame has run: with preloading disabled the callback comes from inside the call, so a
  // caller waiting for it is not held up. The done flag stays false, because finishing here does
  // not mean that anything was loaded.
  EXPECT_EQ(finished, 1);
  EXPECT_FALSE(manager->WindowsPreloadDone());
}

TEST_F(WindowTest, ADeactivateWindowWakesOnlyAtItsFirstOpening) {
  WindowDefinition* d = Define({.id = "D",
                                .preload = WindowPreloadSetting::LoadAndStore,
                                .pooling = WindowHidingBehaviour::Deactivate});
  StartManager();
  // Loads a single definition on request, even though its setting does not ask for preloading at
  // the start.
  WindowDetailPtr loaded = manager->PreloadWindow(d);
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(loaded->State(), State::Pooled);
  EXPECT_FALSE(WindowOf(loaded)->HasAwoken());
  // The controller already knows its id before it has awoken, so the id cannot come from its awake
  // step.
  EXPECT_EQ(WindowOf(loaded)->UniqueWindowID(), loaded->UniqueID());
  // A pooled window has no opening to end, so even the immediate close, which otherwise works in
  // every phase shown here, is refused.
  EXPECT_FALSE(manager->CloseWindowImmediately(loaded)) << "not open";
  WindowDetailPtr opened = manager->OpenWindowOnRoot(d);
  EXPECT_EQ(opened, loaded);
  EXPECT_TRUE(WindowOf(opened)->HasAwoken());
  EXPECT_TRUE(opened->RootGameObject->activeSelf());
  manager->CloseWindow(opened);
  // Closing deactivates the object again instead of merely hiding it, and the instance stays in
  // the pool.
  EXPECT_FALSE(opened->RootGameObject->activeSelf());
  EXPECT_EQ(opened->State(), State::Pooled);
}

// ---- child windows ----

TEST_F(WindowTest, AChildWindowSitsAboveItsParentAndGetsFocusAndReadyWhenNothingAboveCoversIt) {
  WindowDefinition* a = Define({.id = "A"});
  WindowDefinition* b = Define({.id = "B"});
  WindowDefinition* c = Define({.id = "C"});
  WindowDefinition* d = Define({.id = "D"});
  StartManager();
  WindowDetailPtr ra = manager->OpenWindowOnRoot(a);
  // The parent is given as a record here and as a controller for D further down; both forms place
  // the child under A.
  WindowDetailPtr rb = manager->OpenWindow(b, ra);
  EXPECT_EQ(manager->WindowDetailInFocus(), rb);
  WindowDetailPtr rc = manager->OpenWindowOnRoot(c);
  WindowDetailPtr rd = manager->OpenWindow(d, WindowOf(ra));
  // D was opened last, yet it sits directly above its parent A and below B and C. It therefore
  // does not take the focus from C, and its ready hook has to wait.
  EXPECT_EQ(MainChildren(), (std::vector<std::string>{"A", "D", "B", "C"}));
  EXPECT_EQ(manager->WindowDetailInFocus(), rc);
  EXPECT_EQ(WindowOf(rd)->readyCount, 0) << "opened but not focused";
  ASSERT_TRUE(WindowOf(ra)->ChildEventBehaviors().has_value());
  // Looks for the window's controller among the child behaviours linked to A, which is the path
  // its events take upwards.
  auto isChildOfA = [&](const WindowDetailPtr& r) {
    for (const auto& child : *WindowOf(ra)->ChildEventBehaviors()) {
      if (child.Get() == r->WindowController()) return true;
    }
    return false;
  };
  EXPECT_TRUE(isChildOfA(rb));
  EXPECT_TRUE(isChildOfA(rd));

  // The focus moves down one window at a time, from C to B and then to D. D runs its ready hook
  // only now, on first getting the focus, long after it opened.
  manager->CloseWindow(rc);
  EXPECT_EQ(manager->WindowDetailInFocus(), rb);
  manager->CloseWindow(rb);
  EXPECT_EQ(manager->WindowDetailInFocus(), rd);
  EXPECT_EQ(WindowOf(rd)->readyCount, 1);

  // A parent with an open child, closed at once: the child goes first, with its callback.
  WindowDetailPtr re =
      manager->OpenWindow(b, ra, {}, [this](const WindowReturnData&) { log.push_back("callback:B"); });
  Take();
  EXPECT_TRUE(manager->CloseWindowImmediately(ra));
  Log order;
  // Keeps the Closed events and the callbacks, so the comparison below is about their order alone.
  for (const auto& e : Take()) {
    if (e.rfind("event:Closed", 0) == 0 || e.rfind("callback", 0) == 0) order.push_back(e);
  }
  // Children in the order they were hung under A: D first, then the second B.
  EXPECT_EQ(order, (Log{"event:Closed:D", "event:Closed:B", "callback:B", "event:Closed:A"}));
  EXPECT_TRUE(manager->OpenedWindows.empty());
}

TEST_F(WindowTest, AParentThatIsNotOpenOpensTheWindowOnTheRoot) {
  WindowDefinition* a = Define({.id = "A"});
  WindowDefinition* b = Define({.id = "B"});
  StartManager();
  WindowDetailPtr ra = manager->OpenWindowOnRoot(a);
  manager->CloseWindow(ra);
  // A's record is still held but no longer open. As a parent it is ignored rather than refused, so
  // the window opens on the root and takes the focus.
  WindowDetailPtr rb = manager->OpenWindow(b, ra);
  ASSERT_NE(rb, nullptr);
  EXPECT_EQ(manager->WindowDetailInFocus(), rb);
  EXPECT_EQ(MainChildren().back(), "B");
}

// ---- the close event from views inside a window ----

struct DeepCloser : zindle::AWindowBehaviour {};

// Stands above the manager's root node and records whatever bubbles up to it. The log pointer has
// to be set before the first event arrives, since the handler uses it without a check.
struct ScreenNode : zindle::EventBehaviour {
  Log* log = nullptr;
  void HandleGameEvent(const std::string& id, bool& stop, const zindle::GameEventParam&) override {
    log->push_back("screen:" + id);
    // Leaves the event free to travel further; setting this to true is what ends the bubbling.
    stop = false;
  }
};

TEST_F(WindowTest, TheCloseEventFromADeepViewClosesTheWindowAndNeverReachesTheScreen) {
  // The leaf sits two levels below the window root, with a plain panel in between, so the event
  // cannot rely on a direct parent.
  WindowDefinition* a =
      Define({.id = "A", .extra = [](engine::GameObject& root) {
                engine::GameObject* panel = engine::GameObject::Create("panel", root.GetTransform());
                engine::GameObject* leaf = engine::GameObject::Create("leaf", panel->GetTransform());
                leaf->AddComponent<DeepCloser>();
              }});
  StartManager();
  auto* screen = engine::GameObject::Create("screen")->AddComponent<ScreenNode>();
  screen->log = &log;
  // Hangs the manager's root node under the screen, which puts the screen at the end of the path
  // for events that leave a window.
  screen->AddChildBehaviour(manager->RootViewEventBehaviour());

  std::vector<std::any> results;
  WindowDetailPtr ra =
      manager->OpenWindowOnRoot(a, {}, [&](const WindowReturnData& r) { results.push_back(r.Result); });
  auto* leaf = ra->RootGameObject->GetComponentInChildren<DeepCloser>();
  ASSERT_NE(leaf, nullptr);
  EXPECT_TRUE(leaf->IsLinked()) << "a window view links to its window's controller";
  EXPECT_EQ(leaf->GetShowState(), zindle::ShowState::Shown);
  EXPECT_EQ(WindowManager::GetParentWindowDetail(leaf->GetGameObject()), ra);

  // The control case: an event the window does not handle passes through it and reaches the
  // screen.
  leaf->SendGameEvent("other");
  leaf->SendGameEvent(zindle::CloseWindowEvent::EventName);  // no parameter: stopped, nothing closes
  EXPECT_TRUE(manager->IsWindowOpened(ra));
  // The same event as above, now with a parameter that carries the result 42, so this time the
  // window closes.
  leaf->CloseWindow(false, std::any(42));
  EXPECT_FALSE(manager->IsWindowOpened(ra));
  // The link from the object to its record is cut by the close itself, before another frame runs.
  EXPECT_EQ(WindowManager::GetParentWindowDetail(leaf->GetGameObject()), nullptr);
  ASSERT_EQ(results.size(), 1u);
  EXPECT_EQ(std::any_cast<int>(results[0]), 42);
  Log screenSaw;
  for (const auto& e : log) {
    if (e.rfind("screen:", 0) == 0) screenSaw.push_back(e);
  }
  // Neither of the two close events got past the window, whether it closed anything or was merely
  // stopped.
  EXPECT_EQ(screenSaw, (Log{"screen:other"}));
}

TEST_F(WindowTest, ACloseEventWithAParameterOfAnotherTypeIsAConversionError) {
  WindowDefinition* a = Define({.id = "A"});
  StartManager();
  WindowDetailPtr ra = manager->OpenWindowOnRoot(a);
  bool stop = false;
  // A wrong type is an error, whereas a missing parameter is just stopped. The check also accepts
  // std::bad_any_cast, which derives from std::bad_cast.
  EXPECT_THROW(WindowOf(ra)->HandleGameEvent(zindle::CloseWindowEvent::EventName, stop, std::any(5)),
               std::bad_cast);
  EXPECT_TRUE(manager->IsWindowOpened(ra));
}

// ---- the top layer and teardown ----

TEST_F(WindowTest, AViewAddedToTheTopLayerIsDrawnLastAndBubblesThroughTheRootNode) {
  StartManager();
  engine::GameObject* hud = engine::GameObject::Create("hud");
  auto* node = hud->AddComponent<zindle::EventBehaviour>();
  auto* screen = engine::GameObject::Create("screen")->AddComponent<ScreenNode>();
  screen->log = &log;
  screen->AddChildBehaviour(manager->RootViewEventBehaviour());
  // Gives the layer an earlier child, so that being last means something: the new view must land
  // at index 1 of two.
  engine::RectTransform::Create("first", manager->TopUI->GetTransform());
  // The two arguments have separate jobs: the transform goes into the layer, and the node is
  // linked so that its events can bubble up.
  manager->AddViewToTopUI(hud->GetTransform(), node);
  EXPECT_EQ(hud->GetTransform()->parent(), manager->TopUI->GetTransform());
  EXPECT_EQ(hud->GetTransform()->GetSiblingIndex(), manager->TopUI->GetTransform()->ChildCount() - 1);
  node->SendGameEvent("ping");
  // Cuts the event link, so "pong" below goes nowhere while "ping" had reached the screen.
  manager->RemoveViewFromTopUI(node);
  node->SendGameEvent("pong");
  EXPECT_EQ(log, (Log{"screen:ping"}));
}

TEST_F(WindowTest, DestroyManagerClosesOpenWindowsDestroysEveryInstanceAndDropsItsSignals) {
  // One window waits in the pool and the other is open, so the teardown has to deal with both
  // kinds of instance.
  WindowDefinition* p = Define({.id = "P", .preload = WindowPreloadSetting::Preload});
  WindowDefinition* a = Define({.id = "A"});
  StartManager();
  int closed = 0;
  manager->OpenWindowOnRoot(a, {}, [&](const WindowReturnData&) { ++closed; });
  manager->DestroyManager();
  // An open window is closed properly during the teardown, so its opener still gets its callback.
  EXPECT_EQ(closed, 1);
  // The accessors answer null from here on, so code that may run after the teardown has to check
  // them before connecting anything.
  EXPECT_EQ(manager->OnWindowEventSignal(), nullptr);
  EXPECT_EQ(manager->RootViewEventBehaviour(), nullptr);
  // P was preloaded, but its pooled instance is gone too, and the request yields null instead of
  // loading a new one.
  EXPECT_EQ(manager->OpenWindowOnRoot(p), nullptr);
  Frames(1);
  // Looks the layer up by name under the manager's own object, which outlives the teardown. The
  // children are counted after one frame, when the destroyed instances have left.
  EXPECT_EQ(manager->GetGameObject()->GetTransform()->Find("MainUI")->ChildCount(), 0);
  // Close requests no longer reach it.
  auto stray = std::make_shared<WindowDetail>();
  // Nothing is compared here: the test passes if the request returns without throwing or crashing.
  stray->OnCloseRequest(true, {}, nullptr);
}

}  // namespace
