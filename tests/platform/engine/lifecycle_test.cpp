/*
 * Pins the order in which behaviour hooks run as objects are created, switched, moved and
 * destroyed. Recorders append entries such as "a:Update" to a shared Events list while a Player
 * steps through frames, and the tests compare that list with the expected one. Simple sequences
 * sit in a table run by one parameterised test; cases that need a captured log, a player's
 * teardown or several comparisons stand alone. Where recorders are used, Events is declared before
 * the Player, because destroying the player still runs hooks that write to the list.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <string>

#include "platform/engine/engine.h"
#include "tests/platform/engine/engine_test_support.h"

namespace {

using engine::GameObject;
using engine::Player;
using enginetest::Events;
using enginetest::MakeRecorder;
using enginetest::Recorder;
using enginetest::Without;

// A scenario drives the engine and writes "|" into the events where one step of it ends, so the
// expected list shows what happened in which step. FixedUpdate is left out of the comparison: it
// depends on the clock, which other tests cover.
struct Scenario {
  // Becomes part of the test's name, so it must be unique in the table and hold only letters,
  // digits or underscores, as GoogleTest demands.
  const char* name;
  std::function<void(Player&, Events&)> run;
  Events expected;
};

// GoogleTest finds this by argument lookup and prints the name in its messages; without it a
// parameter would be shown as raw bytes.
void PrintTo(const Scenario& s, std::ostream* os) { *os << s.name; }

class LifecycleOrder : public testing::TestWithParam<Scenario> {};

TEST_P(LifecycleOrder, HooksComeInTheEnginesOrder) {
  Events events;
  Player player;
  GetParam().run(player, events);
  // The comparison runs while the player is still alive, so hooks called by its teardown belong in
  // no expected list.
  EXPECT_EQ(Without(events, {"FixedUpdate"}), GetParam().expected);
}

const Scenario kScenarios[] = {
    {"CreatedActive",
     [](Player& p, Events& e) {
       // The object is active, so Awake and OnEnable run inside this call and land before the
       // first mark. Start waits for the first step.
       auto* a = MakeRecorder("a", &e);
       e.push_back("|");
       p.Step();
       e.push_back("|");
       p.Step();
       e.push_back("|");
       // From this point the object gets no frame calls: the last step shows OnDisable and
       // OnDestroy without an Update before them.
       engine::Destroy(a->GetGameObject());
       p.Step();
     },
     {"a:Awake", "a:OnEnable", "|", "a:Start", "a:Update", "a:LateUpdate", "|", "a:Update", "a:LateUpdate", "|",
      "a:OnDisable", "a:OnDestroy"}},

    {"CreatedInactiveThenActivated",
     [](Player& p, Events& e) {
       auto* go = GameObject::Create("go");
       go->SetActive(false);
       go->AddComponent<Recorder>("a", &e);
       e.push_back("|");
       p.Step();
       e.push_back("|");
       // Activation wakes the component inside this call, as the marks around it show; only Start
       // is left to the next step.
       go->SetActive(true);
       e.push_back("|");
       p.Step();
     },
     {"|", "|", "a:Awake", "a:OnEnable", "|", "a:Start", "a:Update", "a:LateUpdate"}},

    {"ParentDeactivatedAndReactivated",
     [](Player& p, Events& e) {
       auto* parent = GameObject::Create("parent");
       MakeRecorder("c", &e, parent->GetTransform());
       p.Step();
       e.push_back("|");
       parent->SetActive(false);
       e.push_back("|");
       p.Step();
       e.push_back("|");
       // The child gets OnEnable again, but Awake and Start run once in a component's life, so the
       // following step goes straight to Update.
       parent->SetActive(true);
       e.push_back("|");
       p.Step();
     },
     {"c:Awake", "c:OnEnable", "c:Start", "c:Update", "c:LateUpdate", "|", "c:OnDisable", "|", "|", "c:OnEnable",
      "|", "c:Update", "c:LateUpdate"}},

    {"DisabledBeforeItsFirstFrameStartsWhenEnabled",
     [](Player& p, Events& e) {
       auto* a = MakeRecorder("a", &e);
       // Being disabled delays Start without losing it: the step in between calls nothing, and
       // Start comes in the first step after the component is enabled.
       a->SetEnabled(false);
       e.push_back("|");
       p.Step();
       e.push_back("|");
       a->SetEnabled(true);
       e.push_back("|");
       p.Step();
     },
     {"a:Awake", "a:OnEnable", "a:OnDisable", "|", "|", "a:OnEnable", "|", "a:Start", "a:Update", "a:LateUpdate"}},

    {"DisabledBehaviourStillWakesWithItsObject",
     [](Player& p, Events& e) {
       auto* go = GameObject::Create("go");
       go->SetActive(false);
       auto* a = go->AddComponent<Recorder>("a", &e);
       // The component's own flag holds back OnEnable, Start and the frame hooks, but not Awake,
       // which follows the object's activation. Having never been enabled, it later gets OnDestroy
       // with no OnDisable.
       a->SetEnabled(false);
       go->SetActive(true);
       e.push_back("|");
       p.Step();
       e.push_back("|");
       engine::DestroyImmediate(go);
     },
     {"a:Awake", "|", "|", "a:OnDestroy"}},

    {"AwakeAndOnEnablePairedPerComponentParentFirst",
     [](Player&, Events& e) {
       auto* root = GameObject::Create("root");
       // Kept inactive while the tree is built, so that the one SetActive(true) below wakes
       // everything and shows the order of the whole walk.
       root->SetActive(false);
       root->AddComponent<Recorder>("r1", &e);
       root->AddComponent<Recorder>("r2", &e);
       auto* child = GameObject::Create("child", root->GetTransform());
       child->AddComponent<Recorder>("c", &e);
       root->SetActive(true);
     },
     {"r1:Awake", "r1:OnEnable", "r2:Awake", "r2:OnEnable", "c:Awake", "c:OnEnable"}},

    {"DestroyedMidFrameGetsNoMoreCallsAndDiesAtTheEnd",
     [](Player& p, Events& e) {
       auto* a = MakeRecorder("a", &e);
       auto* b = MakeRecorder("b", &e);
       p.Step();
       e.push_back("|");
       // The handle turns false once its target is destroyed, so the callbacks and the last line
       // can ask about b without touching a dead pointer.
       engine::Ref<Recorder> rb(b);
       // Destroy only marks b here. Its Update and LateUpdate, which would come after a's, are
       // skipped at once, while the object itself lasts until the end of the step.
       a->onUpdate = [rb, &e](Recorder&) {
         engine::Destroy(rb->GetGameObject());
         e.push_back(rb ? "b still alive" : "b gone");
       };
       a->onLateUpdate = [rb, &e](Recorder&) { e.push_back(rb ? "b still alive" : "b gone"); };
       p.Step();
       e.push_back(rb ? "b still alive" : "b gone");
     },
     {"a:Awake", "a:OnEnable", "b:Awake", "b:OnEnable", "a:Start", "b:Start", "a:Update", "b:Update", "a:LateUpdate",
      "b:LateUpdate", "|", "a:Update", "b still alive", "a:LateUpdate", "b still alive", "b:OnDisable",
      "b:OnDestroy", "b gone"}},

    {"AddedDuringUpdateStartsNextFrame",
     [](Player& p, Events& e) {
       auto* a = MakeRecorder("a", &e);
       a->onUpdate = [&e](Recorder& self) {
         // The new component wakes inside a's Update but joins the frame hooks only in the next
         // step, where c:Start comes before a:Update.
         MakeRecorder("c", &e);
         self.onUpdate = nullptr;
       };
       p.Step();
       e.push_back("|");
       p.Step();
     },
     {"a:Awake", "a:OnEnable", "a:Start", "a:Update", "c:Awake", "c:OnEnable", "a:LateUpdate", "|", "c:Start",
      "a:Update", "c:Update", "a:LateUpdate", "c:LateUpdate"}},

    {"DisabledComponentIsDestroyedWithoutOnDisable",
     [](Player& p, Events& e) {
       auto* a = MakeRecorder("a", &e);
       a->SetEnabled(false);
       e.push_back("|");
       // Takes the component alone, not its object. OnDisable already ran when it was switched off
       // and is not repeated.
       engine::Destroy(a);
       p.Step();
     },
     {"a:Awake", "a:OnEnable", "a:OnDisable", "|", "a:OnDestroy"}},

    {"NeverWokenComponentGetsNoOnDestroy",
     [](Player& p, Events& e) {
       auto* go = GameObject::Create("go");
       go->SetActive(false);
       go->AddComponent<Recorder>("a", &e);
       // OnDestroy pairs with Awake: a component that never woke goes silently, so the mark is the
       // only entry.
       engine::Destroy(go);
       p.Step();
       e.push_back("|");
     },
     {"|"}},

    {"DisablingInsideAwakeSkipsOnEnable",
     [](Player& p, Events& e) {
       auto* go = GameObject::Create("go");
       go->SetActive(false);
       auto* a = go->AddComponent<Recorder>("a", &e);
       // The enabled flag has to be read again after Awake returns; a value taken before it would
       // still lead to OnEnable.
       a->onAwake = [](Recorder& self) { self.SetEnabled(false); };
       go->SetActive(true);
       e.push_back("|");
       p.Step();
     },
     {"a:Awake", "|"}},

    {"DeactivatingInOnEnableDisablesAtOnce",
     [](Player& p, Events& e) {
       auto* go = GameObject::Create("go");
       go->SetActive(false);
       auto* a = go->AddComponent<Recorder>("a", &e);
       // OnDisable runs nested in this call, before SetActive(true) returns, and the step after
       // the mark finds nothing to start.
       a->onEnable = [](Recorder& self) { self.GetGameObject()->SetActive(false); };
       go->SetActive(true);
       e.push_back("|");
       p.Step();
     },
     {"a:Awake", "a:OnEnable", "a:OnDisable", "|"}},

    {"DestroyingAParentTakesItsChildren",
     [](Player& p, Events& e) {
       auto* parent = MakeRecorder("p", &e);
       MakeRecorder("c", &e, parent->GetTransform());
       e.push_back("|");
       // Teardown goes through the tree twice, all OnDisable calls and then all OnDestroy calls,
       // parent first each time. Waking instead pairs its two hooks per component.
       engine::Destroy(parent->GetGameObject());
       p.Step();
     },
     {"p:Awake", "p:OnEnable", "c:Awake", "c:OnEnable", "|", "p:OnDisable", "c:OnDisable", "p:OnDestroy",
      "c:OnDestroy"}},
};

INSTANTIATE_TEST_SUITE_P(Scenarios, LifecycleOrder, testing::ValuesIn(kScenarios),
                         [](const testing::TestParamInfo<Scenario>& info) { return std::string(info.param.name); });

TEST(Lifecycle, StartRunsBeforeTheFirstFixedUpdate) {
  Events events;
  Player player;
  player.SetManualDelta(0.05f);  // two fixed steps in the first frame
  MakeRecorder("a", &events);
  player.Step();
  // FixedUpdate is kept in this comparison, unlike in the table, because its place after Start and
  // before Update is what is tested.
  EXPECT_EQ(events, (Events{"a:Awake", "a:OnEnable", "a:Start", "a:FixedUpdate", "a:FixedUpdate", "a:Update",
                            "a:LateUpdate"}));
}

TEST(Lifecycle, UpdatesFollowCreationOrderNotHierarchy) {
  Events events;
  Player player;
  auto* late = GameObject::Create("late-root");
  auto* first = MakeRecorder("first", &events);
  // Its object is older than first's, yet the component is added later. Order goes by when the
  // behaviour was added, not by the age of the object.
  auto* second = late->AddComponent<Recorder>("second", &events);
  // The first-made behaviour moves below the second one's object; the order stays.
  first->GetTransform()->SetParent(second->GetTransform());
  player.Step();
  events.clear();
  player.Step();
  EXPECT_EQ(Without(events, {"FixedUpdate", "ParentChanged"}),
            (Events{"first:Update", "second:Update", "first:LateUpdate", "second:LateUpdate"}));
}

TEST(Lifecycle, ComponentsAreMadeThroughAddComponentOnly) {
  Events events;
  Player player;
  EXPECT_THROW(Recorder("loose", &events), std::logic_error);
  // A failed construction leaves nothing behind that a later AddComponent would pick up.
  auto* go = GameObject::Create("go");
  EXPECT_NE(go->AddComponent<Recorder>("ok", &events), nullptr);
  // A size of 1 shows that the recorder whose construction threw was not attached to this object.
  EXPECT_EQ(go->GetComponents<Recorder>().size(), 1u);
}

TEST(Lifecycle, AddComponentAnswersNothingWhenAwakeDestroysTheComponent) {
  Events events;
  Player player;
  auto* go = GameObject::Create("go");
  go->SetActive(false);
  go->SetActive(true);
  struct SelfDestroying : engine::Behaviour {
    // On an active object Awake runs inside AddComponent, so the component is gone before that
    // call returns. The caller must get null and not a pointer to the destroyed component.
    void Awake() override { engine::DestroyImmediate(this); }
  };
  EXPECT_EQ(go->AddComponent<SelfDestroying>(), nullptr);
  EXPECT_EQ(go->GetComponent<SelfDestroying>(), nullptr);
}

TEST(Lifecycle, HookExceptionIsLoggedAndTheFrameGoesOn) {
  Events events;
  Player player;
  engine::ScopedLogCapture log;
  auto* a = MakeRecorder("a", &events);
  auto* b = MakeRecorder("b", &events);
  a->onUpdate = [](Recorder&) { throw std::runtime_error("boom in a"); };
  player.Step();
  player.Step();
  // One entry per step: the throw neither disables a nor stops its hook from being called in the
  // next frame.
  EXPECT_EQ(log.Count(engine::LogType::Error, "boom in a"), 2);
  EXPECT_TRUE(log.Contains("Update"));
  // b kept its calls, and a is still called every frame.
  EXPECT_EQ(std::count(events.begin(), events.end(), "b:Update"), 2);
  EXPECT_EQ(std::count(events.begin(), events.end(), "a:LateUpdate"), 2);
  (void)b;
}

// Destroys its own object in Update, then throws: nothing of it may be read after that.
class ThrowsAfterDestroyingItself : public engine::Behaviour {
 public:
  // DestroyImmediate takes this component along with its object while Update is still running, so
  // nothing after it may use a member. The log text then has to do without the object's name.
  void Update() override {
    engine::DestroyImmediate(GetGameObject());
    throw std::runtime_error("gone and broke");
  }
};

TEST(Lifecycle, AHookThatThrowsNamesItsObjectUnlessItDestroyedIt) {
  Events events;
  Player player;
  engine::ScopedLogCapture log;
  auto* a = MakeRecorder("a", &events);
  a->onUpdate = [](Recorder&) { throw std::runtime_error("boom in a"); };
  const engine::Ref<GameObject> doomed(GameObject::Create("doomed"));
  doomed->AddComponent<ThrowsAfterDestroyingItself>();
  player.Step();
  EXPECT_TRUE(log.Contains("Update of enginetest::Recorder on 'a' threw: boom in a"));
  EXPECT_TRUE(log.Contains("on a destroyed object threw: gone and broke"));
  EXPECT_FALSE(doomed.Get());
}

// One that leaves the frame hooks empty, and one made from it that fills Update in.
class Quiet : public engine::Behaviour {};
// Inherits from a class with no Update of its own, so the override must be found on the actual
// type, not on the direct base of Behaviour.
class Talkative : public Quiet {
 public:
  void Update() override { ++updates; }
  int updates = 0;
};

TEST(Lifecycle, ABehaviourThatLeavesItsFrameHooksEmptyStopsNoOtherOnesCalls) {
  Player player;
  auto* go = GameObject::Create("go");
  // One Quiet is placed before the talkative one and one after it, so skipping an empty hook is
  // tried on both sides.
  go->AddComponent<Quiet>();
  auto* talkative = go->AddComponent<Talkative>();
  go->AddComponent<Quiet>();
  player.RunFrames(3);
  EXPECT_EQ(talkative->updates, 3);
  // Slots move up as behaviours before them go; what each left empty moves with it.
  engine::Destroy(go->GetComponent<Quiet>());
  player.RunFrames(2);
  auto* late = GameObject::Create("late")->AddComponent<Talkative>();
  player.RunFrames(2);
  // 3 + 2 + 2 frames: no call was lost or doubled when the Quiet before it went away. The late one
  // saw only the last 2.
  EXPECT_EQ(talkative->updates, 7);
  EXPECT_EQ(late->updates, 2);
}

// A frame's walk sees what hooks earlier in it changed: one switched on further along runs in the
// same walk, one switched off further along does not, and the walk after the change still
// reaches every running behaviour behind them.
TEST(Lifecycle, AWalkSeesBehavioursSwitchedOnOrOffEarlierInIt) {
  Events events;
  Player player;
  auto* first = MakeRecorder("first", &events);
  auto* second = MakeRecorder("second", &events);
  auto* third = MakeRecorder("third", &events);
  auto* fourth = MakeRecorder("fourth", &events);
  player.Step();
  // Switched off a step early, so that the next walk starts with third already left out and has to
  // take it back in midway.
  third->SetEnabled(false);
  player.Step();
  // Runs at the front of the walk, with both targets still ahead: second loses its Update in this
  // frame and third gains one. The OnDisable and OnEnable entries fall between first:Update and
  // third:Update.
  first->onUpdate = [&](Recorder&) {
    second->SetEnabled(false);
    third->SetEnabled(true);
  };
  events.clear();
  player.Step();
  EXPECT_EQ(Without(events, {"FixedUpdate", "LateUpdate"}),
            (Events{"first:Update", "second:OnDisable", "third:OnEnable", "third:Update", "fourth:Update"}));
  first->onUpdate = [&](Recorder&) { second->SetEnabled(true); };
  events.clear();
  player.Step();
  EXPECT_EQ(Without(events, {"FixedUpdate", "LateUpdate"}),
            (Events{"first:Update", "second:OnEnable", "second:Update", "third:Update", "fourth:Update"}));
  // Switched off behind the walk, it is left out from the next frame on.
  fourth->onUpdate = [&](Recorder&) { first->SetEnabled(false); };
  // Leaves first just recording, so the only change in the next two steps comes from fourth, at
  // the end of the walk.
  first->onUpdate = nullptr;
  events.clear();
  player.Step();
  // fourth switches first off again here, which adds no second OnDisable because it is already
  // off.
  player.Step();
  EXPECT_EQ(Without(events, {"FixedUpdate", "LateUpdate"}),
            (Events{"first:Update", "second:Update", "third:Update", "fourth:Update", "first:OnDisable",
                    "second:Update", "third:Update", "fourth:Update"}));
}

TEST(Lifecycle, ExceptionInAwakeLeavesTheComponentAttachedAndEnabled) {
  Events events;
  Player player;
  engine::ScopedLogCapture log;
  auto* go = GameObject::Create("go");
  go->SetActive(false);
  auto* a = go->AddComponent<Recorder>("a", &events);
  a->onAwake = [](Recorder&) { throw std::runtime_error("bad wiring"); };
  go->SetActive(true);
  EXPECT_EQ(log.Count(engine::LogType::Error, "bad wiring"), 1);
  // A throw in Awake still counts as having woken, so OnEnable follows and the component stays in
  // use.
  EXPECT_EQ(events, (Events{"a:Awake", "a:OnEnable"}));
}

TEST(Lifecycle, TeardownDisablesAllThenDestroysAllInCreationOrder) {
  Events events;
  // Lives outside the player's block, to show that a handle can still be asked after the player is
  // gone and then answers false.
  engine::Ref<Recorder> ra;
  {
    Player player;
    auto* a = MakeRecorder("a", &events);
    auto* b = MakeRecorder("b", &events, a->GetTransform());
    auto* c = MakeRecorder("c", &events);
    // Already disabled, so teardown calls only its OnDestroy.
    c->SetEnabled(false);
    auto* never = GameObject::Create("never");
    // The component below never wakes and so appears in neither pass of the teardown.
    never->SetActive(false);
    never->AddComponent<Recorder>("n", &events);
    // What a teardown hook makes does not wake; it goes with the rest.
    b->onDisable = [&events](Recorder&) { MakeRecorder("late", &events); };
    ra = a;
    player.Step();
    events.clear();
  }
  // Nothing of "late" is listed, not even Awake, although it was made on an active object during
  // b's OnDisable.
  EXPECT_EQ(events, (Events{"a:OnDisable", "b:OnDisable", "a:OnDestroy", "b:OnDestroy", "c:OnDestroy"}));
  EXPECT_FALSE(ra);
  EXPECT_EQ(Player::Current(), nullptr);
}

TEST(Lifecycle, OnlyOnePlayerAtATime) {
  Player player;
  EXPECT_THROW(Player second, std::logic_error);
  // The failed constructor must not have replaced or cleared the current player on its way out.
  EXPECT_EQ(Player::Current(), &player);
}

TEST(Lifecycle, ParentChangeReachesAwakeActiveObjectAndChildren) {
  Events events;
  Player player;
  auto* a = MakeRecorder("a", &events);
  MakeRecorder("child", &events, a->GetTransform());
  auto* other = GameObject::Create("other");
  events.clear();
  // The child's direct parent stays the same, but the chain above it changed, so it is told too,
  // after a.
  a->GetTransform()->SetParent(other->GetTransform());
  EXPECT_EQ(events, (Events{"a:ParentChanged", "child:ParentChanged"}));

  // Under an inactive parent the move is a deactivation, not a parent change.
  auto* hidden = GameObject::Create("hidden");
  hidden->SetActive(false);
  events.clear();
  a->GetTransform()->SetParent(hidden->GetTransform());
  EXPECT_EQ(events, (Events{"a:OnDisable", "child:OnDisable"}));
  events.clear();
  // Leaving the inactive parent makes both active again, so they get OnEnable and no
  // ParentChanged. Awake is not repeated.
  a->GetTransform()->SetParent(nullptr);
  EXPECT_EQ(events, (Events{"a:OnEnable", "child:OnEnable"}));
}

}  // namespace
