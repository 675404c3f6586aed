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

}  // namespace
