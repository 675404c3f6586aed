/*
 * Checks how a particle component picks a material from its texture and two flags, shares it with
 * equal systems, and hands it to either kind of renderer. The material tests build an object while
 * it is inactive, activate it and read the material back without running a frame. The last test
 * runs frames instead, to see a finished system destroy its object.
 */
#include "visuals/effects/particle_system_advanced.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/support/visual_materials_fixture.h"

namespace {

using zindle::visuals::ParticleSystemAdvanced;
using zindle::visuals::ParticleSystemAutoDestroy;

class ParticleMaterialTest : public visualstest::VisualMaterialsTest {
 protected:
  ParticleSystemAdvanced* Make(const std::string& name, bool colorize, bool add, const std::string& texture = "spark") {
    engine::GameObject* go = engine::GameObject::Create(name);
    // Activation comes last, because the component chooses its material when it is enabled and
    // must see the final flags and texture by then.
    go->SetActive(false);
    go->AddComponent<engine::ParticleSystem>();
    go->AddComponent<engine::ParticleSystemRenderer>();
    auto* p = go->AddComponent<ParticleSystemAdvanced>();
    p->Colorize = colorize;
    p->BlendModeAdd = add;
    p->Texture = texture;
    p->AutoDestroy = false;
    go->SetActive(true);
    return p;
  }
  // Reads the shared slot, since the tests compare pointers to tell whether two systems hold the
  // same material.
  static engine::Material* MaterialOf(const ParticleSystemAdvanced* p) {
    return p->GetComponent<engine::ParticleSystemRenderer>()->sharedMaterial();
  }
};

TEST_F(ParticleMaterialTest, TheSlotAndShaderFollowTheTwoFlags) {
  struct Case {
    bool colorize, add;
    const char* shader;
    int dst;
  };
  const std::vector<Case> cases = {{true, true, "DynamicMaterial/Tint/Additive", 1},
                                   {true, false, "DynamicMaterial/Tint/Alpha", 0},
                                   {false, true, "DynamicMaterial/Tint/Additive", 0},
                                   {false, false, "DynamicMaterial/Default/Alpha", 0}};
  for (const Case& c : cases) {
    engine::Material* m = MaterialOf(Make("p", c.colorize, c.add));
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->shader()->Name(), c.shader);
    EXPECT_EQ(m->mainTexture(), "spark");
    EXPECT_EQ(m->GetInt("MyDstMode"), c.dst);
  }
  // Both sides use the tinted additive shader, yet they differ in MyDstMode (1 and 0), so they
  // need separate materials.
  EXPECT_NE(MaterialOf(Make("a", true, true)), MaterialOf(Make("b", false, true)));
}

TEST_F(ParticleMaterialTest, SystemsWithTheSameTextureAndFlagsShareOneMaterial) {
  ParticleSystemAdvanced* a = Make("a", true, false);
  ParticleSystemAdvanced* b = Make("b", true, false);
  ASSERT_EQ(MaterialOf(a), MaterialOf(b));
  // A write through one system shows in the other, which proves one object and not two equal
  // copies.
  MaterialOf(a)->SetColor("_Color", {1, 0, 0, 1});
  EXPECT_EQ(MaterialOf(b)->GetColor("_Color"), glm::vec4(1, 0, 0, 1));
  EXPECT_NE(MaterialOf(Make("c", true, false, "smoke")), MaterialOf(a));
  // Disabling the component empties the renderer's slot.
  a->SetEnabled(false);
  EXPECT_EQ(MaterialOf(a), nullptr);
}

TEST_F(ParticleMaterialTest, TheInterfaceRendererGetsTheMaterialToo) {
  engine::GameObject* go = engine::GameObject::Create("ui");
  go->SetActive(false);
  go->AddComponent<engine::ParticleSystem>();
  auto* ui = go->AddComponent<engine::UIParticleSystem>();
  auto* p = go->AddComponent<ParticleSystemAdvanced>();
  p->Texture = "spark";
  go->SetActive(true);
  ASSERT_NE(ui->material(), nullptr);
  // With both flags left at their defaults, the shader is that of the tinted, non-additive row in
  // the table above.
  EXPECT_EQ(ui->material()->shader()->Name(), "DynamicMaterial/Tint/Alpha");
}

TEST_F(ParticleMaterialTest, ADeadSystemTakesItsObjectWith) {
  for (bool advanced : {true, false}) {
    engine::GameObject* go = engine::GameObject::Create("burst");
    go->SetActive(false);
    auto* ps = go->AddComponent<engine::ParticleSystem>();
    ps->main.loop = false;
    ps->main.duration = 0.25f;
    ps->main.startLifetime = 0.25f;
    if (advanced) {
      go->AddComponent<ParticleSystemAdvanced>();
    } else {
      go->AddComponent<ParticleSystemAutoDestroy>();
    }
    // The reference turns false once the object is destroyed, where a raw pointer would dangle.
    engine::Ref<engine::GameObject> ref(go);
    go->SetActive(true);
    // Emission and particle life add up to 0.5 s, or four frames of 0.125 s. Two frames in, the
    // object must still exist; after eight it must be gone.
    Frames(2);
    EXPECT_TRUE(ref) << advanced;
    Frames(6);
    EXPECT_FALSE(ref) << advanced;
  }
}

}  // namespace
