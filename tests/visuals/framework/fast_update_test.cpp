/*
 * Checks the frame loop that drives framework components through three lists, run one after
 * another: before, update and after. A Probe enters the lists when it is enabled and writes each
 * call it receives to a shared record, which the tests compare with the expected order. Most cases
 * change the lists while a phase is running, by disabling, destroying, adding or throwing from
 * inside a callback. Together they show that a phase works on its list as it stood when the phase
 * began, while a later phase of the same frame sees the change.
 */
#include "visuals/framework/fast_update.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/engine/time.h"
#include "visuals/framework/update_in_editor_core.h"

namespace {

using zindle::visuals::FastUpdate;
using zindle::visuals::UpdateCallback;
using zindle::visuals::UpdateInEditorCore;
using zindle::visuals::UpdateOperation;

using Calls = std::vector<std::string>;

// Writes each framework call it gets; the flags and the list of OnUpdate are set per test.
class Probe : public UpdateInEditorCore {
 public:
  Probe(std::string label, Calls* calls) : label(std::move(label)), calls(calls) {}

  bool RegisterOnBeforeUpdate() const override { return before; }
  bool RegisterOnAfterUpdate() const override { return after; }
  UpdateExecutionOrder OnUpdateExecutionOrder() const override { return order; }

  void OnBeforeUpdate() override { Run("before", onBefore); }
  void OnUpdate() override { Run("update", onUpdate); }
  void OnAfterUpdate() override { Run("after", onAfter); }

  std::string label;
  Calls* calls;
  bool before = false;
  bool after = false;
  // Chooses the list that OnUpdate goes to; it does not change which method is called.
  UpdateExecutionOrder order = UpdateExecutionOrder::OnUpdate;
  std::function<void()> onBefore, onUpdate, onAfter;

 private:
  // Records the call before running the extra function, so a callback that throws still leaves its
  // entry.
  void Run(const char* what, const std::function<void()>& extra) {
    calls->push_back(label + ":" + what);
    if (extra) extra();
  }
};

class FastUpdateTest : public testing::Test {
 protected:
  // The flags decide which lists the probe joins at activation, so setUp has to run while the
  // object is inactive. The label also names the object, and the error log quotes that name.
  Probe* Make(const std::string& label, const std::function<void(Probe&)>& setUp = {}) {
    engine::GameObject* go = engine::GameObject::Create(label);
    go->SetActive(false);
    Probe* p = go->AddComponent<Probe>(label, &calls);
    if (setUp) setUp(*p);
    go->SetActive(true);
    return p;
  }
  // Compares component pointers and ignores the operation, so two entries of one probe in the same
  // list count as two.
  static int CountOf(const std::vector<UpdateCallback>& list, const Probe* p) {
    int n = 0;
    for (const auto& c : list) n += c.component.Raw() == p ? 1 : 0;
    return n;
  }

