/*
 * Pins down when destroyed objects really go and which hooks run on the way. Destroy only files a
 * request, which Player::Step carries out, while DestroyImmediate finishes before it returns. The
 * tests build objects with Recorder components, whose hooks append "label:hook" to a shared event
 * list, and watch the outcome through Ref handles, which read empty once their target is gone. Raw
 * pointers to destroyed objects must not be followed after that point, so survival is checked
 * through the Ref first.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/engine/engine.h"
#include "tests/platform/engine/engine_test_support.h"

namespace {

using engine::GameObject;
using engine::Player;
using engine::Ref;
using enginetest::Events;
using enginetest::MakeRecorder;
using enginetest::Recorder;

TEST(Destroy, IsDeferredToTheEndOfTheFrameThenEveryRefReadsEmpty) {
  Events events;
  Player player;
  auto* parent = MakeRecorder("p", &events);
  auto* child = MakeRecorder("c", &events, parent->GetTransform());
  Ref<GameObject> rParent(parent->GetGameObject());
  Ref<GameObject> rChild(child->GetGameObject());
  Ref<Recorder> rComponent(child);
  Ref<engine::Transform> rTransform(child->GetTransform());

  engine::Destroy(parent->GetGameObject());
  // Until the step, the objects asked to die are still alive, and searches still find them.
  EXPECT_TRUE(rParent && rChild && rComponent && rTransform);
  EXPECT_EQ(engine::FindObjectOfType<Recorder>(), parent);

  player.Step();
  EXPECT_FALSE(rParent);
  EXPECT_FALSE(rChild);
  EXPECT_FALSE(rComponent);
  EXPECT_FALSE(rTransform);
  EXPECT_EQ(engine::FindObjectOfType<Recorder>(), nullptr);
  EXPECT_EQ(player.ObjectCount(), 0);
}

TEST(Destroy, AComponentAloneLeavesItsObject) {
  Events events;
  Player player;
  auto* a = MakeRecorder("a", &events);
  // Fetched while a is alive, because a cannot be asked for its object after the step.
  GameObject* go = a->GetGameObject();
  Ref<GameObject> rGo(go);
  auto* b = go->AddComponent<Recorder>("b", &events);
  engine::Destroy(a);
  player.Step();
  ASSERT_TRUE(rGo);
  EXPECT_EQ(go->GetComponent<Recorder>(), b);
  EXPECT_EQ(go->ComponentCount(), 2);  // the Transform and b
}

TEST(Destroy, AskingTwiceDestroysOnce) {
  Events events;
  Player player;
  auto* a = MakeRecorder("a", &events);
  engine::Destroy(a->GetGameObject());
  engine::Destroy(a->GetGameObject());
  // The component goes with its object, so this third request must not bring a second OnDestroy.
  engine::Destroy(a);
  player.Step();
  EXPECT_EQ(std::count(events.begin(), events.end(), "a:OnDestroy"), 1);
  engine::Destroy(nullptr);
  player.Step();
}

TEST(Destroy, ImmediateRunsHooksAtOnce) {
  Events events;
  Player player;
  auto* a = MakeRecorder("a", &events);
  Ref<Recorder> r(a);
  // Drops what creation recorded, so the comparison below sees the hooks of the destruction alone.
  events.clear();
  engine::DestroyImmediate(a->GetGameObject());
  EXPECT_EQ(events, (Events{"a:OnDisable", "a:OnDestroy"}));
  EXPECT_FALSE(r);
}

TEST(Destroy, TransformCannotBeDestroyedOnItsOwn) {
  Player player;
  engine::ScopedLogCapture log;
  auto* go = GameObject::Create("go");
  Ref<GameObject> rGo(go);
  engine::Destroy(go->GetTransform());
  engine::DestroyImmediate(go->GetTransform());
  player.Step();
  EXPECT_TRUE(rGo);
  // One error for each refused call, deferred and immediate alike.
  EXPECT_EQ(log.Count(engine::LogType::Error, "Transform"), 2);
}

TEST(Destroy, ChildMovedAwayBeforeTheEndOfTheFrameSurvives) {
  Events events;
  Player player;
  auto* parent = MakeRecorder("p", &events);
  auto* child = MakeRecorder("c", &events, parent->GetTransform());
  Ref<Recorder> rParent(parent);
  Ref<Recorder> rChild(child);
  engine::Destroy(parent->GetGameObject());
  // The tree to destroy is settled when the request is carried out, not when it is made, so a
  // child that has left by then is spared and gets its Update as usual.
  child->GetTransform()->SetParent(nullptr);
  player.Step();
  EXPECT_FALSE(rParent);
  ASSERT_TRUE(rChild);
  EXPECT_EQ(std::count(events.begin(), events.end(), "c:OnDestroy"), 0);
  EXPECT_EQ(std::count(events.begin(), events.end(), "c:Update"), 1);
}

TEST(Destroy, ChildOfAnObjectAskedToDieGetsNoMoreFrameCalls) {
  Events events;
  Player player;
  auto* parent = MakeRecorder("p", &events);
  MakeRecorder("c", &events, parent->GetTransform());
  // A full frame first, so that the child is known to be running before its parent is condemned.
  player.Step();
  events.clear();
  engine::Destroy(parent->GetGameObject());
  player.Step();
  // The whole tree is disabled before anything in it is destroyed, parent before child in both
  // passes. FixedUpdate is filtered out, so this says nothing about it.
  EXPECT_EQ(enginetest::Without(events, {"FixedUpdate"}),
            (Events{"p:OnDisable", "c:OnDisable", "p:OnDestroy", "c:OnDestroy"}));
}

TEST(Destroy, DestructionAskedDuringOnDestroyHappensInTheSameFrame) {
  Events events;
  Player player;
  auto* a = MakeRecorder("a", &events);
  auto* b = MakeRecorder("b", &events);
  Ref<Recorder> rb(b);
  // The hook's request arrives while destruction is already under way; a single Step must still
  // pick it up, not leave it for the next frame.
  a->onDestroy = [rb](Recorder&) { engine::Destroy(rb->GetGameObject()); };
  engine::Destroy(a->GetGameObject());
  player.Step();
  EXPECT_FALSE(rb);
}

TEST(Destroy, DestroyingItselfImmediatelyInsideUpdateIsSafe) {
  Events events;
  Player player;
  auto* a = MakeRecorder("a", &events);
  auto* b = MakeRecorder("b", &events);
  // The hook destroys the very component that stores it, in the middle of the player's round of
  // Update calls. The round must still reach b, and a must get no LateUpdate.
  a->onUpdate = [](Recorder& self) { engine::DestroyImmediate(self.GetGameObject()); };
  player.Step();
  EXPECT_EQ(player.ObjectCount(), 1);
  EXPECT_EQ(std::count(events.begin(), events.end(), "b:Update"), 1);
  EXPECT_EQ(std::count(events.begin(), events.end(), "a:LateUpdate"), 0);
  // A second frame shows that the removal left b running normally, with one more Update.
  player.Step();
  EXPECT_EQ(std::count(events.begin(), events.end(), "b:Update"), 2);
  (void)b;
}

TEST(Destroy, ObjectsMadeByAHookOfTheDyingTreeGoWithIt) {
  Events events;
  Player player;
  auto* a = MakeRecorder("a", &events);
  Ref<GameObject> late;
  // The new object is parented to the dying one after its destruction has begun, so it must be
  // swept up before DestroyImmediate returns.
  a->onDisable = [&late, &events](Recorder& self) {
    late = MakeRecorder("late", &events, self.GetTransform())->GetGameObject();
  };
  engine::DestroyImmediate(a->GetGameObject());
  EXPECT_FALSE(late);
  EXPECT_EQ(player.ObjectCount(), 0);
}

TEST(Destroy, AssetsAreNotDestroyedByDestroy) {
  Player player;
  engine::ScopedLogCapture log;
  struct Def : engine::ScriptableObject {};
  // The registry takes ownership through the unique_ptr; def is only a borrowed pointer, and
  // Destroy answers it with a warning.
  auto* def = engine::Resources::RegisterAsset<Def>("def", std::make_unique<Def>());
  Ref<Def> rDef(def);
  engine::Destroy(def);
  player.Step();
  EXPECT_TRUE(rDef);
  EXPECT_EQ(log.Count(engine::LogType::Warning), 1);
}

}  // namespace
