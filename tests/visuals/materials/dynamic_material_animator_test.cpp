/*
 * Checks the animators that drive a material offset, an alpha or a colour from a time controller,
 * and the AlphaGroup that passes one alpha to its children. Objects are built inactive, given
 * their components and settings, then activated and run for a counted number of frames. A frame
 * lasts 0.125 s, so eight make one second, and the frame counts place each check in the wait, in
 * the loop or after its end.
 */
#include "visuals/materials/dynamic_material_animator.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "tests/support/visual_materials_fixture.h"
#include "visuals/materials/alpha_group.h"
#include "visuals/materials/color_basic_animator.h"

namespace {

using zindle::visuals::AlphaGroup;
using zindle::visuals::ColorBasicAnimator;
using zindle::visuals::DynamicMaterial;
using zindle::visuals::DynamicMaterialAnimator;
using zindle::visuals::TimeControler;

// Two-second linear loops with a one-second first wait and a single loop: waiting, running,
// completed.
void OneLoopAfterAWait(TimeControler& t) {
  t.EaseFunction = TimeControler::EaseFunctions::Linear;
  t.Duration = 2.0f;
  t.FirstDelay = 1.0f;
  t.Loops = 1;
}

class MaterialAnimatorTest : public visualstest::VisualMaterialsTest {
 protected:
  // Returns the object inactive, so a test can add and set up several components before any is
  // enabled. The test must activate it itself.
  engine::GameObject* MakeObject(const std::string& name) {
    image = MakeRenderer(name);
    image->GetGameObject()->SetActive(false);
    return image->GetGameObject();
  }
  engine::Image* image = nullptr;
};

TEST_F(MaterialAnimatorTest, AnAnimatedChannelMovesTheOffsetNeverTheField) {
  engine::GameObject* go = MakeObject("pulse");
  auto* dm = go->AddComponent<DynamicMaterial>();
  dm->Saturation = 0.1f;
  auto* anim = go->AddComponent<DynamicMaterialAnimator>();
  anim->Transition_ = DynamicMaterialAnimator::Transition::Saturation;
  OneLoopAfterAWait(anim->GlobalTimeSettings);
  go->SetActive(true);
  Frames(8 + 8);  // the wait and half the loop
  EXPECT_FLOAT_EQ(dm->Saturation, 0.1f);
  EXPECT_GT(dm->offsetSaturation(), 0.3f);
  EXPECT_LT(dm->offsetSaturation(), 0.5f);
  // The shader receives the sum of field and offset, so the animation can be taken away again
  // without having to remember the user's value.
  EXPECT_FLOAT_EQ(dm->GetShaderCore()->saturation(), 0.1f + dm->offsetSaturation());
  // The wait and the loop end after 3 s, or 24 frames; this brings the total to 36.
  Frames(20);  // completed: the effect is switched off
  EXPECT_FLOAT_EQ(dm->offsetSaturation(), 0.0f);
  EXPECT_FLOAT_EQ(dm->GetShaderCore()->saturation(), 0.1f);
  EXPECT_FLOAT_EQ(dm->Saturation, 0.1f);
}

TEST_F(MaterialAnimatorTest, SwitchingOffClearsOnlyTheAnimatorsOwnChannel) {
  engine::GameObject* go = MakeObject("two");
  auto* dm = go->AddComponent<DynamicMaterial>();
  auto* hue = go->AddComponent<DynamicMaterialAnimator>();
  hue->Transition_ = DynamicMaterialAnimator::Transition::Hue;
  hue->GlobalTimeSettings.EaseFunction = TimeControler::EaseFunctions::Linear;
  // This animator stays in its wait and comes after the hue animator. If it cleared every offset
  // instead of its own, the hue would be back at 0 by the end of the frame.
  auto* waiting = go->AddComponent<DynamicMaterialAnimator>();
  waiting->Transition_ = DynamicMaterialAnimator::Transition::BrightnessMultiply;
  waiting->GlobalTimeSettings.FirstDelay = 100.0f;
  go->SetActive(true);
  Frames(4);
  EXPECT_GT(dm->offsetHue(), 0.0f);
  EXPECT_FLOAT_EQ(dm->offsetBrightnessMultiply(), 0.0f);
  EXPECT_GT(dm->GetShaderCore()->hue(), 0.0f);
}

TEST_F(MaterialAnimatorTest, WithoutADynamicMaterialNothingHappens) {
  engine::GameObject* go = MakeObject("alone");
  go->AddComponent<DynamicMaterialAnimator>();
  go->SetActive(true);
  Frames(3);
  // The animator has no material to drive, and it must pass over that silently.
  EXPECT_EQ(log.Count(engine::LogType::Error), 0);
}

TEST_F(MaterialAnimatorTest, AnAlphaAnimatorIsInvisibleWhileItWaitsAndAfterItCompletes) {
  engine::GameObject* go = MakeObject("fade");
  auto* anim = go->AddComponent<ColorBasicAnimator>();
  OneLoopAfterAWait(anim->GlobalTimeSettings);
  go->SetActive(true);
  // A quarter of a second is well inside the one-second wait.
  Frames(2);
  EXPECT_FLOAT_EQ(image->color().a, 0.0f);
  // Together with the two frames above this makes 2 s: the wait and half the loop, so the alpha is
  // near 0.5.
  Frames(6 + 8);
  EXPECT_GT(image->color().a, 0.4f);
  EXPECT_LT(image->color().a, 0.6f);
  Frames(20);
  EXPECT_FLOAT_EQ(image->color().a, 0.0f);
}

TEST_F(MaterialAnimatorTest, AColourAnimatorFollowsItsGradient) {
  engine::GameObject* go = MakeObject("colour");
  auto* anim = go->AddComponent<ColorBasicAnimator>();
  anim->Transition_ = ColorBasicAnimator::Transition::Color;
  anim->Color = engine::Gradient({{glm::vec3(1, 0, 0), 0.0f}, {glm::vec3(0, 0, 1), 1.0f}}, {{1.0f, 0.0f}});
  anim->GlobalTimeSettings.EaseFunction = TimeControler::EaseFunctions::Linear;
  go->SetActive(true);
  Frames(3);
  // Three frames are 0.375 of the default one-second loop, so red has dropped to 0.625 and blue
  // has risen to 0.375.
  EXPECT_NEAR(image->color().r, 0.625f, 1e-4f);
  EXPECT_NEAR(image->color().b, 0.375f, 1e-4f);
}

TEST_F(MaterialAnimatorTest, AnAlphaGroupPushesOnItsFirstUpdateThenOnlyOnChange) {
  engine::GameObject* root = engine::GameObject::Create("group");
  engine::Image* a = MakeRenderer("a", root->GetTransform());
  engine::Text* b = MakeRenderer<engine::Text>("b", root->GetTransform());
  // Starts away from the group's alpha of 1, so that the first push can be seen.
  a->SetColor({1, 1, 1, 0.2f});
  root->SetActive(false);
  auto* group = root->AddComponent<AlphaGroup>();
  root->SetActive(true);
  Frames(1);
  EXPECT_FLOAT_EQ(a->color().a, 1.0f);
  EXPECT_FLOAT_EQ(b->color().a, 1.0f);
  // A child changed by hand keeps its value while the group's own alpha stays the same.
  a->SetColor({1, 1, 1, 0.3f});
  Frames(1);
  EXPECT_FLOAT_EQ(a->color().a, 0.3f);
  group->SetAlpha(0.5f);
  // Setting the alpha does not touch the children at once; the next update pushes it.
  EXPECT_FLOAT_EQ(a->color().a, 0.3f);
  Frames(1);
  EXPECT_FLOAT_EQ(a->color().a, 0.5f);
  EXPECT_FLOAT_EQ(b->color().a, 0.5f);
}

// A framework component that throws in every update: logged once, and the animator after it runs.
class Throwing : public zindle::visuals::UpdateInEditorCore {
 public:
  void OnUpdate() override { throw std::runtime_error("broken"); }
};

TEST_F(MaterialAnimatorTest, ACallbackThatThrowsIsLoggedOnceAndTheRestOfThePhaseRuns) {
  // Created first, so it stands ahead of the animator in the update list and throws before the
  // animator's turn.
  engine::GameObject::Create("broken")->AddComponent<Throwing>();
  engine::GameObject* go = MakeObject("after");
  auto* anim = go->AddComponent<ColorBasicAnimator>();
  anim->GlobalTimeSettings.EaseFunction = TimeControler::EaseFunctions::Linear;
  anim->Optimalization = false;
  go->SetActive(true);
  Frames(4);
  EXPECT_EQ(log.Count(engine::LogType::Error, "broken"), 1);
  // Four frames are half of the one-second loop, so the animator has missed none of its updates.
  EXPECT_NEAR(image->color().a, 0.5f, 1e-4f);
}

}  // namespace
