/*
 * Exercises building objects from registered templates and registering, finding and loading assets
 * by path, on a live Player and, at the end, without one. A template factory adds components and
 * children to a root and then wires them. The components write their hooks into a shared event
 * list, which shows when they wake relative to the factory. Assets log their hooks the same way,
 * so the lists also give the order of waking and teardown. A list has to outlive its player,
 * because hooks still write into it while the player is torn down.
 */
#include <gtest/gtest.h>

#include <cmath>

#include <memory>
#include <stdexcept>
#include <string>

#include "platform/engine/engine.h"
#include "tests/platform/engine/engine_test_support.h"

namespace {

using engine::GameObject;
using engine::Player;
using engine::Resources;
using enginetest::Events;
using enginetest::Recorder;

// Awake notes whether both fields were already set. The factory sets them after AddComponent
// returns, so if Awake ran inside AddComponent it would find an empty tip and a power of 0 and
// leave the flag false.
struct Muzzle : engine::Behaviour {
  engine::Ref<engine::Transform> tip;
  float power = 0.0f;
  bool wiredInAwake = false;
  void Awake() override { wiredInAwake = tip && power == 7.0f; }
};

class Templates : public testing::Test {
 protected:
  // Registration needs a live player. The fixture's member is already constructed when SetUp runs.
  void SetUp() override {
    Resources::RegisterTemplate("Weapons/Cannon", [this](GameObject& root) {
      auto* muzzle = root.AddComponent<Muzzle>();
      root.AddComponent<Recorder>("cannon", &events);
      auto* tip = GameObject::Create("tip", root.GetTransform());
      tip->GetTransform()->SetLocalPosition({0, 0, 2});
      // Wired last, once the tip exists. The Muzzle and the Recorder have been on the root for
      // several lines by now and must not have woken yet.
      muzzle->tip = tip->GetTransform();
      muzzle->power = 7.0f;
      root.GetTransform()->SetLocalPosition({1, 0, 0});
    });
  }