  // Its teardown clears the framework's lists, so each test starts with none of the probes of the
  // one before.
  engine::Player player;
  Calls calls;
};

TEST_F(FastUpdateTest, TheFramePassRunsBeforeThenUpdateThenAfter) {
  Make("plain");
  Make("group", [](Probe& p) { p.order = UpdateInEditorCore::UpdateExecutionOrder::OnBeforeUpdate; });
  // This probe puts two entries in the after list, and its OnUpdate has to come ahead of its
  // OnAfterUpdate there.
  Make("late", [](Probe& p) {
    p.after = true;
    p.order = UpdateInEditorCore::UpdateExecutionOrder::OnAfterUpdate;
  });
  Make("all", [](Probe& p) {
    p.before = true;
    p.after = true;
  });
  player.Step();
  // A component whose OnUpdate goes to the before list runs ahead of every plain one.
  EXPECT_EQ(calls, (Calls{"group:update", "all:before", "plain:update", "all:update", "late:update", "late:after",
                          "all:after"}));
}

TEST_F(FastUpdateTest, EnablesNeverListAComponentTwice) {
  Probe* p = Make("p");
  p->SetEnabled(false);
  EXPECT_EQ(CountOf(FastUpdate::UpdateList(), p), 0);
  p->SetEnabled(true);
  // Calls the hook directly, because enabling a component that is already enabled might not reach
  // it.
  p->OnEnable();  // a second enable in a row
  EXPECT_EQ(CountOf(FastUpdate::UpdateList(), p), 1);
  player.Step();
  EXPECT_EQ(calls, (Calls{"p:update"}));
}

TEST_F(FastUpdateTest, AnExplicitDoubleAddListsTwiceAndRemoveTakesTheLastEqualEntry) {
  Probe* a = Make("a");
  Probe* b = Make("b");
  // Unlike enabling, a direct add does not look for an existing entry: the list becomes a, b, a.
  FastUpdate::AddOnUpdate({a, UpdateOperation::OnUpdate});
  ASSERT_EQ(FastUpdate::UpdateList().size(), 3u);
  FastUpdate::RemoveOnUpdate({a, UpdateOperation::OnUpdate});
  // The first entry of a stays, ahead of b.
  ASSERT_EQ(FastUpdate::UpdateList().size(), 2u);
  EXPECT_EQ(FastUpdate::UpdateList()[0].component.Raw(), a);
  EXPECT_EQ(FastUpdate::UpdateList()[1].component.Raw(), b);
  // Absent callbacks: another operation, another list.
  FastUpdate::RemoveOnUpdate({a, UpdateOperation::OnAfterUpdate});
  FastUpdate::RemoveOnAfterUpdate({b, UpdateOperation::OnUpdate});
  EXPECT_EQ(FastUpdate::UpdateList().size(), 2u);
}

TEST_F(FastUpdateTest, DisablingTakesTheComponentOutOfEveryListWhateverItsFlagsSayNow) {
  Probe* p = Make("p", [](Probe& q) {
    q.before = true;
    q.after = true;
  });
  // The flags change after registration. If disabling consulted them, the before and after entries
  // would stay behind.
  p->before = false;
  p->after = false;
  p->SetEnabled(false);
  EXPECT_TRUE(FastUpdate::BeforeUpdateList().empty());
  EXPECT_TRUE(FastUpdate::UpdateList().empty());
  EXPECT_TRUE(FastUpdate::AfterUpdateList().empty());
}

TEST_F(FastUpdateTest, AComponentDisabledEarlierInAPhaseIsStillCalledInIt) {
  Probe* b = nullptr;
  // Captures the variable b by reference, since b is made after a to stand behind it in the list.
  Make("a", [&b](Probe& a) { a.onUpdate = [&b] { b->SetEnabled(false); }; });
  b = Make("b");
  player.Step();
  player.Step();
  // In the first frame b is still called, after a has disabled it; in the second it is gone.
  EXPECT_EQ(calls, (Calls{"a:update", "b:update", "a:update"}));
}

TEST_F(FastUpdateTest, AComponentDestroyedEarlierInAPhaseIsCalledOnceMoreAndThenGone) {
  Probe* b = nullptr;
  Make("a", [&b](Probe& a) {
    a.onUpdate = [&b] {
      if (b != nullptr) engine::Destroy(b->GetGameObject());
      // Cleared so that the second frame does not destroy the object again.
      b = nullptr;
    };
  });
  b = Make("b");
  player.Step();
  player.Step();
  // Destruction waits until the phase is over, so the call to b in the first frame still reaches a
  // live object.
  EXPECT_EQ(calls, (Calls{"a:update", "b:update", "a:update"}));
  EXPECT_EQ(FastUpdate::UpdateList().size(), 1u);
}

TEST_F(FastUpdateTest, AnAddDuringTheBeforePhaseRunsInTheUpdatePhaseOfTheSameFrame) {
  Probe* late = nullptr;
  Make("first", [&late, this](Probe& p) {
    p.order = UpdateInEditorCore::UpdateExecutionOrder::OnBeforeUpdate;
    p.onUpdate = [&late, this] {
      // Creates the probe once; without the check, each frame would add another.
      if (late == nullptr) late = Make("late");
    };
  });
  player.Step();
  EXPECT_EQ(calls, (Calls{"first:update", "late:update"}));
}

TEST_F(FastUpdateTest, AnAddDuringTheUpdatePhaseWaitsForTheNextFrame) {
  Probe* late = nullptr;
  Make("first", [&late, this](Probe& p) {
    p.onUpdate = [&late, this] {
      if (late == nullptr) late = Make("late");
    };
  });
  player.Step();
  EXPECT_EQ(calls, (Calls{"first:update"}));
  player.Step();
  // The new probe joined the update list while that list was running, so its first call comes one
  // frame later.
  EXPECT_EQ(calls, (Calls{"first:update", "first:update", "late:update"}));
}

TEST_F(FastUpdateTest, AThrowingCallbackIsLoggedOnceAndTheRestOfThePhaseRuns) {
  engine::ScopedLogCapture log;
  Make("broken", [](Probe& p) { p.onUpdate = [] { throw std::runtime_error("no sprite"); }; });
  Make("fine");
  player.Step();
  player.Step();
  EXPECT_EQ(calls, (Calls{"broken:update", "fine:update", "broken:update", "fine:update"}));
  // The callback throws in both frames, but the same error is reported a single time.
  EXPECT_EQ(log.Count(engine::LogType::Error, "[FastUpdate] OnUpdate of 'broken' threw: no sprite"), 1);
}

TEST_F(FastUpdateTest, TheLoopGoesOnAfterTheSceneThatFirstRegisteredIsUnloaded) {
  Probe* extra = nullptr;
  // The scene's builder makes the probe, so it belongs to the extra scene and goes away with it.
  engine::SceneManager::RegisterScene("Extra", [this, &extra](engine::Scene&) { extra = Make("extra"); });
  engine::SceneManager::LoadScene("Extra", engine::LoadSceneMode::Additive);
  ASSERT_NE(extra, nullptr);
  const engine::Ref<Probe> extraRef(extra);
  Make("kept");
  player.Step();
  engine::SceneManager::UnloadSceneAsync("Extra");
  // Unloading is asynchronous, so it gets a few frames to finish before the reference is checked.
  player.RunFrames(3);
  ASSERT_FALSE(extraRef);
  calls.clear();
  player.Step();
  EXPECT_EQ(calls, (Calls{"kept:update"}));
}

TEST_F(FastUpdateTest, TheFrameworkClockIsUnscaled) {
  // Starting at -1 shows that the callback really wrote both values.
  float delta = -1.0f;
  float time = -1.0f;
  Make("clock", [&](Probe& p) {
    p.onUpdate = [&] {
      delta = UpdateInEditorCore::GetDeltaTime();
      time = UpdateInEditorCore::GetTime();
    };
  });
  player.SetManualDelta(0.25f);
  player.Step();
  // A scaled clock would report a delta of 0 in the second step. The unscaled one reports 0.25,
  // and a time of 0.25 because the first step ran at time 0.
  engine::Time::SetTimeScale(0.0f);
  player.Step();
  EXPECT_FLOAT_EQ(delta, 0.25f);
  EXPECT_FLOAT_EQ(time, 0.25f);
}

}  // namespace
