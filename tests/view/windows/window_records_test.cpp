// Window records on their own: the state machine and its one-shot callbacks, results, the record
// pool and the storage.

#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <string>
#include <vector>

#include "core/reload/domain_reload_handler.h"
#include "platform/engine/player.h"
#include "view/windows/a_custom_return_value.h"
#include "view/windows/window_definition.h"
#include "view/windows/window_detail.h"
#include "view/windows/window_return_data.h"

namespace {

using zindle::WindowDetail;
using zindle::WindowDetailPool;
using zindle::WindowDetailPtr;
using zindle::WindowReturnData;
using zindle::WindowsStorage;
using State = WindowDetail::WindowState;

// Runs the window record classes without a manager. The reload reset before and after a test
// clears what records share statically, the close request listeners and the last unique id, so one
// test cannot leak into the next.
class WindowRecordTest : public ::testing::Test {
 protected:
  void SetUp() override { zindle::DomainReloadHandler::OnRuntimeLoad(); }
  void TearDown() override { zindle::DomainReloadHandler::OnRuntimeLoad(); }

  // The id is set by hand, so a test can make two distinct records with the same id, as the
  // storage test does with its twin.
  WindowDetailPtr Record(int id) {
    auto d = std::make_shared<WindowDetail>();
    d->WindowDefinition = &definition;
    d->SetUniqueID(id);
    return d;
  }

  // Records and storage refer to the definition by address, so it lives in the fixture and
  // outlasts the records a test body creates.
  zindle::WindowDefinition definition;
};

TEST_F(WindowRecordTest, StateCallbacksRunOnceEachAndSettingTheSameStateRunsNothing) {
  WindowDetailPtr d = Record(7);
  std::vector<std::string> log;
  // The number logged is the enum value: Opening is 2, Opened 3, Closing 4 and Pooled 5, which is
  // how the expected log below reads.
  d->OnStateChange.push_back([&](const WindowDetailPtr& r) {
    log.push_back("change:" + std::to_string(static_cast<int>(r->State())));
  });
  d->OnOpened.push_back(
      [&](const WindowDetailPtr& r) { log.push_back("opened:" + std::to_string(r->UniqueID())); });
  d->OnClosing.push_back([&](const WindowDetailPtr&, const std::shared_ptr<WindowReturnData>& data) {
    log.push_back(data ? "closing:data" : "closing:none");
  });

  d->SetState(State::Opening);
  // Repeating the current state is a no-op, so the log holds a single "change:2" although Opening
  // is set twice in a row.
  d->SetState(State::Opening);
  d->SetState(State::Opened);
  d->SetState(State::Closing);
  d->SetState(State::Pooled);
  // Listeners are gone after Pooled, the one-shots after their state.
  d->SetState(State::Opening);
  d->SetState(State::Opened);
  d->SetState(State::Closing);

  // The order inside a state matters too: the change listener runs before the one-shot callback,
  // so "change:3" precedes "opened:7". The move to Pooled is still reported as "change:5" before
  // the listeners are dropped. No result was ever set, hence "closing:none".
  EXPECT_EQ(log, (std::vector<std::string>{"change:2", "change:3", "opened:7", "change:4", "closing:none",
                                           "change:5"}));
}

TEST_F(WindowRecordTest, ClosedCallbacksGetTheLastResultOrAnEmptyOneAndTheResultIsDroppedAfterwards) {
  struct Case {
    const char* name;
    std::vector<std::any> results;  // set in order before the close ends
    bool expectValue;
    int expected;
  };
  const Case cases[] = {
      {"no result", {}, false, 0},
      {"one result", {std::any(4)}, true, 4},
      {"the last of two", {std::any(4), std::any(9)}, true, 9},
      {"a result then none", {std::any(4), std::any()}, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WindowDetailPtr d = Record(3);
    std::vector<WindowReturnData> got;
    d->OnClosed.push_back([&](const WindowReturnData& data) { got.push_back(data); });
    // Every call replaces the stored result, so 4 followed by 9 delivers 9, and 4 followed by an
    // empty value delivers an empty result rather than falling back to 4.
    for (const auto& r : c.results) d->SetWindowResult(r);
    d->DispatchOnClosed();
    // The size is asserted, not just expected, because the lines below read the first element.
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].UniqueID, 3);
    EXPECT_EQ(got[0].WindowDefinition.Get(), &definition);
    EXPECT_EQ(got[0].Result.has_value(), c.expectValue);
    if (c.expectValue) {
      EXPECT_EQ(std::any_cast<int>(got[0].Result), c.expected);
    }
    EXPECT_EQ(d->WindowReturnData, nullptr);
    // The first dispatch emptied the callback list, so a second one finds nobody to call and the
    // count stays at 1.
    d->DispatchOnClosed();
    EXPECT_EQ(got.size(), 1u) << "closed callbacks run once";
  }
}

