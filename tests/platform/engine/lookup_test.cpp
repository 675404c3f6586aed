#include <gtest/gtest.h>

#include "platform/engine/engine.h"

namespace {

using engine::GameObject;
using engine::Player;

struct IDamageable {
  virtual ~IDamageable() = default;
  virtual int Health() const = 0;
};

struct Crate : engine::Behaviour, IDamageable {
  int Health() const override { return 5; }
};
struct Barrel : engine::Behaviour, IDamageable {
  int Health() const override { return 9; }
};
struct Marker : engine::Behaviour {};

class Lookups : public testing::Test {
 protected:
  // root (Crate, Marker)
  //   a (Barrel)
  //     a1 (Crate)
  //   hidden, inactive (Barrel)
  //     h1 (Crate)
  void SetUp() override {
    root = GameObject::Create("root");
    rootCrate = root->AddComponent<Crate>();
    root->AddComponent<Marker>();
    a = GameObject::Create("a", root->GetTransform());
    aBarrel = a->AddComponent<Barrel>();
    a1 = GameObject::Create("a1", a->GetTransform());
    a1Crate = a1->AddComponent<Crate>();
    hidden = GameObject::Create("hidden", root->GetTransform());
    hiddenBarrel = hidden->AddComponent<Barrel>();
    h1 = GameObject::Create("h1", hidden->GetTransform());
    h1Crate = h1->AddComponent<Crate>();
    hidden->SetActive(false);
  }

