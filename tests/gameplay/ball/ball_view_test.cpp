// The ball's look: the skin's mesh, materials and shadow tint, the fire-trail look over it, the
// rest rotation, and the active ball skin reaching the view.

#include "gameplay/ball/ball_view.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "gameplay/skins/player_skin_view.h"
#include "gameplay/skins/skin_variables.h"
#include "platform/engine/game_object.h"
#include "platform/engine/player.h"
#include "platform/engine/resources.h"

namespace {

using zindle::BallSkinDefinition;
using zindle::BallView;

// Checks what the ball shows by reading the mesh filter, renderer and shadow after skins and the
// fire look are applied in different orders. The view keeps the applied skin separately from what
// is on display, so the fire look can cover the skin's materials and tint and later give them
// back. SetUp places the view on a child of the ball, as rotation concerns the mesh alone, while
// the component that follows the active skin sits on the parent. Skins and materials are built by
// the helpers and handed to Resources; the tests keep plain pointers to them.
class BallViewTest : public testing::Test {
 protected:
  void SetUp() override {
    shader_ = engine::Resources::RegisterAsset("S", std::make_unique<engine::Shader>("S"));
    engine::GameObject* ball = engine::GameObject::Create("Ball");
    engine::GameObject* mesh = engine::GameObject::Create("Mesh", ball->GetTransform());
    view_ = mesh->AddComponent<BallView>();
    view_->MeshFilter = mesh->AddComponent<engine::MeshFilter>();
    view_->MeshRenderer = mesh->AddComponent<engine::MeshRenderer>();
    view_->ColorBleed = engine::GameObject::Create("Shadow", ball->GetTransform())->AddComponent<zindle::FlatShadow>();
    fire_ = Material("Fire");
    // One material against the two each test skin has, so the displayed list differs in length as
    // well as content.
    view_->_fireTrailMaterial = {fire_};
    view_->_fireTrailBleedColor = glm::vec4(1.0f, 0.3f, 0.0f, 1.0f);
  }

  engine::Material* Material(const std::string& name) {
    return engine::Resources::RegisterAsset(name, std::make_unique<engine::Material>(shader_));
  }
  // Mesh and material names are derived from the skin's name, so give each skin in a test its own
  // name to keep its assets apart.
  BallSkinDefinition* Skin(const std::string& name, const glm::vec4& bleed, const glm::vec3& rest = glm::vec3(0.0f)) {
    auto skin = std::make_unique<BallSkinDefinition>();
    skin->Mesh = engine::Resources::RegisterAsset(name + "Mesh", std::make_unique<engine::Mesh>());
    skin->Materials = {Material(name + "Leather"), Material(name + "Stitches")};
    skin->BleedColor = bleed;
    skin->ThumbnailRotationOverride = rest;
    return engine::Resources::RegisterAsset(name, std::move(skin));
  }
  std::vector<engine::Material*> Shown() const { return view_->MeshRenderer->sharedMaterials(); }
  // Unwraps the skin's references into plain pointers, in order, so the list compares directly
  // with Shown().
  static std::vector<engine::Material*> MaterialsOf(const BallSkinDefinition* skin) {
    std::vector<engine::Material*> out;
    for (const auto& m : skin->Materials) out.push_back(m.Get());
    return out;
  }
  glm::vec4 Tint() const { return view_->ColorBleed->Color; }