TEST_F(WindowRecordTest, ACloseRequestWithoutAnyListenerStoresNoResult) {
  // The result of a request counts only once a manager accepts the close.
  WindowDetailPtr d = Record(1);
  int requests = 0;
  // This listener checks its arguments and counts but accepts nothing, standing in for the absence
  // of a manager.
  WindowDetail::WindowCloseRequest.Connect(this, [&](WindowDetailPtr r, bool immediately) {
    EXPECT_EQ(r, d);
    EXPECT_TRUE(immediately);
    ++requests;
  });
  bool called = false;
  d->OnCloseRequest(true, std::any(std::string("yes")), [&](const WindowReturnData&) { called = true; });
  EXPECT_EQ(requests, 1);
  // The "yes" passed with the request is not kept, while the callback is already queued in
  // OnClosed and still runs when the close is dispatched by hand.
  EXPECT_EQ(d->WindowReturnData, nullptr);
  ASSERT_EQ(d->OnClosed.size(), 1u);
  d->DispatchOnClosed();
  EXPECT_TRUE(called);
}

TEST_F(WindowRecordTest, ThePoolHandsRecordsOutLastInFirstOutRecycledAndMakesNewOnesWhenEmpty) {
  WindowDetailPool pool;
  pool.InitWindowDetailsPool(2);
  // Two records were prepared, so a and b drain the pool and c and d have to be created on demand.
  WindowDetailPtr a = pool.GetWindowDetailFromPool();
  WindowDetailPtr b = pool.GetWindowDetailFromPool();
  WindowDetailPtr c = pool.GetWindowDetailFromPool();
  WindowDetailPtr d = pool.GetWindowDetailFromPool();
  EXPECT_NE(c, d) << "an empty pool makes a new record each time";
  EXPECT_EQ(pool.Count(), 0u);

  // Dirties the record in several ways, so that the checks after it comes back prove it was
  // recycled.
  a->SetUniqueID(5);
  a->OnOpened.push_back([](const WindowDetailPtr&) {});
  a->SetWindowResult(std::any(1));
  pool.AddWindowDetailToPool(a);
  pool.AddWindowDetailToPool(b);
  pool.AddWindowDetailToPool(b);
  EXPECT_EQ(pool.Count(), 2u) << "a record is pooled once";
  // b went in after a, so it comes out first; adding it twice did not put it in a second slot.
  EXPECT_EQ(pool.GetWindowDetailFromPool(), b);
  WindowDetailPtr again = pool.GetWindowDetailFromPool();
  EXPECT_EQ(again, a);
  EXPECT_EQ(again->UniqueID(), 0);
  EXPECT_TRUE(again->OnOpened.empty());
  EXPECT_EQ(again->WindowReturnData, nullptr);
  EXPECT_EQ(again->WindowDefinition.Get(), nullptr);
  EXPECT_EQ(again->State(), State::Undefined);
}

