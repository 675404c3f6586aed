/*
 * Checks object pools, the registry that finds them by id, and the component that supplies a
 * global registry. A pool makes objects from a template, hands them out active and takes them back
 * inactive, telling the object's components on the way. The tests follow objects through that
 * cycle and watch parents, poses, callback order and counts, including objects or pools destroyed
 * in between. A probe component on the template writes to one shared event list, which the fixture
 * clears before each test. Ordinary destruction takes effect only at the end of a frame, so those
 * tests step the player before looking.
 */
#include <gtest/gtest.h>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/game/a_game.h"
#include "core/pools/game_object_pools.h"
#include "core/pools/i_pooled_object.h"
#include "core/pools/pooled_objects.h"
#include "core/reload/domain_reload_handler.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/player.h"
#include "platform/engine/resources.h"
#include "platform/engine/transform.h"

namespace {

using engine::GameObject;
using engine::Transform;
using zindle::GameObjectPools;
using zindle::PooledObjects;

// Shared by all probes and filled in call order. Tests clear it again just before the step they
// examine, so that earlier events do not count.
std::vector<std::string> g_events;

// Records the pool callbacks and the activation hooks around them, with the object's active flag at
// each pool callback.
struct Probe : engine::Behaviour, zindle::IPooledObject {
  void OnEnable() override { g_events.push_back(Name() + ".enable"); }
  void OnDisable() override { g_events.push_back(Name() + ".disable"); }
  void OnTakenOut() override {
    g_events.push_back(Name() + ".takenOut(" + (GetGameObject()->activeSelf() ? "active" : "inactive") + ")");
  }
  void OnWillRecycle() override {
    g_events.push_back(Name() + ".willRecycle(" + (GetGameObject()->activeSelf() ? "active" : "inactive") +
                       ")");
  }
};

// Not the origin, so an object placed by its template can be told from one whose position was
// reset.
const glm::vec3 kTemplatePosition{1.0f, 2.0f, 3.0f};

bool Near(const glm::vec3& a, const glm::vec3& b) { return glm::length(a - b) < 1e-4f; }
// A quaternion and its negative describe the same rotation, so the absolute value of the dot
// product is compared with 1.
bool Near(const glm::quat& a, const glm::quat& b) { return std::abs(glm::dot(a, b)) > 1.0f - 1e-5f; }

class PoolTest : public ::testing::Test {
 protected:
  void SetUp() override {
    zindle::DomainReloadHandler::OnRuntimeLoad();
    g_events.clear();
    prefab = engine::Resources::RegisterTemplate("Pooled/Coin", [](GameObject& root) {
      root.AddComponent<Probe>();
      root.GetTransform()->SetLocalPosition(kTemplatePosition);
    });
  }

  // A parent placed and turned so that local and world poses differ.
  Transform* MakeParent(const std::string& name, const glm::vec3& position, float yawDegrees) {
    GameObject* go = GameObject::Create(name);
    go->GetTransform()->SetPosition(position);
    go->GetTransform()->SetRotation(engine::Euler(0.0f, yawDegrees, 0.0f));
    return go->GetTransform();
  }

  // By default the pool starts empty and has no parent, so the first TakeOut has to make an
  // object. The parent is also the place recycled objects return to.
  std::shared_ptr<PooledObjects> MakePool(int count = 0, bool instantiate = false,
                                          Transform* parent = nullptr) {
    auto pool = std::make_shared<PooledObjects>();
    pool->Initialize("coin", prefab, count, instantiate, parent);
    return pool;
  }

