/*
 * Checks shaders, materials, property blocks, renderers, trails and meshes through their public
 * calls. A shader declares defaults, a material starts from them, and a renderer shows a shared
 * material until it is asked for its own, which it then copies, keeps and destroys with itself.
 * Mesh filters copy their mesh in the same way. Shaders registered as assets and global keywords
 * are state shared beyond one object, so most tests run inside the player fixture. Changes that
 * depend on time, such as trail points and destruction, show after Frames has advanced the player.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/engine/rendering/rendering.h"
#include "tests/platform/engine/rendering/rendering_test_support.h"

namespace {

using engine::GameObject;
using engine::LogType;
using engine::Material;
using engine::MaterialPropertyBlock;
using engine::Mesh;
using engine::MeshRenderer;
using engine::Renderer;
using engine::Resources;
using engine::Shader;
using engine::ShaderPropertyType;
using renderingtest::kFrame;
using renderingtest::PlayerTest;

// Declares one property each of the kinds colour, texture, range and int, so one material can show
// the defaults of them all. Numbers travel in a vector: 0.25 in each component is read back as the
// float 0.25, and 5.0 as the int 5. The last field is the default texture name. The order counts
// too, as _Saturation is expected at index 2.
std::unique_ptr<Shader> TintShader() {
  return std::make_unique<Shader>(
      "DynamicMaterial/Tint/Alpha",
      std::vector<Shader::Property>{{"_Color", ShaderPropertyType::Color, glm::vec4(1.0f), {}},
                                    {"_MainTex", ShaderPropertyType::Texture, glm::vec4(0.0f), "white"},
                                    {"_Saturation", ShaderPropertyType::Range, glm::vec4(0.25f), {}},
                                    {"MySrcMode", ShaderPropertyType::Int, glm::vec4(5.0f), {}}},
      Shader::kTransparentQueue);
}

class RenderingTest : public PlayerTest {
 protected:
  // RegisterAsset takes over the shaders, so the two members are borrowed pointers and must not be
  // deleted. The plain shader declares no properties, which gives tests a material that starts
  // empty beside one that starts with defaults.
  RenderingTest() {
    tint = Resources::RegisterAsset<Shader>("DynamicMaterial/Tint/Alpha", TintShader());
    plain = Resources::RegisterAsset<Shader>("Sprites/Default", std::make_unique<Shader>("Sprites/Default"));
  }
  Shader* tint = nullptr;
  Shader* plain = nullptr;
};

// ---- shaders ----

TEST_F(RenderingTest, ShadersAreFoundByName) {
  EXPECT_EQ(Shader::Find("DynamicMaterial/Tint/Alpha"), tint);
  EXPECT_EQ(Shader::Find("Sprites/Default"), plain);
  EXPECT_EQ(Shader::Find("qr/anim/FireSheet"), nullptr);
  // Registered under another key, a shader still answers to its own name.
  auto* fire = Resources::RegisterAsset<Shader>("Shaders/Fire", std::make_unique<Shader>("qr/anim/FireSheet"));
  EXPECT_EQ(Shader::Find("qr/anim/FireSheet"), fire);
  EXPECT_EQ(tint->FindPropertyIndex("_Saturation"), 2);
  // An undeclared name gives -1, so a result must be checked before it is used as an index.
  EXPECT_EQ(tint->FindPropertyIndex("_Hue"), -1);
}

TEST(ShaderDeclaration, RefusesNamelessShadersAndPropertiesDeclaredTwice) {
  // These throw from the constructor, before any asset is registered, so the test needs no player.
  EXPECT_THROW(Shader(""), std::invalid_argument);
  EXPECT_THROW(Shader("s", {{"", ShaderPropertyType::Float, glm::vec4(0.0f), {}}}), std::invalid_argument);
  EXPECT_THROW(Shader("s", {{"_A", ShaderPropertyType::Float, glm::vec4(0.0f), {}},
                            {"_A", ShaderPropertyType::Color, glm::vec4(0.0f), {}}}),
               std::invalid_argument);
}

TEST(ShaderGlobals, KeywordsAreSharedAndForgottenWhenThePlayerGoes) {
  {
    engine::Player player;
    Shader::EnableKeyword("GAMMA_CORRECTION");
    // Enabling a keyword twice keeps one entry, and one disable would be enough to remove it. With
    // FOG switched off again, the list holds a single name.
    Shader::EnableKeyword("GAMMA_CORRECTION");
    Shader::EnableKeyword("FOG");
    EXPECT_TRUE(Shader::IsKeywordEnabled("GAMMA_CORRECTION"));
    Shader::DisableKeyword("FOG");
    EXPECT_EQ(Shader::GlobalKeywords(), (std::vector<std::string>{"GAMMA_CORRECTION"}));
  }
  // The inner scope has ended the player, and with it the global keywords, so a later run cannot
  // inherit them.
  EXPECT_FALSE(Shader::IsKeywordEnabled("GAMMA_CORRECTION"));
}

// ---- materials ----

TEST_F(RenderingTest, AMaterialStartsWithItsShadersDefaults) {
  Material m(tint);
  EXPECT_EQ(m.shader(), tint);
  EXPECT_EQ(m.color(), glm::vec4(1.0f));
  EXPECT_EQ(m.mainTexture(), "white");
  EXPECT_FLOAT_EQ(m.GetFloat("_Saturation"), 0.25f);
  EXPECT_EQ(m.GetInt("MySrcMode"), 5);
  EXPECT_TRUE(m.HasProperty("_Saturation"));
  EXPECT_TRUE(m.HasColor("_Color"));
  EXPECT_FALSE(m.HasProperty("_MatCap"));
  EXPECT_EQ(m.renderQueue(), Shader::kTransparentQueue);
  // Defaults are not writes.
  EXPECT_EQ(m.TotalPropertyWrites(), 0);
}

TEST_F(RenderingTest, MaterialsNeedAShader) {
  EXPECT_THROW(Material(nullptr), std::invalid_argument);
  Material m(tint);
  EXPECT_THROW(m.SetShader(nullptr), std::invalid_argument);
  // The null shader is refused before anything changes, so the material is still usable after the
  // exception.
  EXPECT_EQ(m.shader(), tint);
}

TEST_F(RenderingTest, PropertiesAreTheSameByNameAndById) {
  Material m(plain);
  const int tintColor = Shader::PropertyToID("_TintColor");
  m.SetColor(tintColor, glm::vec4(0, 0, 0, 0.25f));
  EXPECT_EQ(m.GetColor("_TintColor"), glm::vec4(0, 0, 0, 0.25f));
  EXPECT_TRUE(m.HasProperty("_TintColor"));
  // A colour and a vector of one name are one value.
  EXPECT_EQ(m.GetVector(tintColor), glm::vec4(0, 0, 0, 0.25f));

  m.SetFloat("_Radius", 1.5f);
  EXPECT_FLOAT_EQ(m.GetFloat(Shader::PropertyToID("_Radius")), 1.5f);
  // Ints and floats share one store: the 10 written here reads back as 10.0 through GetFloat, and
  // MyDstMode appears among the float names below.
  m.SetInt("MyDstMode", 10);
  EXPECT_EQ(m.GetInteger(Shader::PropertyToID("MyDstMode")), 10);
  EXPECT_FLOAT_EQ(m.GetFloat("MyDstMode"), 10.0f);

  m.SetTexture("_MainTex2", "FireSheet");
  // Scale and offset are kept apart from the texture itself. Setting them on _MainTex assigns no
  // texture, so mainTexture still reads as an empty name.
  m.SetTextureScale(Shader::PropertyToID("_MainTex"), glm::vec2(4, 4));
  m.SetMainTextureOffset(glm::vec2(0.5f, 0));
  EXPECT_EQ(m.GetTexture(Shader::PropertyToID("_MainTex2")), "FireSheet");
  EXPECT_EQ(m.mainTextureScale(), glm::vec2(4, 4));
  EXPECT_EQ(m.GetTextureOffset("_MainTex"), glm::vec2(0.5f, 0));
  EXPECT_EQ(m.mainTexture(), "");

  // The names come sorted, not in the order of writing: _Radius was set first, but a capital M
  // sorts before an underscore.
  EXPECT_EQ(m.properties().FloatNames(), (std::vector<std::string>{"MyDstMode", "_Radius"}));
  // Set by id only, the colour has no name to show.
  EXPECT_TRUE(m.properties().VectorNames().empty());
}

TEST_F(RenderingTest, MissingPropertiesReadAsTheirKindsDefault) {
  Material m(plain);
  EXPECT_EQ(m.GetColor("_Nothing"), glm::vec4(0.0f));
  EXPECT_FLOAT_EQ(m.GetFloat("_Nothing"), 0.0f);
  EXPECT_EQ(m.GetTexture("_Nothing"), "");
  // A missing scale reads as 1, not 0, since a tiling of zero would collapse the texture
  // coordinates. Reading does not create the property either, as the last check shows.
  EXPECT_EQ(m.GetTextureScale("_Nothing"), glm::vec2(1.0f));
  EXPECT_FALSE(m.HasProperty("_Nothing"));
}

TEST_F(RenderingTest, KeywordsSwitchOnlyWhenTheyChange) {
  Material m(tint);
  m.EnableKeyword("SATURATION");
  m.EnableKeyword("SATURATION");
  m.SetKeyword("MASK", true);
  m.DisableKeyword("HUE");
  EXPECT_TRUE(m.IsKeywordEnabled("SATURATION"));
  EXPECT_EQ(m.shaderKeywords(), (std::vector<std::string>{"MASK", "SATURATION"}));
  // Two real changes: SATURATION on and MASK on. Enabling SATURATION again and disabling HUE,
  // which was never on, do not count. Switching MASK off later makes it three.
  EXPECT_EQ(m.KeywordChangeCount(), 2);
  m.SetKeyword("MASK", false);
  EXPECT_FALSE(m.IsKeywordEnabled("MASK"));
  EXPECT_EQ(m.KeywordChangeCount(), 3);
  // Local keywords are not global ones.
  EXPECT_FALSE(Shader::IsKeywordEnabled("SATURATION"));
}

TEST_F(RenderingTest, WritesAreCountedPerProperty) {
  Material m(tint);
  m.SetFloat("_Saturation", -1.5f);
  // Unlike keywords, a write of the value already held is counted as well, so _Saturation reaches
  // 2. The SetColor without a name goes to _Color and brings the total to 3.
  m.SetFloat("_Saturation", -1.5f);
  m.SetColor(glm::vec4(1, 0, 0, 1));
  EXPECT_EQ(m.PropertyWriteCount("_Saturation"), 2);
  EXPECT_EQ(m.PropertyWriteCount(Shader::PropertyToID("_Color")), 1);
  EXPECT_EQ(m.PropertyWriteCount("_Hue"), 0);
  EXPECT_EQ(m.TotalPropertyWrites(), 3);
  m.ClearWriteCounts();
  EXPECT_EQ(m.TotalPropertyWrites(), 0);
  // Clearing resets the counters and leaves the values as they were.
  EXPECT_FLOAT_EQ(m.GetFloat("_Saturation"), -1.5f);
}

TEST_F(RenderingTest, AnotherShaderKeepsTheValuesAndAddsItsOwnDefaults) {
  Material m(plain);
  m.SetFloat("_Saturation", 0.9f);
  m.SetRenderQueue(2450);
  // The new shader's defaults fill gaps only: its 0.25 does not replace the 0.9 already set, while
  // the missing main texture becomes white. A render queue set by hand also outlasts the change,
  // and the filled-in defaults add nothing to the write count of 1.
  m.SetShader(tint);
  EXPECT_EQ(m.shader(), tint);
  EXPECT_FLOAT_EQ(m.GetFloat("_Saturation"), 0.9f);
  EXPECT_EQ(m.mainTexture(), "white");
  EXPECT_EQ(m.renderQueue(), 2450);
  EXPECT_EQ(m.TotalPropertyWrites(), 1);
}

TEST_F(RenderingTest, CopiesAreIndependentOfTheirSource) {
  Material source(tint);
  source.SetName("Ball");
  source.SetColor(glm::vec4(0, 0, 1, 1));
  source.EnableKeyword("TINT");
  std::unique_ptr<Material> copy = Material::Instantiate(source);
  EXPECT_EQ(copy->Name(), "Ball (Instance)");
  EXPECT_EQ(copy->shader(), tint);
  EXPECT_EQ(copy->color(), glm::vec4(0, 0, 1, 1));
  EXPECT_TRUE(copy->IsKeywordEnabled("TINT"));
  // The source has one write behind it, but a copy starts counting from zero even though it
  // carries the written colour.
  EXPECT_EQ(copy->TotalPropertyWrites(), 0);
  copy->SetColor(glm::vec4(1, 0, 0, 1));
  copy->DisableKeyword("TINT");
  EXPECT_EQ(source.color(), glm::vec4(0, 0, 1, 1));
  EXPECT_TRUE(source.IsKeywordEnabled("TINT"));

  // Copy construction keeps the name as it is; the suffix comes from Instantiate alone.
  Material same(source);
  EXPECT_EQ(same.Name(), "Ball");
  Material other(plain);
  // This takes over values and keywords but not the shader, so the target goes on drawing with its
  // own.
  other.CopyPropertiesFromMaterial(source);
  EXPECT_EQ(other.shader(), plain);
  EXPECT_EQ(other.color(), glm::vec4(0, 0, 1, 1));
  EXPECT_TRUE(other.IsKeywordEnabled("TINT"));
}

TEST_F(RenderingTest, MaterialsCanBeRegisteredAndSharedAsAssets) {
  auto* alpha = Resources::RegisterAsset<Material>("Materials/Default/Alpha", std::make_unique<Material>(tint));
  EXPECT_EQ(Resources::Load<Material>("Materials/Default/Alpha"), alpha);
  // The material had no name of its own and takes the last part of its key:
  // Materials/Default/Alpha becomes Alpha.
  EXPECT_EQ(alpha->Name(), "Alpha");
}

// ---- property blocks ----

TEST_F(RenderingTest, PropertyBlocksHoldTheSameKindsOfValues) {
  MaterialPropertyBlock block;
  EXPECT_TRUE(block.isEmpty());
  block.SetColor("_TintColor", glm::vec4(0.5f));
  block.SetFloat(Shader::PropertyToID("_Alpha"), 0.25f);
  block.SetInt("_Frame", 3);
  block.SetTexture("_MainTex", "coin");
  EXPECT_FALSE(block.isEmpty());
  EXPECT_EQ(block.GetColor(Shader::PropertyToID("_TintColor")), glm::vec4(0.5f));
  EXPECT_FLOAT_EQ(block.GetFloat("_Alpha"), 0.25f);
  EXPECT_EQ(block.GetInt("_Frame"), 3);
  EXPECT_EQ(block.GetTexture("_MainTex"), "coin");
  EXPECT_TRUE(block.HasFloat("_Alpha"));
  // Floats and colours are separate kinds, so a name set as a float is not found as a colour.
  EXPECT_FALSE(block.HasColor("_Alpha"));
  block.Clear();
  EXPECT_TRUE(block.isEmpty());
}

TEST_F(RenderingTest, ARenderersPropertyBlockIsACopyAndLeavesItsMaterialAlone) {
  Material shared(tint);
  auto* r = GameObject::Create("shadow")->AddComponent<MeshRenderer>();
  r->SetSharedMaterial(&shared);
  EXPECT_FALSE(r->HasPropertyBlock());

  MaterialPropertyBlock block;
  block.SetColor("_Color", glm::vec4(0, 0, 0, 0.5f));
  r->SetPropertyBlock(block);
  block.SetColor("_Color", glm::vec4(1, 0, 0, 1));  // after the set: not the renderer's

  MaterialPropertyBlock read;
  // The leftover value shows that GetPropertyBlock replaces what the caller's block held. If it
  // merged, _Stale would still be there afterwards.
  read.SetFloat("_Stale", 1.0f);
  r->GetPropertyBlock(read);
  EXPECT_TRUE(r->HasPropertyBlock());
  EXPECT_EQ(read.GetColor("_Color"), glm::vec4(0, 0, 0, 0.5f));
  EXPECT_FALSE(read.HasProperty("_Stale"));
  EXPECT_EQ(shared.color(), glm::vec4(1.0f));
  // A block changes what one renderer shows without making a material instance, so the slot still
  // holds the shared material and the renderer owns none.
  EXPECT_FALSE(r->OwnsMaterial(r->sharedMaterial()));

  r->SetPropertyBlock(nullptr);
  EXPECT_FALSE(r->HasPropertyBlock());
  // With no block set, the caller's block is emptied and does not keep the colour from the earlier
  // read.
  r->GetPropertyBlock(read);
  EXPECT_TRUE(read.isEmpty());
}

// ---- renderer materials and instancing ----

TEST_F(RenderingTest, EditingARenderersInstanceLeavesTheSharedMaterialUnchanged) {
  Material shared(tint);
  shared.SetName("Shadow");
  auto* a = GameObject::Create("a")->AddComponent<MeshRenderer>();
  auto* b = GameObject::Create("b")->AddComponent<MeshRenderer>();
  a->SetSharedMaterial(&shared);
  b->SetSharedMaterial(&shared);

  // The first ask copies the shared material and puts the copy in this renderer's slot. Renderer b
  // is untouched, because it refers to the shared material and not to the slot of a.
  Material* own = a->material();
  ASSERT_NE(own, nullptr);
  EXPECT_NE(own, &shared);
  EXPECT_EQ(own->Name(), "Shadow (Instance)");
  own->SetColor("_TintColor", glm::vec4(0, 0, 0, 0.1f));
  EXPECT_FALSE(shared.HasProperty("_TintColor"));
  EXPECT_EQ(b->sharedMaterial(), &shared);

  // The same instance from then on, and it is what the renderer now shows.
  EXPECT_EQ(a->material(), own);
  EXPECT_EQ(a->sharedMaterial(), own);
  EXPECT_TRUE(a->OwnsMaterial(own));
  EXPECT_FALSE(b->OwnsMaterial(own));

  // A new shared material gives a new instance on the next ask.
  a->SetSharedMaterial(&shared);
  Material* second = a->material();
  EXPECT_NE(second, own);
  EXPECT_FALSE(second->HasProperty("_TintColor"));
}

TEST_F(RenderingTest, EverySlotHasItsOwnInstance) {
  Material body(tint);
  Material trim(plain);
  auto* r = GameObject::Create("ball")->AddComponent<MeshRenderer>();
  // A null entry is kept as a slot, so indexes stay in line: three slots give two instances and a
  // null in third place.
  r->SetSharedMaterials({&body, &trim, nullptr});
  ASSERT_EQ(r->materialCount(), 3);
  std::vector<Material*> own = r->materials();
  ASSERT_EQ(own.size(), 3u);
  EXPECT_NE(own[0], &body);
  EXPECT_EQ(own[1]->shader(), plain);
  EXPECT_EQ(own[2], nullptr);
  for (Material* m : own) {
    if (m != nullptr) m->SetColor(glm::vec4(1, 1, 1, 2.5f));
  }
  EXPECT_EQ(body.color(), glm::vec4(1.0f));
  // Asking again returns the same pointers and makes no further copies. The shared list shows them
  // too, as the instances now fill the slots.
  EXPECT_EQ(r->materials(), own);
  EXPECT_EQ(r->sharedMaterials(), own);
}

TEST_F(RenderingTest, InstancesDieWithTheirRendererAndSlotsLetGoOfDestroyedMaterials) {
  auto shared = std::make_unique<Material>(tint);
  auto* r = GameObject::Create("r")->AddComponent<MeshRenderer>();
  r->SetSharedMaterial(shared.get());
  // The Ref does not keep the material alive; it turns null when the renderer's instance is
  // destroyed. Destroy is followed by a frame before the handle is checked.
  engine::Ref<Material> own = r->material();
  ASSERT_TRUE(own);
  engine::Destroy(r->GetGameObject());
  Frames(1);
  EXPECT_FALSE(own);

  auto* other = GameObject::Create("other")->AddComponent<MeshRenderer>();
  other->SetSharedMaterial(shared.get());
  // The renderer does not own a shared material and cannot prolong its life. The slot then reads
  // as null instead of dangling, and material() finds nothing to copy.
  shared.reset();
  EXPECT_EQ(other->sharedMaterial(), nullptr);
  EXPECT_EQ(other->material(), nullptr);
}

TEST_F(RenderingTest, ARendererWithoutMaterialsHasNoInstance) {
  auto* r = GameObject::Create("bare")->AddComponent<MeshRenderer>();
  EXPECT_EQ(r->material(), nullptr);
  EXPECT_TRUE(r->materials().empty());
  EXPECT_EQ(r->sharedMaterial(), nullptr);
}

// ---- renderer flags and kinds ----

TEST_F(RenderingTest, EveryKindIsARendererWithAnEnabledFlag) {
  auto* go = GameObject::Create("fx");
  // Elements of a braced list are evaluated from left to right, so the components are added in the
  // order of the vector. The comparison below relies on that, since GetComponents on the base type
  // returns them in the order they were added.
  std::vector<Renderer*> all{go->AddComponent<MeshRenderer>(), go->AddComponent<engine::SkinnedMeshRenderer>(),
                             go->AddComponent<engine::SpriteRenderer>(), go->AddComponent<engine::LineRenderer>(),
                             go->AddComponent<engine::TrailRenderer>(), go->AddComponent<engine::ParticleSystemRenderer>()};
  EXPECT_EQ(go->GetComponents<Renderer>(), all);
  for (Renderer* r : all) {
    EXPECT_TRUE(r->Enabled());
    r->SetEnabled(false);
    EXPECT_FALSE(r->Enabled());
    // The object itself stays active, so it is the renderer's own flag that makes this false.
    EXPECT_FALSE(r->IsActiveAndEnabled());
  }
  all[0]->SetSortingOrder(5);
  all[0]->SetSortingLayerName("UI");
  EXPECT_EQ(all[0]->sortingOrder(), 5);
  EXPECT_EQ(all[0]->sortingLayerName(), "UI");
}

TEST_F(RenderingTest, SpriteRenderersKeepTheirSpriteAndColour) {
  auto* s = GameObject::Create("star")->AddComponent<engine::SpriteRenderer>();
  EXPECT_EQ(s->sprite(), "");
  EXPECT_EQ(s->color(), glm::vec4(1.0f));
  s->SetSprite("star_full");
  s->SetColor(glm::vec4(1, 1, 1, 0.5f));
  EXPECT_EQ(s->sprite(), "star_full");
  EXPECT_EQ(s->color().a, 0.5f);
}

TEST_F(RenderingTest, LinePositionsAreKeptInOrder) {
  auto* line = GameObject::Create("line")->AddComponent<engine::LineRenderer>();
  line->SetPositionCount(3);
  // Growing the count fills new positions with zero, so the two that were not set compare as the
  // origin.
  line->SetPosition(2, glm::vec3(1, 2, 3));
  EXPECT_EQ(line->GetPositions(), (std::vector<glm::vec3>{glm::vec3(0), glm::vec3(0), glm::vec3(1, 2, 3)}));
  // With three positions the valid indexes are 0 to 2. Writing at 3 is dropped and reading at -1
  // gives the origin; each logs an error, hence the two below.
  line->SetPosition(3, glm::vec3(9));
  EXPECT_EQ(line->GetPosition(-1), glm::vec3(0));
  EXPECT_EQ(log.Count(LogType::Error), 2);
  line->SetPositionCount(1);
  EXPECT_EQ(line->positionCount(), 1);
}

class TrailTest : public RenderingTest {
 protected:
  // A quarter of a second is two frames here, so a frame lasts 0.125 seconds. The movements in the
  // tests are chosen around the minimum distance of 0.5.
  TrailTest() {
    trail = GameObject::Create("ball")->AddComponent<engine::TrailRenderer>();
    trail->SetTime(0.25f);  // two frames
    trail->SetMinVertexDistance(0.5f);
  }
  // Moves relative to the present position, so steps add up: 0.25, 0.5 and 1.0 bring the object to
  // x = 1.75. No point is laid until a frame has run.
  void MoveBy(float x) {
    auto* t = trail->GetTransform();
    t->SetPosition(t->position() + glm::vec3(x, 0, 0));
  }
  engine::TrailRenderer* trail = nullptr;
};

TEST_F(TrailTest, PointsFollowTheObjectAndFallOffAfterTheTrailsTime) {
  Frames(1);
  EXPECT_EQ(trail->positionCount(), 1);
  MoveBy(0.25f);  // closer than the minimum distance
  Frames(1);
  EXPECT_EQ(trail->positionCount(), 1);
  MoveBy(0.5f);
  // The object is now at 0.75, far enough from the point at 0 for a new one. A point goes as soon
  // as its age reaches the trail's time, so at exactly two frames the first is already dropped.
  Frames(1);
  // The first point is two frames old and gone.
  EXPECT_EQ(trail->GetPositions(), (std::vector<glm::vec3>{glm::vec3(0.75f, 0, 0)}));
  MoveBy(1.0f);
  Frames(1);
  // The point at 0.75 is one frame old and still kept, so the new one at 1.75 joins it at index 1.
  // One more frame removes the older of the two.
  EXPECT_EQ(trail->positionCount(), 2);
  EXPECT_EQ(trail->GetPosition(1), glm::vec3(1.75f, 0, 0));
  // Standing still: no new points, and the old ones fade.
  Frames(1);
  EXPECT_EQ(trail->GetPositions(), (std::vector<glm::vec3>{glm::vec3(1.75f, 0, 0)}));
  Frames(1);
  EXPECT_EQ(trail->positionCount(), 0);
  // An empty trail does not start again by itself: the place of the last point is remembered, and
  // the object has not moved from it.
  Frames(2);
  EXPECT_EQ(trail->positionCount(), 0);
  // The step is exactly the minimum distance, from 1.75 to 2.25, and still lays a point, so the
  // limit is inclusive.
  MoveBy(0.5f);
  Frames(1);
  EXPECT_EQ(trail->positionCount(), 1);
}

TEST_F(TrailTest, ClearEmittingAndTheEnabledFlagStopThePoints) {
  Frames(1);
  MoveBy(1.0f);
  Frames(1);
  ASSERT_EQ(trail->positionCount(), 2);
  trail->Clear();
  EXPECT_EQ(trail->positionCount(), 0);
  // With emitting off, movement leaves no points although the renderer is still enabled. The next
  // part swaps the two flags, so that each is shown to stop the trail alone.
  trail->SetEmitting(false);
  MoveBy(1.0f);
  Frames(1);
  EXPECT_EQ(trail->positionCount(), 0);
  trail->SetEmitting(true);
  trail->SetEnabled(false);
  MoveBy(1.0f);
  Frames(1);
  EXPECT_EQ(trail->positionCount(), 0);
  trail->SetEnabled(true);
  // No move is made after enabling, but the object went on while the trail was off. One frame lays
  // one point where it now stands and does not fill in the path it missed.
  Frames(1);
  EXPECT_EQ(trail->positionCount(), 1);
}

// ---- meshes ----

Mesh Quad() {
  Mesh m("Quad");
  m.SetVertices({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}});
  m.SetUVs(0, {{0, 0}, {1, 0}, {1, 1}, {0, 1}});
  // Two triangles share the diagonal from 0 to 2. The vertices have to be set first, because
  // indexes are checked against the vertex count.
  m.SetTriangles({0, 1, 2, 0, 2, 3});
  return m;
}

TEST_F(RenderingTest, MeshesRefuseTrianglesThatDoNotFit) {
  Mesh m = Quad();
  // Three ways to be refused: index 4 when the four vertices end at 3, a length that is not a
  // multiple of three, and a negative submesh. Each logs one error and leaves the earlier
  // triangles in place.
  m.SetTriangles({0, 1, 4});
  m.SetTriangles({0, 1});
  m.SetTriangles({0, 1, 2}, -1);
  EXPECT_EQ(log.Count(LogType::Error), 3);
  EXPECT_EQ(m.triangles(), (std::vector<int>{0, 1, 2, 0, 2, 3}));
  // Writing submesh 2 of a mesh that has just one grows the count to 3, and the skipped submesh 1
  // is left empty.
  m.SetTriangles({2, 3, 0}, 2);
  EXPECT_EQ(m.subMeshCount(), 3);
  EXPECT_TRUE(m.GetTriangles(1).empty());
  EXPECT_EQ(m.GetTriangles(2), (std::vector<int>{2, 3, 0}));
  std::vector<glm::vec2> uv;
  // Channel 1 is valid but was never filled, so it gives an empty list without an error. Channel 8
  // is out of range and adds the fourth.
  m.GetUVs(1, uv);
  EXPECT_TRUE(uv.empty());
  m.GetUVs(8, uv);
  EXPECT_EQ(log.Count(LogType::Error), 4);
}

TEST_F(RenderingTest, AFilterCopiesItsMeshBeforeAnEdit) {
  Mesh shared = Quad();
  auto* filter = GameObject::Create("head")->AddComponent<engine::MeshFilter>();
  filter->SetSharedMesh(&shared);
  // The first ask copies the shared mesh and puts the copy in the filter, so emptying its vertices
  // leaves the four of the original. Later asks return that same copy.
  Mesh* own = filter->mesh();
  ASSERT_NE(own, &shared);
  own->SetVertices({});
  EXPECT_EQ(shared.vertexCount(), 4);
  EXPECT_EQ(filter->mesh(), own);
  EXPECT_EQ(filter->sharedMesh(), own);
}

TEST_F(RenderingTest, ASkinnedRendererBakesItsMeshAndForgetsDestroyedBones) {
  Mesh body = Quad();
  body.SetNormals({{0, 0, 1}, {0, 0, 1}, {0, 0, 1}, {0, 0, 1}});
  auto* r = GameObject::Create("body")->AddComponent<engine::SkinnedMeshRenderer>();
  r->SetSharedMesh(&body);
  auto* hip = GameObject::Create("hip");
  auto* knee = GameObject::Create("knee", hip->GetTransform());
  r->SetBones({hip->GetTransform(), knee->GetTransform()});
  r->SetRootBone(hip->GetTransform());

  Mesh baked("Baked");
  // The body has no colours, so this one must be gone after the bake. It shows that baking
  // replaces the whole target and does not merely overwrite the lists the source has.
  baked.SetColors({glm::vec4(1)});
  r->BakeMesh(baked);
  EXPECT_EQ(baked.vertices(), body.vertices());
  EXPECT_EQ(baked.normals(), body.normals());
  EXPECT_EQ(baked.uv(), body.uv());
  EXPECT_EQ(baked.triangles(), body.triangles());
  EXPECT_TRUE(baked.colors().empty());

  engine::Destroy(knee);
  Frames(1);
  // The destroyed bone leaves a null in its place and the list is not shortened, so the indexes of
  // the other bones stay valid.
  EXPECT_EQ(r->bones(), (std::vector<engine::Transform*>{hip->GetTransform(), nullptr}));
  r->SetSharedMesh(nullptr);
  // Without a mesh the bake empties its target, so the caller is not left with the shape of the
  // earlier bake.
  r->BakeMesh(baked);
  EXPECT_EQ(baked.vertexCount(), 0);
}

}  // namespace