  // Declared first, so the player is created before SetUp makes any object.
  engine::Player player_;
  engine::Shader* shader_ = nullptr;
  engine::Material* fire_ = nullptr;
  BallView* view_ = nullptr;
};

TEST_F(BallViewTest, ASkinBringsItsMeshMaterialsAndShadowTint) {
  BallSkinDefinition* skin = Skin("Neon", glm::vec4(0.0f, 1.0f, 0.0f, 0.5f));
  view_->ApplySkin(skin);
  EXPECT_EQ(view_->MeshFilter->sharedMesh(), skin->Mesh.Get());
  EXPECT_EQ(Shown(), MaterialsOf(skin));
  EXPECT_EQ(Tint(), skin->BleedColor);
  EXPECT_EQ(view_->AppliedSkinDefinition.Get(), skin);
}

TEST_F(BallViewTest, TheFireTrailLookStandsOverTheSkinUntilSwitchedOff) {
  const std::vector<engine::Material*> before = Shown();
  const glm::vec4 beforeTint = Tint();
  // Off before any skin: nothing changes.
  view_->SetFireTrailActive(false);
  EXPECT_EQ(Shown(), before);
  EXPECT_EQ(Tint(), beforeTint);

  BallSkinDefinition* skin = Skin("Neon", glm::vec4(0.0f, 0.0f, 1.0f, 1.0f));
  // The fire look goes on before any skin, so the skin arriving next has to be stored without
  // showing its materials.
  view_->SetFireTrailActive(true);
  view_->ApplySkin(skin);
  // The mesh changes even under the fire look; only materials and tint are held back.
  EXPECT_EQ(view_->MeshFilter->sharedMesh(), skin->Mesh.Get());
  EXPECT_EQ(Shown(), std::vector<engine::Material*>{fire_});
  EXPECT_EQ(Tint(), view_->_fireTrailBleedColor);
  view_->SetFireTrailActive(false);
  // The skin was never on display before this, so its materials must come from the stored
  // definition and not from a copy of the earlier look.
  EXPECT_EQ(Shown(), MaterialsOf(skin));
  EXPECT_EQ(Tint(), skin->BleedColor);
}

TEST_F(BallViewTest, ResetRotationTurnsTheMeshToTheSkinsRestRotation) {
  engine::Transform* mesh = view_->BallMeshTransform();
  ASSERT_NE(mesh, nullptr);
  // An arbitrary pose, different from the rest rotation on every axis, so that a reset cannot go
  // unnoticed.
  mesh->SetEulerAngles(glm::vec3(10.0f, 20.0f, 30.0f));
  view_->ResetRotation();  // no skin yet: left alone
  EXPECT_NEAR(mesh->eulerAngles().z, 30.0f, 1e-3f);
  view_->ApplySkin(Skin("Turned", glm::vec4(1.0f), glm::vec3(0.0f, 90.0f, 0.0f)));
  mesh->SetEulerAngles(glm::vec3(10.0f, 20.0f, 30.0f));
  view_->ResetRotation();
  const glm::vec3 e = mesh->eulerAngles();
  // The rest rotation replaces the pose and is not added to it: y goes from 20 to 90, not to 110,
  // and x from 10 to 0.
  EXPECT_NEAR(e.y, 90.0f, 1e-3f);
  EXPECT_NEAR(e.x, 0.0f, 1e-3f);
}

TEST_F(BallViewTest, TheActiveBallSkinReachesTheViewEachTimeItChanges) {
  auto* active = engine::Resources::RegisterAsset("Active", std::make_unique<zindle::SkinDefinitionVariable>());
  BallSkinDefinition* classic = Skin("Classic", glm::vec4(0.0f, 0.0f, 0.0f, 0.2f));
  BallSkinDefinition* gold = Skin("Gold", glm::vec4(1.0f, 0.8f, 0.1f, 0.3f));
  // The variable holds the base type, so the ball skin is passed as a SkinDefinition.
  active->SetValue(static_cast<zindle::SkinDefinition*>(classic));
  engine::GameObject* ball = view_->GetTransform()->parent()->GetGameObject();
  // The follower is wired while the ball is inactive, so activation is the first moment it can
  // read the active skin.
  ball->SetActive(false);
  auto* follower = ball->AddComponent<zindle::PlayerSkinView>();
  follower->SkinView = view_;
  follower->_activeSkin = active;
  ball->SetActive(true);
  // The value was set before the follower existed, so it must fetch the current skin on activation
  // and not just wait for a change.
  EXPECT_EQ(view_->AppliedSkinDefinition.Get(), classic);
  // This time nothing is reactivated: the change of the variable alone has to reach the view.
  active->SetValue(static_cast<zindle::SkinDefinition*>(gold));
  EXPECT_EQ(view_->AppliedSkinDefinition.Get(), gold);
  EXPECT_EQ(Shown(), MaterialsOf(gold));
  EXPECT_EQ(Tint(), gold->BleedColor);
}

}  // namespace