  engine::Player player;
  const engine::Template* prefab = nullptr;
};

// ---- Taking out and putting back ----

TEST_F(PoolTest, HandsOutTheMostRecentlyRecycledFirst) {
  auto pool = MakePool();
  GameObject* a = pool->TakeOut();
  GameObject* b = pool->TakeOut();
  GameObject* c = pool->TakeOut();
  ASSERT_NE(a, b);
  ASSERT_NE(b, c);
  pool->Recycle(a);
  pool->Recycle(b);
  pool->Recycle(c);
  EXPECT_EQ(pool->CountInPool(), 3);
  EXPECT_EQ(pool->TakeOut(), c);
  EXPECT_EQ(pool->TakeOut(), b);
  EXPECT_EQ(pool->TakeOut(), a);
  // Empty again: a fourth object is made.
  GameObject* d = pool->TakeOut();
  EXPECT_NE(d, a);
  EXPECT_NE(d, b);
  EXPECT_NE(d, c);
}

TEST_F(PoolTest, TakenOutObjectsAreActiveAndWaitingOnesInactive) {
  auto pool = MakePool();
  GameObject* a = pool->TakeOut();
  EXPECT_TRUE(a->activeSelf());
  pool->Recycle(a);
  EXPECT_FALSE(a->activeSelf());
  EXPECT_TRUE(pool->TakeOut()->activeSelf());
}

struct PrefillCase {
  int count;
  bool instantiate;
  // The number of objects expected to wait in the pool right after initialisation.
  int waiting;
};

class PoolPrefillTest : public PoolTest, public ::testing::WithParamInterface<PrefillCase> {};

TEST_P(PoolPrefillTest, MakesInactiveInstancesOnlyWhenAsked) {
  const PrefillCase& c = GetParam();
  // Counts are compared as differences, so objects that were already in the scene do not matter.
  const int objectsBefore = player.ObjectCount();
  auto pool = MakePool(c.count, c.instantiate);
  EXPECT_EQ(pool->CountInPool(), c.waiting);
  EXPECT_EQ(player.ObjectCount() - objectsBefore, c.waiting);
  // Pre-made instances hear nothing from the pool until taken out.
  for (const auto& e : g_events) EXPECT_EQ(e.find("takenOut"), std::string::npos) << e;
  GameObject* first = pool->TakeOut();
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(first->activeSelf());
  // Taking out reuses a waiting object, so five pre-made ones stay five in the scene; with none
  // waiting, exactly one is made.
  EXPECT_EQ(player.ObjectCount() - objectsBefore, c.waiting > 0 ? c.waiting : 1);
}

// Both the flag and a positive count are needed for pre-made objects; a negative count behaves
// like 0.
INSTANTIATE_TEST_SUITE_P(Counts, PoolPrefillTest,
                         ::testing::Values(PrefillCase{5, true, 5}, PrefillCase{5, false, 0},
                                           PrefillCase{0, true, 0}, PrefillCase{-3, true, 0}));

TEST_F(PoolTest, PrefilledInstancesAreInactiveUnderTheParent) {
  Transform* parent = MakeParent("holder", {10.0f, 0.0f, 0.0f}, 90.0f);
  auto pool = MakePool(3, true, parent);
  ASSERT_EQ(parent->ChildCount(), 3);
  for (Transform* child : parent->children()) {
    EXPECT_FALSE(child->GetGameObject()->activeSelf());
    // The template's position is kept as the local one, although the parent stands at x = 10 and
    // is turned by 90 degrees.
    EXPECT_TRUE(Near(child->localPosition(), kTemplatePosition));
  }
  // Giving a parent switches this on; a pool initialised without one has it off, and its objects
  // stay where they were recycled.
  EXPECT_TRUE(pool->RecycleToParentTransform);
}

TEST_F(PoolTest, InitializeTakesEffectOnce) {
  auto pool = MakePool(2, true);
  // Had this second call worked, the id would be "other" and four more objects would wait.
  pool->Initialize("other", prefab, 4, true, nullptr);
  EXPECT_EQ(pool->ObjectID, "coin");
  EXPECT_EQ(pool->CountInPool(), 2);
}

TEST_F(PoolTest, UseBeforeInitializeIsRefused) {
  PooledObjects pool;
  GameObject* loose = GameObject::Create("loose");
  try {
    pool.TakeOut();
    FAIL() << "TakeOut on an uninitialised pool";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "[PooledObjects] Pool not initialized!");
  }
  EXPECT_THROW(pool.TakeOut(nullptr, true), std::runtime_error);
  EXPECT_THROW(pool.TakeOut(nullptr, glm::vec3(0.0f), glm::quat(1.0f, 0.0f, 0.0f, 0.0f)), std::runtime_error);
  EXPECT_THROW(pool.Recycle(loose), std::runtime_error);
  // The refusal comes before any change: the object was not deactivated by the failed Recycle.
  EXPECT_TRUE(loose->activeSelf());
}

// ---- Where objects end up ----

