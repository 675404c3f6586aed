// The ball's blob shadow: on the ground plane under its parent, turned with its yaw, fading and
// shrinking as the parent rises.

#include "gameplay/effects/flat_shadow.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/engine/game_object.h"
#include "platform/engine/player.h"
#include "platform/engine/resources.h"

namespace {

using zindle::FlatShadow;

class FlatShadowTest : public testing::Test {
 protected:
  void SetUp() override {
    parent_ = engine::GameObject::Create("Ball");
    engine::GameObject* quad = engine::GameObject::Create("Shadow", parent_->GetTransform());
    auto* renderer = quad->AddComponent<engine::MeshRenderer>();
    shader_ = engine::Resources::RegisterAsset("S", std::make_unique<engine::Shader>("S"));
    shared_ = engine::Resources::RegisterAsset("ShadowMaterial", std::make_unique<engine::Material>(shader_));
    renderer->SetSharedMaterial(shared_);
    // Added after the renderer, because the fixture does not set Renderer itself. The first test
    // checks that the shadow took the one on its own object.
    shadow_ = quad->AddComponent<FlatShadow>();
    shadow_->UpdateColor = true;
    shadow_->ScaleTransform = quad->GetTransform();
    shadow_->AdditionalOffset = 1.0f;
  }

  // The parent this high above the shadow plane, after a frame.
  void At(float height) {
    // The shadow plane lies at y = 1.01, so a height of 0.5 puts the parent at 1.51. The step is
    // needed for the shadow to follow.
    parent_->GetTransform()->SetPosition(glm::vec3(2.0f, 1.01f + height, -3.0f));
    player_.Step();
  }
  // Reads the renderer's own material, the one that is tinted, and not the shared asset.
  float Alpha() const { return shadow_->Renderer->material()->GetColor(FlatShadow::ColorParam).a; }
  // Reads x alone and takes it for the whole scale.
  float Scale() const { return shadow_->GetTransform()->localScale().x; }

  // A plain member, so the player exists before SetUp creates the first object. The pointers below
  // own nothing.
  engine::Player player_;
  engine::GameObject* parent_ = nullptr;
  engine::Shader* shader_ = nullptr;
  engine::Material* shared_ = nullptr;
  FlatShadow* shadow_ = nullptr;
};

TEST_F(FlatShadowTest, ItLiesOnThePlaneUnderItsParentTurnedWithItsYaw) {
  EXPECT_EQ(shadow_->Renderer.Get(), shadow_->GetGameObject()->GetComponent<engine::MeshRenderer>());
  // Pitch and roll are given as well, to show that of the three angles the yaw of 45 reaches the
  // shadow.
  parent_->GetTransform()->SetEulerAngles(glm::vec3(30.0f, 45.0f, 10.0f));
  At(2.0f);
  const glm::vec3 p = shadow_->GetTransform()->position();
  EXPECT_NEAR(p.x, 2.0f, 1e-5f);
  EXPECT_NEAR(p.y, 1.01f, 1e-5f);
  EXPECT_NEAR(p.z, -3.0f, 1e-5f);
  const glm::vec3 e = shadow_->GetTransform()->eulerAngles();
  // The quad is pitched by 90 to lie flat, whatever the parent's own pitch of 30. At that pitch
  // yaw and roll turn about the same axis, so the yaw check relies on the engine reporting the
  // turn as y.
  EXPECT_NEAR(e.x, 90.0f, 1e-3f);
  EXPECT_NEAR(e.y, 45.0f, 1e-3f);
  // Its own material instance is tinted, the shared one left alone.
  EXPECT_NE(shadow_->Renderer->material(), shared_);
  EXPECT_FALSE(shared_->HasColor("_TintColor"));
}

TEST_F(FlatShadowTest, HalfAUnitUpItIsHalfSizeAndHalfFaded) {
  At(0.5f);
  EXPECT_NEAR(Scale(), 0.5f, 1e-4f);
  EXPECT_NEAR(Alpha(), shadow_->Color.a * 0.5f, 1e-4f);
  // Back on the plane both values return in full, so they come from the present height and do not
  // build up from frame to frame.
  At(0.0f);
  EXPECT_NEAR(Scale(), 1.0f, 1e-4f);
  EXPECT_NEAR(Alpha(), shadow_->Color.a, 1e-4f);
}

TEST_F(FlatShadowTest, TheScaleFollowsTheHeightAboveAndBelowThePlane) {
  struct Case {
    float height;
    float scale;
  };
  // Above the plane the shadow is full at 0.4 and gone at 0.6. Below it the change comes later and
  // more slowly: full at -0.8, half at -1.0, gone at -1.2. The two sides need their own cases
  // because they are not mirror images.
  for (const Case& c : {Case{0.4f, 1.0f}, Case{0.6f, 0.0f}, Case{-0.8f, 1.0f}, Case{-1.0f, 0.5f}, Case{-1.2f, 0.0f}}) {
    At(c.height);
    EXPECT_NEAR(Scale(), c.scale, 1e-4f) << c.height;
  }
}

TEST_F(FlatShadowTest, WithoutAFadeDistanceTheColourKeepsItsAlphaAtAnyHeight) {
  // A fade distance of zero turns the fade off, so heights well past either end of the scale range
  // still give the colour's own alpha of 0.8.
  shadow_->FadeOutDistance = 0.0f;
  shadow_->Color = glm::vec4(0.2f, 0.4f, 0.6f, 0.8f);
  for (float h : {0.0f, 3.0f, -7.0f}) {
    At(h);
    EXPECT_FLOAT_EQ(Alpha(), 0.8f) << h;
  }
  EXPECT_NEAR(shadow_->Renderer->material()->GetColor(FlatShadow::ColorParam).b, 0.6f, 1e-6f);
}

}  // namespace