TEST_F(WindowRecordTest, StorageDedupesByUniqueIdFindsByStateAndDropsAnEmptiedDefinition) {
  WindowsStorage storage;
  WindowDetailPtr one = Record(1);
  // Same id as the first record but a different object. Adding it is ignored, so three additions
  // leave two records.
  WindowDetailPtr twin = Record(1);
  WindowDetailPtr two = Record(2);
  storage.AddWindowDetail(one);
  storage.AddWindowDetail(twin);
  storage.AddWindowDetail(two);
  ASSERT_NE(storage.GetWindowDetails(&definition), nullptr);
  EXPECT_EQ(storage.GetWindowDetails(&definition)->size(), 2u);

  // The state changes after the record was added, so the lookup must read the current state rather
  // than one remembered at insertion.
  two->SetState(State::Pooled);
  EXPECT_EQ(storage.GetWindowDetail(&definition, State::Pooled), two);
  EXPECT_EQ(storage.GetWindowDetail(&definition, State::Opened), nullptr);

  // Removal goes by object, not by id: the twin shares id 1 with a listed record and still takes
  // nothing out.
  storage.RemoveWindowDetail(twin);  // not listed: nothing changes
  EXPECT_EQ(storage.GetWindowDetails(&definition)->size(), 2u);
  storage.RemoveWindowDetail(one);
  storage.RemoveWindowDetail(two);
  EXPECT_EQ(storage.GetWindowDetails(&definition), nullptr);
  EXPECT_TRUE(storage.WindowsDictionary.empty());
}

TEST_F(WindowRecordTest, AWalkOverTheStorageSurvivesRecordsLeavingAndJoiningIt) {
  WindowsStorage storage;
  zindle::WindowDefinition other;
  WindowDetailPtr a = Record(1);
  WindowDetailPtr b = Record(2);
  WindowDetailPtr c = std::make_shared<WindowDetail>();
  c->WindowDefinition = &other;
  c->SetUniqueID(3);
  storage.AddWindowDetail(a);
  storage.AddWindowDetail(c);
  std::vector<int> seen;
  // The walk has to work on what was stored when it began. Removing a empties its definition's
  // entry, adding b creates that entry again, and c under the other definition is still reached. b
  // joined too late to be visited, so the ids seen are 1 and 3.
  storage.RunOnAllWindowDetails([&](const WindowDetailPtr& d) {
    seen.push_back(d->UniqueID());
    // Removing the last record of a definition drops its entry in the middle of the walk.
    storage.RemoveWindowDetail(d);
    if (d == a) storage.AddWindowDetail(b);
  });
  EXPECT_EQ(seen, (std::vector<int>{1, 3}));
  EXPECT_TRUE(storage.Contains(b));
}

TEST_F(WindowRecordTest, CustomReturnValuesBoxTheirExactType) {
  zindle::BoolReturnValue b;
  b.Value = true;
  zindle::IntReturnValue i;
  i.Value = 1;
  zindle::StringReturnValue s;
  s.Value = "ok";
  // Going through the base pointer shows that the boxed type comes from the concrete class: true
  // stays a bool and is not widened to int, which matters to receivers that test the type.
  const zindle::ACustomReturnValue<>* values[] = {&b, &i, &s};
  EXPECT_EQ(values[0]->GetValue().type(), typeid(bool));
  EXPECT_TRUE(std::any_cast<bool>(values[0]->GetValue()));
  EXPECT_EQ(values[1]->GetValue().type(), typeid(int));
  EXPECT_EQ(std::any_cast<std::string>(values[2]->GetValue()), "ok");
}

TEST_F(WindowRecordTest, TheReloadResetDropsCloseRequestListeners) {
  int calls = 0;
  WindowDetail::WindowCloseRequest.Connect(this, [&](WindowDetailPtr, bool) { ++calls; });
  zindle::DomainReloadHandler::OnRuntimeLoad();
  WindowDetailPtr d = Record(1);
  // An empty result and a null callback are valid arguments for a request.
  d->OnCloseRequest(false, {}, nullptr);
  EXPECT_EQ(calls, 0);
  // The record was given id 1 by hand after the reset, and that does not move the shared counter.
  EXPECT_EQ(WindowDetail::LastUniqueId(), 0);
}

}  // namespace