TEST_F(PoolTest, TakeOutUnderParentKeepsTheWorldPoseOfAWaitingObjectWhenAsked) {
  auto pool = MakePool();
  GameObject* obj = pool->TakeOut();
  obj->GetTransform()->SetPosition({4.0f, 5.0f, 6.0f});
  pool->Recycle(obj);
  Transform* parent = MakeParent("slot", {-2.0f, 1.0f, 7.0f}, 45.0f);

  // With true the object keeps its world position, so its local one is recomputed for a parent
  // that is both moved and turned.
  ASSERT_EQ(pool->TakeOut(parent, true), obj);
  EXPECT_EQ(obj->GetTransform()->parent(), parent);
  EXPECT_TRUE(Near(obj->GetTransform()->position(), {4.0f, 5.0f, 6.0f}));
}

TEST_F(PoolTest, TakeOutUnderParentKeepsTheLocalPoseOfAWaitingObjectOtherwise) {
  auto pool = MakePool();
  GameObject* obj = pool->TakeOut();
  // The object has no parent yet, so its world and local positions are the same. That is why the
  // check below can expect these numbers as the local position under the new parent.
  obj->GetTransform()->SetPosition({4.0f, 5.0f, 6.0f});
  pool->Recycle(obj);
  Transform* parent = MakeParent("slot", {-2.0f, 1.0f, 7.0f}, 45.0f);

  ASSERT_EQ(pool->TakeOut(parent, false), obj);
  EXPECT_EQ(obj->GetTransform()->parent(), parent);
  EXPECT_TRUE(Near(obj->GetTransform()->localPosition(), {4.0f, 5.0f, 6.0f}));
}

TEST_F(PoolTest, TakeOutUnderParentPlacesANewObjectAsTheTemplateDoes) {
  auto pool = MakePool();
  Transform* parent = MakeParent("slot", {-2.0f, 1.0f, 7.0f}, 45.0f);
  // The flag makes no difference to a new object, which has no earlier pose to keep. The first
  // object is never recycled, so the second round makes a new one too.
  for (bool worldPositionStays : {true, false}) {
    GameObject* obj = pool->TakeOut(parent, worldPositionStays);
    EXPECT_EQ(obj->GetTransform()->parent(), parent);
    EXPECT_TRUE(Near(obj->GetTransform()->localPosition(), kTemplatePosition)) << worldPositionStays;
  }
}

TEST_F(PoolTest, TakeOutAtAPoseSetsTheWorldPoseForWaitingAndNewObjects) {
  auto pool = MakePool();
  GameObject* waiting = pool->TakeOut();
  pool->Recycle(waiting);
  Transform* parent = MakeParent("slot", {3.0f, 0.0f, -1.0f}, 30.0f);
  const glm::vec3 position{9.0f, 8.0f, 7.0f};
  const glm::quat rotation = engine::Euler(10.0f, 20.0f, 30.0f);

  GameObject* first = pool->TakeOut(parent, position, rotation);
  // Only one object was waiting and the first call took it, so this one is made new; both paths
  // must end in the same world pose.
  GameObject* second = pool->TakeOut(parent, position, rotation);
  EXPECT_EQ(first, waiting);
  EXPECT_NE(second, waiting);
  for (GameObject* obj : {first, second}) {
    EXPECT_EQ(obj->GetTransform()->parent(), parent);
    EXPECT_TRUE(Near(obj->GetTransform()->position(), position));
    EXPECT_TRUE(Near(obj->GetTransform()->rotation(), rotation));
  }
}

TEST_F(PoolTest, RecyclingGoesBackUnderTheParentGivenAtInitialisation) {
  Transform* holder = MakeParent("holder", {10.0f, 0.0f, 0.0f}, 90.0f);
  Transform* elsewhere = MakeParent("elsewhere", {0.0f, 5.0f, 0.0f}, 0.0f);
  auto pool = MakePool(0, false, holder);
  GameObject* obj = pool->TakeOut(elsewhere, false);
  obj->GetTransform()->SetLocalPosition({1.0f, 1.0f, 1.0f});
  pool->Recycle(obj);
  EXPECT_EQ(obj->GetTransform()->parent(), holder);
  // Moved without keeping the world pose.
  EXPECT_TRUE(Near(obj->GetTransform()->localPosition(), {1.0f, 1.0f, 1.0f}));
  // A plain TakeOut leaves it where it was put back.
  ASSERT_EQ(pool->TakeOut(), obj);
  EXPECT_EQ(obj->GetTransform()->parent(), holder);
}