  Events events;
  Player player;
};

TEST_F(Templates, InstanceWakesOnlyAfterTheFactoryWiredIt) {
  GameObject* cannon = engine::Instantiate("Weapons/Cannon");
  ASSERT_NE(cannon, nullptr);
  // The name is the last part of the path plus "(Clone)": "Weapons/Cannon" gives "Cannon(Clone)".
  EXPECT_EQ(cannon->Name(), "Cannon(Clone)");
  auto* muzzle = cannon->GetComponent<Muzzle>();
  ASSERT_NE(muzzle, nullptr);
  EXPECT_TRUE(muzzle->wiredInAwake);
  EXPECT_TRUE(cannon->activeSelf());
  EXPECT_TRUE(cannon->activeInHierarchy());
  // No frame has run, so the hooks stop at OnEnable.
  EXPECT_EQ(events, (Events{"cannon:Awake", "cannon:OnEnable"}));
  // World position is the root's (1,0,0) plus the tip's local (0,0,2).
  EXPECT_EQ(cannon->GetTransform()->Find("tip")->position(), glm::vec3(1, 0, 2));
  // Each instance is its own.
  GameObject* second = engine::Instantiate(Resources::GetTemplate("Weapons/Cannon"));
  EXPECT_NE(second, cannon);
  EXPECT_EQ(engine::FindObjectsOfType<Muzzle>().size(), 2u);
}

TEST_F(Templates, UnderAParentOrAtAPlace) {
  auto* holder = GameObject::Create("holder");
  holder->GetTransform()->SetLocalPosition({0, 10, 0});
  GameObject* local = engine::Instantiate("Weapons/Cannon", holder->GetTransform());
  EXPECT_EQ(local->GetTransform()->parent(), holder->GetTransform());
  // The factory's pose is kept as local to the parent.
  EXPECT_EQ(local->GetTransform()->position(), glm::vec3(1, 10, 0));

  // A pose passed in is in world space, unlike the factory's. With the holder at y = 10 the local
  // y has to become -5; taken as local, 5 would end up at 15.
  GameObject* placed = engine::Instantiate("Weapons/Cannon", glm::vec3(5, 5, 5), engine::Euler(0, 90, 0),
                                           holder->GetTransform());
  const glm::vec3 p = placed->GetTransform()->position();
  EXPECT_NEAR(p.x, 5.0f, 1e-5f);
  EXPECT_NEAR(p.y, 5.0f, 1e-5f);
  EXPECT_NEAR(p.z, 5.0f, 1e-5f);
  // A quaternion and its negative are the same rotation, so the dot product may be 1 or -1 and
  // only its size is compared.
  EXPECT_NEAR(std::abs(glm::dot(placed->GetTransform()->rotation(), engine::Euler(0, 90, 0))), 1.0f, 1e-5f);
}

TEST_F(Templates, UnderAnInactiveParentItWaitsForTheParent) {
  auto* holder = GameObject::Create("holder");
  holder->SetActive(false);
  GameObject* cannon = engine::Instantiate("Weapons/Cannon", holder->GetTransform());
  // The instance itself is active and only its parent holds it back, so neither Awake nor OnEnable
  // may run until the holder is activated.
  EXPECT_TRUE(cannon->activeSelf());
  EXPECT_TRUE(events.empty());
  holder->SetActive(true);
  EXPECT_EQ(events, (Events{"cannon:Awake", "cannon:OnEnable"}));
}

TEST_F(Templates, FactoryThatDeactivatesItsRootIsRespected) {
  Resources::RegisterTemplate("Hidden", [this](GameObject& root) {
    root.AddComponent<Recorder>("hidden", &events);
    // Instantiate must not switch the root back on after the factory returns, or the recorder
    // would wake.
    root.SetActive(false);
  });
  GameObject* hidden = engine::Instantiate("Hidden");
  EXPECT_FALSE(hidden->activeSelf());
  EXPECT_TRUE(events.empty());
}

TEST_F(Templates, FailingFactoryLeavesNothingAndReachesTheCaller) {
  Resources::RegisterTemplate("Broken", [this](GameObject& root) {
    root.AddComponent<Recorder>("broken", &events);
    GameObject::Create("part", root.GetTransform());
    throw std::runtime_error("no mesh");
  });
  // The count covers the root as well as its child "part", so both have to be gone after the
  // throw.
  const int before = player.ObjectCount();
  EXPECT_THROW(engine::Instantiate("Broken"), std::runtime_error);
  EXPECT_EQ(player.ObjectCount(), before);
  EXPECT_TRUE(events.empty());
}

TEST_F(Templates, UnknownOrDuplicateTemplatesAreErrors) {
  EXPECT_THROW(engine::Instantiate("Weapons/Nothing"), std::invalid_argument);
  // The cast picks the overload that takes a template pointer. A null one is what GetTemplate
  // gives for an unknown path, so passing that result straight on ends in this exception.
  EXPECT_THROW(engine::Instantiate(static_cast<const engine::Template*>(nullptr)), std::invalid_argument);
  EXPECT_THROW(Resources::RegisterTemplate("Weapons/Cannon", [](GameObject&) {}), std::invalid_argument);
  EXPECT_THROW(Resources::RegisterTemplate("Empty", nullptr), std::invalid_argument);
  EXPECT_EQ(Resources::GetTemplate("Weapons/Nothing"), nullptr);
}

// Each entry starts with Name(), so an entry such as "Coins:Awake" also proves that the name was
// set before Awake ran.
struct Currency : engine::ScriptableObject {
  explicit Currency(Events* e) : events(e) {}
  void Awake() override { events->push_back(Name() + ":Awake"); }
  void OnEnable() override { events->push_back(Name() + ":OnEnable"); }
  void OnDisable() override { events->push_back(Name() + ":OnDisable"); }
  void OnDestroy() override { events->push_back(Name() + ":OnDestroy"); }
  Events* events;
};
// A second asset class with no hooks, so registering it adds nothing to the event list.
struct Skin : engine::ScriptableObject {};

TEST(Assets, RegisteredAssetsLoadAndAreFoundByTypeAndName) {
  // Declared outside the block so that the hooks run by the player's destruction can still be read
  // after it.
  Events events;
  {
    Player player;
    auto* coins = Resources::RegisterAsset("Currencies/Coins", std::make_unique<Currency>(&events));
    auto* gems = Resources::RegisterAsset("Currencies/Gems", std::make_unique<Currency>(&events));
    Resources::RegisterAsset("Currencies/Coins", std::make_unique<Skin>());  // another class, same name
    EXPECT_EQ(coins->Name(), "Coins");
    // Registration wakes and enables an asset at once, with no frame needed.
    EXPECT_EQ(events, (Events{"Coins:Awake", "Coins:OnEnable", "Gems:Awake", "Gems:OnEnable"}));

    EXPECT_EQ(Resources::Load<Currency>("Currencies/Coins"), coins);
    EXPECT_NE(Resources::Load<Skin>("Currencies/Coins"), nullptr);
    // Load wants the full path. "Coins" is what Name() returns, but it is not a key.
    EXPECT_EQ(Resources::Load<Currency>("Coins"), nullptr);
    // A base class finds assets of derived classes too, which is why the next count is 3: two
    // currencies and one skin.
    EXPECT_EQ(Resources::Load<engine::ScriptableObject>("Currencies/Gems"), gems);
    EXPECT_EQ(Resources::FindAssets<Currency>(), (std::vector<Currency*>{coins, gems}));
    EXPECT_EQ(Resources::FindAssets<engine::ScriptableObject>().size(), 3u);

    // Path and class together must be unique. The Skin could share this path, a second Currency
    // cannot.
    EXPECT_THROW(Resources::RegisterAsset("Currencies/Coins", std::make_unique<Currency>(&events)),
                 std::invalid_argument);
    EXPECT_THROW(Resources::RegisterAsset<Skin>("Nothing", nullptr), std::invalid_argument);
    events.clear();
  }
  // Torn down with the player, in registration order.
  EXPECT_EQ(events, (Events{"Coins:OnDisable", "Coins:OnDestroy", "Gems:OnDisable", "Gems:OnDestroy"}));
}

TEST(Assets, AsyncRequestCompletesInTheNextFrame) {
  Events events;
  Player player;
  auto* coins = Resources::RegisterAsset("Coins", std::make_unique<Currency>(&events));
  auto request = Resources::LoadAsync<Currency>("Coins");
  auto wrongType = Resources::LoadAsync<Skin>("Coins");
  bool called = false;
  request->OnCompleted([&called](engine::AsyncOperation&) { called = true; });
  // The asset is already registered, yet the request stays open until a frame has run.
  EXPECT_FALSE(request->isDone());
  EXPECT_EQ(request->asset(), nullptr);
  player.Step();
  EXPECT_TRUE(request->isDone());
  EXPECT_TRUE(called);
  EXPECT_EQ(request->GetAsset<Currency>(), coins);
  EXPECT_TRUE(wrongType->isDone());
  // A request for the wrong class still completes, with a null asset, so isDone alone does not
  // mean that something was found.
  EXPECT_EQ(wrongType->asset(), nullptr);
}

TEST(Assets, NothingIsRegisteredWithoutAPlayer) {
  EXPECT_THROW(Resources::RegisterTemplate("x", [](GameObject&) {}), std::logic_error);
  EXPECT_THROW(Resources::RegisterAsset("x", std::make_unique<Skin>()), std::logic_error);
  // Lookup without a player gives null, whereas registering and creating throw.
  EXPECT_EQ(Resources::Load<Skin>("x"), nullptr);
  EXPECT_THROW(GameObject::Create("x"), std::logic_error);
}

}  // namespace