  Player player;
  GameObject *root, *a, *a1, *hidden, *h1;
  Crate *rootCrate, *a1Crate, *h1Crate;
  Barrel *aBarrel, *hiddenBarrel;
};

TEST_F(Lookups, OnOneObjectByClassOrInterface) {
  EXPECT_EQ(root->GetComponent<Crate>(), rootCrate);
  EXPECT_EQ(root->GetComponent<IDamageable>(), rootCrate);
  EXPECT_EQ(root->GetComponent<Barrel>(), nullptr);
  EXPECT_EQ(root->GetComponent<engine::Transform>(), root->GetTransform());
  EXPECT_EQ(root->GetComponents<engine::Behaviour>().size(), 2u);
  EXPECT_EQ(root->GetComponents<engine::Component>().front(), root->GetTransform());
  // From a component, the same lookups reach its object.
  EXPECT_EQ(rootCrate->GetComponent<Marker>(), root->GetComponent<Marker>());
}

TEST_F(Lookups, InChildrenSearchesItselfFirstThenDepthFirst) {
  EXPECT_EQ(root->GetComponentInChildren<IDamageable>(), rootCrate);
  EXPECT_EQ(root->GetComponentInChildren<Barrel>(), aBarrel);
  EXPECT_EQ(a->GetComponentInChildren<Crate>(), a1Crate);

  const auto active = root->GetComponentsInChildren<IDamageable>();
  EXPECT_EQ(active, (std::vector<IDamageable*>{rootCrate, aBarrel, a1Crate}));
  const auto all = root->GetComponentsInChildren<IDamageable>(true);
  EXPECT_EQ(all, (std::vector<IDamageable*>{rootCrate, aBarrel, a1Crate, hiddenBarrel, h1Crate}));

  // An inactive object finds nothing in itself unless asked to look at inactive ones.
  EXPECT_EQ(hidden->GetComponentInChildren<Crate>(), nullptr);
  EXPECT_EQ(hidden->GetComponentInChildren<Crate>(true), h1Crate);
}

TEST_F(Lookups, InParentSearchesItselfFirstThenAncestors) {
  EXPECT_EQ(a1->GetComponentInParent<Crate>(), a1Crate);
  EXPECT_EQ(a1->GetComponentInParent<Barrel>(), aBarrel);
  EXPECT_EQ(a1->GetComponentInParent<Marker>(), root->GetComponent<Marker>());
  EXPECT_EQ(a1->GetComponentsInParent<IDamageable>(), (std::vector<IDamageable*>{a1Crate, aBarrel, rootCrate}));
  // Inactive objects are passed over.
  EXPECT_EQ(h1->GetComponentInParent<Barrel>(), nullptr);
  EXPECT_EQ(h1->GetComponentInParent<Barrel>(true), hiddenBarrel);
  EXPECT_EQ(h1->GetComponentsInParent<IDamageable>(true).size(), 3u);
}

TEST_F(Lookups, FindObjectsOverLoadedScenes) {
  EXPECT_EQ(engine::FindObjectOfType<Barrel>(), aBarrel);
  EXPECT_EQ(engine::FindObjectsOfType<Crate>(), (std::vector<Crate*>{rootCrate, a1Crate}));
  EXPECT_EQ(engine::FindObjectsOfType<Crate>(true), (std::vector<Crate*>{rootCrate, a1Crate, h1Crate}));
  EXPECT_EQ(engine::FindObjectsOfType<IDamageable>().size(), 3u);

  // A persistent object is found; one of a scene still being built is not.
  auto* keeper = GameObject::Create("keeper");
  auto* keeperMarker = keeper->AddComponent<Marker>();
  engine::DontDestroyOnLoad(keeper);
  int seenWhileBuilding = -1;
  engine::SceneManager::RegisterScene("Next", [&seenWhileBuilding](engine::Scene&) {
    GameObject::Create("inside")->AddComponent<Marker>();
    seenWhileBuilding = static_cast<int>(engine::FindObjectsOfType<Marker>(true).size());
  });
  engine::SceneManager::LoadScene("Next", engine::LoadSceneMode::Additive);
  EXPECT_EQ(seenWhileBuilding, 2);  // root's and keeper's, not the one being built
  EXPECT_EQ(engine::FindObjectsOfType<Marker>().size(), 3u);
  EXPECT_NE(engine::FindObjectOfType<Marker>(), nullptr);
  (void)keeperMarker;
}

// Interfaces reached through virtual and multiple bases sit at different distances in each class:
// a lookup answers what dynamic_cast answers, on the first call and on every later one.
struct IShared {
  virtual ~IShared() = default;
  virtual int Id() const = 0;
};
struct SharedLeft : virtual IShared {
  int left = 1;
};
struct SharedRight : virtual IShared {
  double right = 2.0;
};
struct Diamond : engine::Behaviour, SharedLeft, SharedRight {
  int Id() const override { return 3; }
};
struct LeftOnly : engine::Behaviour, SharedLeft {
  char padding[40] = {};
  int Id() const override { return 4; }
};
struct RightFirst : SharedRight, engine::Behaviour {
  int Id() const override { return 5; }
};

// Each lookup, on every component of every object, against dynamic_cast over the same list.
template <class T>
void ExpectLookupsLikeDynamicCast(const GameObject* go) {
  std::vector<T*> expected;
  for (engine::Component* c : go->GetComponents<engine::Component>()) {
    if (T* t = dynamic_cast<T*>(c)) expected.push_back(t);
  }
  EXPECT_EQ(go->GetComponents<T>(), expected);
  EXPECT_EQ(go->GetComponent<T>(), expected.empty() ? nullptr : expected.front());
}

TEST(LookupsThroughBases, AnswerWhatADynamicCastAnswersEveryTime) {
  Player player;
  std::vector<GameObject*> objects;
  for (int i = 0; i < 3; ++i) {
    GameObject* go = GameObject::Create("shared " + std::to_string(i));
    // Different orders, so each interface sits at a different place in each object's list.
    if (i == 1) go->AddComponent<RightFirst>();
    go->AddComponent<Diamond>();
    go->AddComponent<LeftOnly>();
    if (i != 1) go->AddComponent<RightFirst>();
    if (i == 2) go->AddComponent<Marker>();
    objects.push_back(go);
  }
  for (int pass = 0; pass < 2; ++pass) {
    for (const GameObject* go : objects) {
      SCOPED_TRACE(go->Name() + ", pass " + std::to_string(pass));
      ExpectLookupsLikeDynamicCast<IShared>(go);
      ExpectLookupsLikeDynamicCast<SharedLeft>(go);
      ExpectLookupsLikeDynamicCast<SharedRight>(go);
      ExpectLookupsLikeDynamicCast<RightFirst>(go);
      ExpectLookupsLikeDynamicCast<engine::Behaviour>(go);
      ExpectLookupsLikeDynamicCast<Marker>(go);
      ExpectLookupsLikeDynamicCast<Barrel>(go);
    }
  }
  // And the interface reaches the right object's member.
  const std::vector<IShared*> shared = objects[0]->GetComponents<IShared>();
  ASSERT_EQ(shared.size(), 3u);
  EXPECT_EQ(shared[0]->Id(), 3);
  EXPECT_EQ(shared[1]->Id(), 4);
  EXPECT_EQ(shared[2]->Id(), 5);
}

}  // namespace