TEST_F(PoolTest, WithoutAParentRecyclingLeavesTheObjectWhereItIs) {
  Transform* elsewhere = MakeParent("elsewhere", {0.0f, 5.0f, 0.0f}, 0.0f);
  auto pool = MakePool();
  EXPECT_FALSE(pool->RecycleToParentTransform);
  GameObject* obj = pool->TakeOut(elsewhere, false);
  pool->Recycle(obj);
  EXPECT_EQ(obj->GetTransform()->parent(), elsewhere);
  ASSERT_EQ(pool->TakeOut(), obj);
  EXPECT_EQ(obj->GetTransform()->parent(), elsewhere);
}

// ---- Callbacks ----

TEST_F(PoolTest, CallbacksComeInTheirOrderAroundActivation) {
  auto pool = MakePool();
  GameObject* obj = pool->TakeOut();
  const std::string n = obj->Name();
  // A new object comes up enabled, is switched off, and is then taken out like a waiting one.
  // OnTakenOut therefore finds it active on both paths, and the extra enable and disable occur
  // only when it is made.
  EXPECT_EQ(g_events, (std::vector<std::string>{n + ".enable", n + ".disable", n + ".enable",
                                                n + ".takenOut(active)"}));
  g_events.clear();
  pool->Recycle(obj);
  // The recycle callback runs before deactivation, so a component can still act on an active
  // object.
  EXPECT_EQ(g_events, (std::vector<std::string>{n + ".willRecycle(active)", n + ".disable"}));
  g_events.clear();
  pool->TakeOut();
  EXPECT_EQ(g_events, (std::vector<std::string>{n + ".enable", n + ".takenOut(active)"}));
}

// A pool that counts its own hooks: they are the points a specialised pool builds on.
struct CountingPool : PooledObjects {
  int created = 0;
  int takenOut = 0;
  int willRecycle = 0;
  int recycled = 0;
  // Each override counts and then calls the base version, so the pool goes on working as usual
  // while it is being counted.
  void OnCreated(GameObject* obj) override {
    ++created;
    PooledObjects::OnCreated(obj);
  }
  void OnTakenOut(GameObject* obj) override {
    ++takenOut;
    PooledObjects::OnTakenOut(obj);
  }
  void OnWillRecycle(GameObject* obj) override {
    ++willRecycle;
    PooledObjects::OnWillRecycle(obj);
  }
  void OnRecycled(GameObject* obj) override {
    ++recycled;
    PooledObjects::OnRecycled(obj);
  }
};

