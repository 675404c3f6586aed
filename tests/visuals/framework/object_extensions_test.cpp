/*
 * Checks the component searches across an object tree and the helpers that cope with null or
 * destroyed objects. The searches run on a small tree with one inactive branch, and the destroy
 * helper needs a frame to take effect.
 */
#include "visuals/framework/object_extensions.h"

#include <gtest/gtest.h>

#include "platform/engine/engine.h"

namespace {

using zindle::visuals::ObjectExtensions;

class Tag : public engine::Behaviour {};

TEST(ObjectExtensionsTest, HierarchyWalksFromTheTopmostAncestor) {
  engine::Player player;
  engine::GameObject* root = engine::GameObject::Create("root");
  engine::GameObject* mid = engine::GameObject::Create("mid", root->GetTransform());
  engine::GameObject* leaf = engine::GameObject::Create("leaf", mid->GetTransform());
  engine::GameObject* off = engine::GameObject::Create("off", root->GetTransform());
  Tag* r = root->AddComponent<Tag>();
  leaf->AddComponent<Tag>();
  off->AddComponent<Tag>();
  off->SetActive(false);
  // The search climbs from leaf to root and then collects downwards. It finds the tags of root and
  // leaf, and the one on the inactive object only when asked to include it.
  EXPECT_EQ(ObjectExtensions::GetComponentsInHierarchy<Tag>(leaf, false).size(), 2u);
  EXPECT_EQ(ObjectExtensions::GetComponentsInHierarchy<Tag>(leaf, true).size(), 3u);
  // The object's own first component comes once more at the end.
  const auto with = ObjectExtensions::GetComponentsWithChildren<Tag>(root, false);
  ASSERT_EQ(with.size(), 3u);
  EXPECT_EQ(with.front(), r);
  EXPECT_EQ(with.back(), r);
  // The middle object has no tag of its own, so nothing is repeated and the leaf's tag is the
  // single result.
  EXPECT_EQ(ObjectExtensions::GetComponentsWithChildren<Tag>(mid, false).size(), 1u);
}

TEST(ObjectExtensionsTest, DestroySaveIgnoresWhatIsGone) {
  engine::Player player;
  engine::GameObject* go = engine::GameObject::Create("go");
  const engine::Ref<engine::GameObject> ref(go);
  EXPECT_FALSE(ObjectExtensions::IsNullOrDestroyed(go));
  ObjectExtensions::DestroySave(go);
  // The object goes away during the step, and the reference then reads as destroyed.
  player.Step();
  EXPECT_TRUE(ObjectExtensions::IsNullOrDestroyed(ref));
  ObjectExtensions::DestroySave(nullptr);
  EXPECT_TRUE(ObjectExtensions::IsNullOrDestroyed(static_cast<engine::GameObject*>(nullptr)));
}

}  // namespace
