/*
 * Checks what happens to a scene that is reloaded under its own name, to one whose factory throws,
 * and to requests to unload unused assets. Loads and unloads are operations that progress only
 * while the player is stepped. A Ref turns false once its scene is gone, so the tests ask the Ref
 * where a raw pointer would dangle.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "platform/engine/engine.h"

namespace {

using engine::GameObject;
using engine::LoadSceneMode;
using engine::Player;
using engine::Ref;
using engine::Scene;
using engine::SceneManager;

class SceneReload : public testing::Test {
 protected:
  void SetUp() override {
    SceneManager::RegisterScene("Screen", [](Scene&) { GameObject::Create("content"); });
    SceneManager::RegisterScene("Broken", [](Scene&) { throw std::runtime_error("no content"); });
  }

  // Looks the scene up by name, which is clear only while a single scene of that name is loaded.
  Scene* LoadNow(const std::string& name) {
    auto op = SceneManager::LoadSceneAsync(name, LoadSceneMode::Additive);
    player.RunUntil([&] { return op->isDone(); }, 10);
    return SceneManager::GetSceneByName(name);
  }

  Player player;
};

TEST_F(SceneReload, AReloadedSceneIsToldApartByItsHashCode) {
  Scene* first = LoadNow("Screen");
  ASSERT_NE(first, nullptr);
  // Copied out now, because the first scene can no longer be asked once it is unloaded.
  const int oldHash = first->GetHashCode();
  const Ref<Scene> old(first);

  auto unload = SceneManager::UnloadSceneAsync(first);
  auto load = SceneManager::LoadSceneAsync("Screen", LoadSceneMode::Additive);
  ASSERT_TRUE(unload && load);
  // Asked to go, the old scene still counts until its unload is done; the new one is loading.
  EXPECT_TRUE(old->IsValid());
  // Both scenes are called "Screen" at this point, so the new one is taken by position: the latest
  // request comes last.
  Scene* loading = SceneManager::GetSceneAt(SceneManager::sceneCount() - 1);
  EXPECT_TRUE(loading->IsValid());
  EXPECT_FALSE(loading->isLoaded());
  EXPECT_NE(loading->GetHashCode(), oldHash);

  player.RunUntil([&] { return unload->isDone() && load->isDone(); }, 10);
  EXPECT_FALSE(old);
  Scene* found = nullptr;
  for (int i = 0; i < SceneManager::sceneCount(); ++i) {
    Scene* s = SceneManager::GetSceneAt(i);
    if (s->name() == "Screen" && s->GetHashCode() != oldHash) found = s;
  }
  ASSERT_NE(found, nullptr);
  EXPECT_TRUE(found->IsValid());
  EXPECT_TRUE(found->isLoaded());
  ASSERT_EQ(found->GetRootGameObjects().size(), 1u);
  EXPECT_EQ(found->GetRootGameObjects()[0]->Name(), "content");
}

TEST_F(SceneReload, ASceneWhoseBuildFailsIsGoneWhenItsLoadIsDone) {
  auto op = SceneManager::LoadSceneAsync("Broken", LoadSceneMode::Additive);
  // The scene exists from the moment of the request. The Ref is taken before the factory runs, to
  // watch the scene disappear.
  const Ref<Scene> broken(SceneManager::GetSceneByName("Broken"));
  ASSERT_TRUE(broken);
  EXPECT_TRUE(broken->IsValid());
  {
    engine::ScopedLogCapture log;
    player.RunUntil([&] { return op->isDone(); }, 10);
    EXPECT_EQ(log.Count(engine::LogType::Error, "Broken"), 1);
  }
  EXPECT_FALSE(broken);
  EXPECT_EQ(SceneManager::GetSceneByName("Broken"), nullptr);
  // An unregistered name gives no operation at all.
  engine::ScopedLogCapture log;
  EXPECT_EQ(SceneManager::LoadSceneAsync("Missing", LoadSceneMode::Additive), nullptr);
}

TEST(UnloadUnusedAssets, EachRequestIsRecordedAndDoneInTheNextFrame) {
  engine::Resources::ResetUnloadUnusedAssetsCount();
  // Without a player there is no operation to return, but the request is counted all the same.
  EXPECT_EQ(engine::Resources::UnloadUnusedAssets(), nullptr);
  EXPECT_EQ(engine::Resources::UnloadUnusedAssetsCount(), 1);
  {
    Player player;
    auto op = engine::Resources::UnloadUnusedAssets();
    ASSERT_TRUE(op);
    EXPECT_FALSE(op->isDone());
    player.Step();
    EXPECT_TRUE(op->isDone());
    // The count carries over from before this player existed, so it is 2. Being shared by the
    // whole process it is reset at both ends of the test.
    EXPECT_EQ(engine::Resources::UnloadUnusedAssetsCount(), 2);
  }
  engine::Resources::ResetUnloadUnusedAssetsCount();
  EXPECT_EQ(engine::Resources::UnloadUnusedAssetsCount(), 0);
}

}  // namespace