TEST_F(PoolTest, SpecialisedPoolsGetEveryHook) {
  CountingPool pool;
  pool.Initialize("coin", prefab, 2, true, nullptr);
  GameObject* obj = pool.TakeOut();
  pool.Recycle(obj);
  // This reuses the object recycled above or the other pre-made one, so created stays at the 2
  // from initialisation while takenOut rises to 2.
  pool.TakeOut(nullptr, glm::vec3(0.0f), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  EXPECT_EQ(pool.created, 2);
  EXPECT_EQ(pool.takenOut, 2);
  EXPECT_EQ(pool.willRecycle, 1);
  EXPECT_EQ(pool.recycled, 1);
}

// ---- Destroyed objects and destroyed pools ----

TEST_F(PoolTest, AWaitingObjectDestroyedFromOutsideIsNeverHandedOut) {
  auto pool = MakePool();
  GameObject* a = pool->TakeOut();
  GameObject* b = pool->TakeOut();
  pool->Recycle(a);
  pool->Recycle(b);
  // The Ref turns false once its object is destroyed, which the raw pointer could not tell; b must
  // not be followed after the step.
  engine::Ref<GameObject> refB(b);
  engine::Destroy(b);
  player.Step();
  ASSERT_FALSE(refB);
  // The dead object no longer counts, although nobody told the pool about it.
  EXPECT_EQ(pool->CountInPool(), 1);
  EXPECT_EQ(pool->TakeOut(), a);
  GameObject* fresh = pool->TakeOut();
  ASSERT_NE(fresh, nullptr);
  EXPECT_NE(fresh, a);
  EXPECT_TRUE(fresh->IsAlive());
}

TEST_F(PoolTest, AWaitingObjectAskedToBeDestroyedThisFrameIsNotHandedOut) {
  auto pool = MakePool();
  GameObject* a = pool->TakeOut();
  GameObject* b = pool->TakeOut();
  pool->Recycle(a);
  pool->Recycle(b);
  engine::Destroy(b);  // still alive until the end of the frame
  // Being last in, b would normally come out first; the pending destruction is enough to pass it
  // over.
  EXPECT_EQ(pool->TakeOut(), a);
}

TEST_F(PoolTest, WaitingObjectsDestroyedWithTheirParentAreReplacedByNewOnes) {
  Transform* holder = MakeParent("holder", {0.0f, 0.0f, 0.0f}, 0.0f);
  auto pool = MakePool(3, true, holder);
  engine::DestroyImmediate(holder->GetGameObject());
  EXPECT_EQ(pool->CountInPool(), 0);
  // GetFromPool only looks for a waiting object and answers null when there is none, whereas
  // TakeOut goes on to make one.
  EXPECT_EQ(pool->GetFromPool(), nullptr);
  // The parent is gone, so the new object is made at the top of the scene.
  GameObject* obj = pool->TakeOut();
  ASSERT_NE(obj, nullptr);
  EXPECT_TRUE(obj->activeSelf());
  EXPECT_EQ(obj->GetTransform()->parent(), nullptr);
}

TEST_F(PoolTest, DestroyRemovesOnlyTheWaitingObjects) {
  auto pool = MakePool(2, true);
  GameObject* out = pool->TakeOut();
  engine::Ref<GameObject> waiting(pool->TakeOut());
  // One of the two pre-made objects is now waiting again and the other is still out, so Destroy
  // meets one of each kind.
  pool->Recycle(waiting.Get());
  pool->Destroy();
  player.Step();
  EXPECT_FALSE(waiting);
  EXPECT_EQ(pool->CountInPool(), 0);
  // The pool gives up its template as well, so it can make nothing more.
  EXPECT_EQ(pool->Prefab(), nullptr);
  ASSERT_TRUE(out->IsAlive());
  EXPECT_TRUE(out->activeSelf());
}

TEST_F(PoolTest, RecyclingIntoADestroyedPoolLeavesTheObjectUntouched) {
  Transform* holder = MakeParent("holder", {0.0f, 0.0f, 0.0f}, 0.0f);
  Transform* elsewhere = MakeParent("elsewhere", {0.0f, 5.0f, 0.0f}, 0.0f);
  auto pool = MakePool(0, false, holder);
  GameObject* obj = pool->TakeOut(elsewhere, false);
  pool->Destroy();
  g_events.clear();
  // The object is neither told, nor moved to the holder, nor switched off. It stays in the scene
  // as it was, and its user remains responsible for it.
  pool->Recycle(obj);
  EXPECT_TRUE(obj->activeSelf());
  EXPECT_EQ(obj->GetTransform()->parent(), elsewhere);
  EXPECT_TRUE(g_events.empty());
  EXPECT_EQ(pool->CountInPool(), 0);
  // And with nothing to make from, taking out says so instead of crashing.
  EXPECT_THROW(pool->TakeOut(), std::invalid_argument);
}

TEST_F(PoolTest, ASecondRecycleOfAWaitingObjectIsIgnored) {
  auto pool = MakePool();
  GameObject* a = pool->TakeOut();
  pool->Recycle(a);
  g_events.clear();
  engine::ScopedLogCapture log;
  pool->Recycle(a);
  // A repeated recycle must not pass silently: it logs exactly one warning, while no callback runs
  // and the count stays at 1.
  EXPECT_EQ(log.Count(engine::LogType::Warning, "already waiting"), 1);
  EXPECT_TRUE(g_events.empty());
  EXPECT_EQ(pool->CountInPool(), 1);
  // Two take-outs give two different objects, never the same one twice.
  GameObject* first = pool->TakeOut();
  GameObject* second = pool->TakeOut();
  EXPECT_EQ(first, a);
  EXPECT_NE(second, a);
}

TEST_F(PoolTest, RecyclingNothingDoesNothing) {
  auto pool = MakePool();
  pool->Recycle(nullptr);
  EXPECT_EQ(pool->CountInPool(), 0);
  EXPECT_NE(pool->TakeOut(), nullptr);
}

// A component that tears its object down as soon as it is told it goes back.
struct SelfDestroyingOnRecycle : engine::Behaviour, zindle::IPooledObject {
  void OnTakenOut() override {}
  void OnWillRecycle() override { engine::DestroyImmediate(GetGameObject()); }
};

TEST_F(PoolTest, AnObjectDestroyedByItsRecycleCallbackIsNotKept) {
  const engine::Template* fragile = engine::Resources::RegisterTemplate(
      "Pooled/Fragile", [](GameObject& root) { root.AddComponent<SelfDestroyingOnRecycle>(); });
  PooledObjects pool;
  pool.Initialize("fragile", fragile, 0, false, nullptr);
  // The callback destroys the object in the middle of Recycle, so the pool has to check again that
  // it is alive before storing it. Keeping it would leave a dead entry to be handed out later.
  pool.Recycle(pool.TakeOut());
  EXPECT_EQ(pool.CountInPool(), 0);
  EXPECT_EQ(pool.GetFromPool(), nullptr);
}

// ---- The registry ----

class PoolRegistryTest : public PoolTest {
 protected:
  GameObjectPools pools;
};

TEST_F(PoolRegistryTest, CreatePoolWithAUsedIdAnswersNothingAndKeepsTheFirst) {
  auto first = pools.CreatePool("coin", prefab, 2, true, nullptr);
  ASSERT_NE(first, nullptr);
  // A used id gives null, and the request for 7 objects must have no effect. GetOrCreatePool is
  // the call that returns the existing pool instead, likewise ignoring the new count.
  EXPECT_EQ(pools.CreatePool("coin", prefab, 7, true, nullptr), nullptr);
  EXPECT_EQ(pools.GetPool("coin"), first);
  EXPECT_EQ(first->CountInPool(), 2);
  EXPECT_EQ(pools.GetOrCreatePool("coin", prefab, 7, true, nullptr), first);
  EXPECT_EQ(first->CountInPool(), 2);
}

TEST_F(PoolRegistryTest, FindsPoolsByExactId) {
  EXPECT_EQ(pools.GetPoolIndex("coin"), -1);
  EXPECT_EQ(pools.GetPool("coin"), nullptr);
  auto coin = pools.CreatePool("coin", prefab, 0, false, nullptr);
  auto gem = pools.GetOrCreatePool("gem", prefab, 0, false, nullptr);
  // Indexes follow the order of creation, starting from 0.
  EXPECT_EQ(pools.GetPoolIndex("coin"), 0);
  EXPECT_EQ(pools.GetPoolIndex("gem"), 1);
  EXPECT_EQ(pools.GetPoolIndex("Coin"), -1);
  EXPECT_EQ(pools.GetPoolAtIndex(1), gem);
  // The -1 that GetPoolIndex gives for an unknown id can be passed straight on and answers null.
  // An index past the end is treated as an error and throws: with two pools, 2 is the first such
  // index.
  EXPECT_EQ(pools.GetPoolAtIndex(-1), nullptr);
  EXPECT_THROW(pools.GetPoolAtIndex(2), std::out_of_range);
  EXPECT_EQ(coin->ObjectID, "coin");
  EXPECT_EQ(coin->Prefab(), prefab);
}

TEST_F(PoolRegistryTest, CreatePoolRefusesAMissingTemplate) {
  try {
    pools.CreatePool("coin", nullptr, 0, false, nullptr);
    FAIL() << "no template";
  } catch (const std::invalid_argument& e) {
    EXPECT_NE(std::string(e.what()).find("CreatePool - prefab null"), std::string::npos);
  }
  // The failed call must not leave an entry behind, or the id would be taken by a pool without a
  // template.
  EXPECT_EQ(pools.GetPoolIndex("coin"), -1);
}

TEST_F(PoolRegistryTest, DestroyPoolDestroysTheWaitingObjectsAndForgetsThePool) {
  auto pool = pools.CreatePool("coin", prefab, 2, true, nullptr);
  GameObject* out = pool->TakeOut();
  engine::Ref<GameObject> waiting(pool->TakeOut());
  pool->Recycle(waiting.Get());
  pools.DestroyPool("coin");
  // The waiting object goes at the end of the frame, whereas the registry has forgotten the pool
  // by the time DestroyPool returns.
  player.Step();
  EXPECT_FALSE(waiting);
  EXPECT_EQ(pools.GetPool("coin"), nullptr);
  // Whoever still holds the pool holds a safe one.
  pool->Recycle(out);
  EXPECT_TRUE(out->activeSelf());
  // The id is free again.
  EXPECT_NE(pools.CreatePool("coin", prefab, 0, false, nullptr), nullptr);
}

TEST_F(PoolRegistryTest, DestroyPoolOfAnUnknownIdDoesNothing) {
  auto pool = pools.CreatePool("coin", prefab, 1, true, nullptr);
  pools.DestroyPool("gem");
  GameObjectPools empty;
  empty.DestroyPool("coin");
  EXPECT_EQ(pools.GetPool("coin"), pool);
  EXPECT_EQ(pool->CountInPool(), 1);
}

// ---- The global registry component ----

class GlobalPoolsTest : public PoolTest {
 protected:
  // The root component is what services are registered with; a test that skips this call runs
  // without a root.
  void MakeRoot() { engine::GameObject::Create("root")->AddComponent<zindle::DefaultGame>(); }
  engine::GameObject* AddRegistrar() {
    engine::GameObject* go = GameObject::Create("registrar");
    go->AddComponent<zindle::RegisterGlobalGameObjectPools>();
    return go;
  }
};

TEST_F(GlobalPoolsTest, MakesAndRegistersARegistryWhenTheRootHasNoneThenRemovesItself) {
  MakeRoot();
  GameObject* go = AddRegistrar();
  // Adding the component registers nothing by itself; the work happens during the next frame.
  EXPECT_EQ(zindle::AGame::Service<GameObjectPools>(), nullptr);
  player.Step();
  EXPECT_NE(zindle::AGame::Service<GameObjectPools>(), nullptr);
  // Only the component is removed, and the object that carried it lives on.
  EXPECT_EQ(go->GetComponent<zindle::RegisterGlobalGameObjectPools>(), nullptr);
  EXPECT_TRUE(go->IsAlive());
}

TEST_F(GlobalPoolsTest, KeepsTheRegistryTheRootAlreadyHas) {
  // Registered before either registrar gets its frame, so both must find it in place, leave it
  // there and still remove themselves.
  MakeRoot();
  GameObjectPools own;
  zindle::AGame::RegisterService<GameObjectPools>(&own);
  GameObject* first = AddRegistrar();
  GameObject* second = AddRegistrar();
  player.Step();
  EXPECT_EQ(zindle::AGame::Service<GameObjectPools>(), &own);
  EXPECT_EQ(first->GetComponent<zindle::RegisterGlobalGameObjectPools>(), nullptr);
  EXPECT_EQ(second->GetComponent<zindle::RegisterGlobalGameObjectPools>(), nullptr);
}

TEST_F(GlobalPoolsTest, TwoRegistrarsInOneSceneMakeOneRegistry) {
  MakeRoot();
  AddRegistrar();
  // The first registrar gets a frame of its own, so the two added later both meet a registry that
  // already exists.
  player.Step();
  GameObjectPools* made = zindle::AGame::Service<GameObjectPools>();
  ASSERT_NE(made, nullptr);
  AddRegistrar();
  AddRegistrar();
  player.Step();
  EXPECT_EQ(zindle::AGame::Service<GameObjectPools>(), made);
}

TEST_F(GlobalPoolsTest, WithoutARootOnlyRemovesItself) {
  GameObject* go = AddRegistrar();
  // With no root there is nowhere to register, so the frame must pass without an error and leave
  // no service behind.
  player.Step();
  EXPECT_EQ(go->GetComponent<zindle::RegisterGlobalGameObjectPools>(), nullptr);
  EXPECT_EQ(zindle::AGame::Service<GameObjectPools>(), nullptr);
}

TEST_F(GlobalPoolsTest, TheReloadResetFreesTheRegistriesItMade) {
  MakeRoot();
  AddRegistrar();
  player.Step();
  // The Ref shows when the registry itself is deleted. A pointer got from Service must not be kept
  // across the reset, which frees the registries that registrars made.
  engine::Ref<GameObjectPools> made(zindle::AGame::Service<GameObjectPools>());
  ASSERT_TRUE(made);
  zindle::DomainReloadHandler::OnRuntimeLoad();
  EXPECT_FALSE(made);
}

}  // namespace
