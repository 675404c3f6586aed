/*
 * Covers loading, activating, replacing and unloading scenes, and where objects end up meanwhile.
 * Registered factories build the scenes. Recorders on their objects write hooks into one event
 * list, from which the tests read when a scene wakes and in what order the old one goes. An
 * asynchronous load makes its Scene at once, gains progress with each player step and builds and
 * wakes the objects in its last step. A synchronous load acts immediately outside a frame, but
 * waits for the end of the frame when called from a hook.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include <memory>
#include <string>

#include "platform/engine/engine.h"
#include "tests/platform/engine/engine_test_support.h"

namespace {

using engine::GameObject;
using engine::LoadSceneMode;
using engine::Player;
using engine::Ref;
using engine::Scene;
using engine::SceneManager;
using enginetest::Events;
using enginetest::Recorder;

// Holds a reference filled in by the scene factory after the component was added.
struct Wired : engine::Behaviour {
  // Set after AddComponent, so it is empty if Awake runs too early.
  engine::Ref<GameObject> partner;
  bool partnerSeenInAwake = false;
  void Awake() override { partnerSeenInAwake = static_cast<bool>(partner); }
};

class Scenes : public testing::Test {
 protected:
  void SetUp() override {
    SceneManager::RegisterScene("Level", [this](Scene&) {
      auto* first = GameObject::Create("first");
      first->AddComponent<Recorder>("level-first", &events);
      auto* wired = first->AddComponent<Wired>();
      // Built after the component that needs it: Awake must still see it.
      wired->partner = GameObject::Create("second");
      GameObject::Create("child", first->GetTransform())->AddComponent<Recorder>("level-child", &events);
    });
    SceneManager::RegisterScene("Menu", [this](Scene&) {
      GameObject::Create("menu")->AddComponent<Recorder>("menu", &events);
    });
  }

  // Declared before the player, whose teardown still sends OnDisable and OnDestroy into it.
  Events events;
  Player player;
};

TEST_F(Scenes, AsyncLoadRisesOverFramesAndWakesAfterTheWholeSceneIsBuilt) {
  auto op = SceneManager::LoadSceneAsync("Level", LoadSceneMode::Additive);
  ASSERT_TRUE(op);
  int callbacks = 0;
  op->OnCompleted([&callbacks](engine::AsyncOperation& o) {
    ++callbacks;
    EXPECT_TRUE(o.isDone());
  });
  EXPECT_FLOAT_EQ(op->progress(), 0.0f);
  EXPECT_FALSE(op->isDone());
  // The scene can be found by name from the moment of the request, though it is not loaded yet.
  Scene* level = SceneManager::GetSceneByName("Level");
  ASSERT_NE(level, nullptr);
  EXPECT_FALSE(level->isLoaded());

  std::vector<float> seen;
  // Progress rises by 0.3 per step. Nothing has woken after two steps, and the third one activates
  // the scene and jumps to 1.0.
  for (int i = 0; i < 2; ++i) {
    player.Step();
    seen.push_back(op->progress());
  }
  EXPECT_FLOAT_EQ(seen[0], 0.3f);
  EXPECT_FLOAT_EQ(seen[1], 0.6f);
  EXPECT_TRUE(events.empty());
  EXPECT_FALSE(op->isDone());

  player.Step();
  EXPECT_TRUE(op->isDone());
  EXPECT_FLOAT_EQ(op->progress(), 1.0f);
  EXPECT_EQ(callbacks, 1);
  EXPECT_TRUE(level->isLoaded());
  auto* wired = engine::FindObjectOfType<Wired>();
  ASSERT_NE(wired, nullptr);
  EXPECT_TRUE(wired->partnerSeenInAwake);
  EXPECT_EQ(wired->GetGameObject()->scene(), level);
  // Woken parent first, and started in the frame of the activation.
  EXPECT_EQ(enginetest::Without(events, {"FixedUpdate"}),
            (Events{"level-first:Awake", "level-first:OnEnable", "level-child:Awake", "level-child:OnEnable",
                    "level-first:Start", "level-child:Start", "level-first:Update", "level-child:Update",
                    "level-first:LateUpdate", "level-child:LateUpdate"}));
  // Additive: the active scene stays where it was.
  EXPECT_NE(SceneManager::GetActiveScene(), level);
  // A callback added after the end runs at once.
  op->OnCompleted([&callbacks](engine::AsyncOperation&) { ++callbacks; });
  EXPECT_EQ(callbacks, 2);
}

TEST_F(Scenes, ActivationWaitsAtNinetyPercentUntilAllowed) {
  auto op = SceneManager::LoadSceneAsync("Menu", LoadSceneMode::Additive);
  op->SetAllowSceneActivation(false);
  // Six steps are twice what a free load needs: 0.3, 0.6, 0.9, then it is held there.
  player.RunFrames(6);
  EXPECT_FLOAT_EQ(op->progress(), 0.9f);
  EXPECT_FALSE(op->isDone());
  EXPECT_TRUE(events.empty());
  // A later load waits behind it.
  auto later = SceneManager::LoadSceneAsync("Level", LoadSceneMode::Additive);
  // Five steps would be enough for this load on its own, so only the held one in front keeps it
  // from finishing.
  player.RunFrames(5);
  EXPECT_FALSE(later->isDone());

  op->SetAllowSceneActivation(true);
  // One step completes both, so the later load does not start its three frames over once the way
  // is free.
  player.Step();
  EXPECT_TRUE(op->isDone());
  EXPECT_TRUE(later->isDone());
  // The scene the player started with, then Menu and Level in the order of their requests.
  EXPECT_EQ(SceneManager::sceneCount(), 3);
  EXPECT_EQ(SceneManager::GetSceneAt(1)->name(), "Menu");
  EXPECT_EQ(SceneManager::GetSceneAt(2)->name(), "Level");
  EXPECT_THROW(SceneManager::GetSceneAt(3), std::out_of_range);
}

TEST_F(Scenes, SingleLoadReplacesScenesButKeepsPersistentObjects) {
  auto* keeper = GameObject::Create("keeper");
  keeper->AddComponent<Recorder>("keeper", &events);
  auto* leaver = GameObject::Create("leaver");
  leaver->AddComponent<Recorder>("leaver", &events);
  // Refs to the old scene and the keeper, because after the load a raw pointer could not tell
  // whether they survived.
  Ref<Scene> first(SceneManager::GetActiveScene());
  Ref<GameObject> rKeeper(keeper);
  engine::DontDestroyOnLoad(keeper);
  EXPECT_EQ(keeper->scene()->name(), "DontDestroyOnLoad");
  events.clear();

  SceneManager::LoadScene("Menu");
  // The old scene is torn down completely before the new one wakes. The keeper has no entry:
  // moving it out spared it both OnDisable and OnDestroy.
  EXPECT_EQ(events, (Events{"leaver:OnDisable", "leaver:OnDestroy", "menu:Awake", "menu:OnEnable"}));
  EXPECT_FALSE(first);
  EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Menu");
  // The scene of the persistent objects is not counted.
  EXPECT_EQ(SceneManager::sceneCount(), 1);
  ASSERT_TRUE(rKeeper);

  // Again, asynchronously.
  auto op = SceneManager::LoadSceneAsync("Level");
  player.RunFrames(3);
  EXPECT_TRUE(op->isDone());
  EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Level");
  EXPECT_TRUE(rKeeper);
  // The list was cleared after the keeper first woke, so any entry here would mean that a load had
  // woken it again.
  EXPECT_EQ(std::count(events.begin(), events.end(), "keeper:Awake"), 0);
  EXPECT_EQ(std::count(events.begin(), events.end(), "menu:OnDestroy"), 1);
  // The persistent scene is not among the loaded ones but its objects are found.
  EXPECT_EQ(SceneManager::GetSceneByName("DontDestroyOnLoad"), nullptr);
  // The keeper plus the two recorders of Level.
  EXPECT_EQ(engine::FindObjectsOfType<Recorder>().size(), 3u);
}

TEST_F(Scenes, DontDestroyOnLoadTakesRootsOnly) {
  engine::ScopedLogCapture log;
  auto* parent = GameObject::Create("parent");
  auto* child = GameObject::Create("child", parent->GetTransform());
  // A child is refused with a warning and stays in its parent's scene.
  engine::DontDestroyOnLoad(child);
  EXPECT_EQ(log.Count(engine::LogType::Warning, "root"), 1);
  EXPECT_EQ(child->scene(), parent->scene());
  // Through a component, its root object moves.
  auto* rec = parent->AddComponent<Recorder>("p", &events);
  engine::DontDestroyOnLoad(rec);
  // The child, refused on its own, now moves along with its root.
  EXPECT_EQ(child->scene()->name(), "DontDestroyOnLoad");
}

TEST_F(Scenes, UnloadDestroysTheScenesObjectsInTheNextFrame) {
  SceneManager::LoadScene("Menu", LoadSceneMode::Additive);
  Scene* menu = SceneManager::GetSceneByName("Menu");
  Ref<Scene> rMenu(menu);
  events.clear();
  auto op = SceneManager::UnloadSceneAsync("Menu");
  ASSERT_TRUE(op);
  EXPECT_FALSE(op->isDone());
  EXPECT_TRUE(events.empty());
  // A second request for the same scene is refused.
  {
    engine::ScopedLogCapture log;
    // Refused as an empty result and not an exception. The capture takes up whatever is logged for
    // it.
    EXPECT_FALSE(SceneManager::UnloadSceneAsync(menu));
  }
  player.Step();
  EXPECT_TRUE(op->isDone());
  EXPECT_EQ(events, (Events{"menu:OnDisable", "menu:OnDestroy"}));
  EXPECT_FALSE(rMenu);
  EXPECT_EQ(SceneManager::GetSceneByName("Menu"), nullptr);
}

TEST_F(Scenes, RequestsThatCannotBeMetAreRefusedAndLogged) {
  engine::ScopedLogCapture log;
  EXPECT_EQ(SceneManager::LoadSceneAsync("Nowhere"), nullptr);
  SceneManager::LoadScene("Nowhere");
  EXPECT_EQ(SceneManager::sceneCount(), 1);
  // The only loaded scene cannot be unloaded.
  EXPECT_EQ(SceneManager::UnloadSceneAsync(SceneManager::GetActiveScene()), nullptr);
  EXPECT_EQ(SceneManager::UnloadSceneAsync("Nowhere"), nullptr);
  // Two unknown loads, one unload of the last scene and one of an unknown name. The bad
  // registrations below throw instead.
  EXPECT_EQ(log.Count(engine::LogType::Error), 4);
  EXPECT_THROW(SceneManager::RegisterScene("Menu", [](Scene&) {}), std::invalid_argument);
  EXPECT_THROW(SceneManager::RegisterScene("Empty", nullptr), std::invalid_argument);
  EXPECT_FALSE(SceneManager::SetActiveScene(nullptr));
}

TEST_F(Scenes, FailingFactoryLeavesNoSceneBehind) {
  engine::ScopedLogCapture log;
  SceneManager::RegisterScene("Broken", [this](Scene&) {
    // The object exists before the factory fails, so the load has to remove it again, and without
    // running any of its hooks.
    GameObject::Create("half")->AddComponent<Recorder>("half", &events);
    throw std::runtime_error("missing asset");
  });
  auto op = SceneManager::LoadSceneAsync("Broken", LoadSceneMode::Additive);
  // The factory runs only when the load activates in the third step, so the failure shows up here
  // and not at the request. The operation still counts as done.
  player.RunFrames(3);
  EXPECT_TRUE(op->isDone());
  EXPECT_EQ(SceneManager::GetSceneByName("Broken"), nullptr);
  EXPECT_EQ(log.Count(engine::LogType::Error, "missing asset"), 1);
  EXPECT_TRUE(events.empty());  // the half-built object never woke
  EXPECT_EQ(engine::FindObjectsOfType<Recorder>(true).size(), 0u);
}

TEST_F(Scenes, SynchronousLoadFromAHookWaitsForTheEndOfTheFrame) {
  auto* host = GameObject::Create("host");
  auto* rec = host->AddComponent<Recorder>("host", &events);
  rec->onUpdate = [](Recorder& self) {
    // Replacing the scene right here would destroy the object whose hook is running. The host
    // therefore still gets its LateUpdate, and only then do its OnDisable and OnDestroy come,
    // followed by Menu waking.
    SceneManager::LoadScene("Menu");
    self.Add("after LoadScene");  // still alive: the old scene goes at the end of the frame
    self.onUpdate = nullptr;
  };
  player.Step();
  EXPECT_EQ(enginetest::Without(events, {"FixedUpdate"}),
            (Events{"host:Awake", "host:OnEnable", "host:Start", "host:Update", "host:after LoadScene",
                    "host:LateUpdate", "host:OnDisable", "host:OnDestroy", "menu:Awake", "menu:OnEnable"}));
}

TEST_F(Scenes, ActiveSceneDecidesWhereNewObjectsGo) {
  SceneManager::LoadScene("Menu", LoadSceneMode::Additive);
  Scene* menu = SceneManager::GetSceneByName("Menu");
  // An additive load leaves the active scene alone, so this is still the scene from before Menu.
  Scene* first = SceneManager::GetActiveScene();
  EXPECT_NE(first, menu);
  EXPECT_EQ(GameObject::Create("a")->scene(), first);
  EXPECT_TRUE(SceneManager::SetActiveScene(menu));
  auto* b = GameObject::Create("b");
  EXPECT_EQ(b->scene(), menu);
  // Moving takes an object by its root. The child made below follows its parent's scene and cannot
  // be moved by itself.
  SceneManager::MoveGameObjectToScene(b, first);
  EXPECT_EQ(b->scene(), first);
  auto* child = GameObject::Create("child", b->GetTransform());
  EXPECT_THROW(SceneManager::MoveGameObjectToScene(child, menu), std::invalid_argument);

  // Unloading the active scene hands the role to another loaded one.
  SceneManager::UnloadSceneAsync(menu);
  player.Step();
  EXPECT_EQ(SceneManager::GetActiveScene(), first);
}

TEST_F(Scenes, ObjectMovedIntoASceneBeingUnloadedGoesWithIt) {
  SceneManager::LoadScene("Menu", LoadSceneMode::Additive);
  Scene* menu = SceneManager::GetSceneByName("Menu");
  auto* extra = GameObject::Create("extra");
  extra->AddComponent<Recorder>("extra", &events);
  // The object was created in the active scene, so only this move ties its life to Menu.
  SceneManager::MoveGameObjectToScene(extra, menu);
  Ref<GameObject> r(extra);
  SceneManager::UnloadSceneAsync(menu);
  // The unload takes in whatever the scene holds by then, not just what its factory built.
  player.Step();
  EXPECT_FALSE(r);
}

}  // namespace
