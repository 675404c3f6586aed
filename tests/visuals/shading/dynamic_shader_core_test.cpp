/*
 * Checks which material a shader core hands out for a given look, and what gets written into it. A
 * test sets up the look through setters, calls Redraw to have it applied, and then reads the
 * result from GetMaterial. Looks without a colour operation must resolve to the presets returned
 * by shared(), which several cores may hold at once, so nothing may be written there. Looks with
 * an operation get a material whose shader name, keywords and mapped values are compared. The
 * remaining tests call the blend mode helpers and material creation directly, without a core.
 */
#include "visuals/shading/dynamic_shader_core.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/support/visual_materials_fixture.h"
#include "visuals/shading/color_operation_core.h"

namespace {

using zindle::visuals::BlendModeFast;
using zindle::visuals::DynamicShaderCore;
using zindle::visuals::PhotoshopBlendMode;
using Mode = BlendModeFast::BlendMode;
using Layer = BlendModeFast::LayerBlendMode;

// Takes shared() and the log capture from the base fixture and gives these tests a suite name of
// their own.
class ShaderCoreTest : public visualstest::VisualMaterialsTest {};

const glm::vec4 kRed{1, 0, 0, 1};

TEST_F(ShaderCoreTest, LooksWithoutOperationsUseTheSharedPresets) {
  struct Case {
    const char* name;
    std::function<void(DynamicShaderCore&)> look;
    // A function rather than a pointer, so the preset is looked up through the fixture when the
    // case is checked.
    std::function<engine::Material*()> expected;
  };
  const std::vector<Case> cases = {
      {"white alpha", [](DynamicShaderCore&) {}, [&] { return shared().ALPHA.get(); }},
      {"red", [](DynamicShaderCore& c) { c.SetColor(kRed); }, [&] { return shared().ALPHA_TINT.get(); }},
      {"red masked", [](DynamicShaderCore& c) { c.SetColor(kRed); c.SetMask(true); },
       [&] { return shared().ALPHA_TINT_MASK.get(); }},
      {"forced white tint", [](DynamicShaderCore& c) { c.SetForceTint(true); }, [&] { return shared().ALPHA_TINT.get(); }},
      {"additive", [](DynamicShaderCore& c) { c.SetBlendMode(Mode::Additive); }, [&] { return shared().ADDITIVE.get(); }},
      {"red overlay", [](DynamicShaderCore& c) { c.SetBlendMode(Mode::Overlay); c.SetColor(kRed); },
       [&] { return shared().OVERLAY_TINT.get(); }},
  };
  for (const Case& c : cases) {
    DynamicShaderCore core;
    // The first look sets nothing, so the redraw is requested explicitly instead of relying on a
    // setter to do it.
    core.MarkRedraw();
    c.look(core);
    core.Redraw();
    EXPECT_EQ(core.GetMaterial().get(), c.expected()) << c.name;
  }
}

TEST_F(ShaderCoreTest, SaturationOnAdditiveTakesTheColourOperationMaterialWithItsFactorsAndKeyword) {
  DynamicShaderCore core;
  core.SetBlendMode(Mode::Additive);
  core.SetSaturation(-0.5f);
  // True here, where the core moves to a new material. The layer mode test below gets false when
  // the material stays.
  EXPECT_TRUE(core.Redraw());
  engine::Material* m = core.GetMaterial().get();
  EXPECT_EQ(m->shader()->Name(), "DynamicMaterial/ColorOperation/NoAlphaAdditive");
  EXPECT_EQ(m->GetInt("MySrcMode"), 5);
  EXPECT_EQ(m->GetInt("MyDstMode"), 1);
  EXPECT_EQ(m->shaderKeywords(), std::vector<std::string>{"SATURATION"});
  EXPECT_FLOAT_EQ(m->GetFloat("_Saturation"), 0.5f);
  // Reading through the earlier m proves that a new value of the same operation lands in the same
  // material. The sign matters to the mapping: -0.5 became 0.5, while 0.5 becomes -1.5.
  core.SetSaturation(0.5f);
  core.Redraw();
  EXPECT_FLOAT_EQ(m->GetFloat("_Saturation"), -1.5f);
}

TEST_F(ShaderCoreTest, ChannelValuesAreMappedForTheShader) {
  DynamicShaderCore core;
  core.SetContrast(0.2f);
  core.SetHue(0.5f);
  core.SetBrightnessMultiply(0.4f);
  core.Redraw();
  engine::Material* m = core.GetMaterial().get();
  // Contrast reaches 3.0 from 0.2 but brightness needs 0.4, so positive values are scaled per
  // channel, while -0.5 gives 0.5 for both. Hue is multiplied by 3.14159: 0.5 becomes 1.570795.
  EXPECT_FLOAT_EQ(m->GetFloat("_Contrast"), 3.0f);
  EXPECT_FLOAT_EQ(m->GetFloat("_Hue"), 1.570795f);
  EXPECT_FLOAT_EQ(m->GetFloat("_BrightnessMultiply"), 3.0f);
  core.SetContrast(-0.5f);
  core.SetBrightnessMultiply(-0.5f);
  core.Redraw();
  EXPECT_FLOAT_EQ(m->GetFloat("_Contrast"), 0.5f);
  EXPECT_FLOAT_EQ(m->GetFloat("_BrightnessMultiply"), 0.5f);
}

TEST_F(ShaderCoreTest, MergedShadersSwitchTheGroupKeywords) {
  DynamicShaderCore core;
  core.SetBlendMode(Mode::Multiply);
  core.SetShiny(true);
  core.SetHue(0.25f);
  core.Redraw();
  EXPECT_EQ(core.GetMaterial()->shader()->Name(), "DynamicMaterial/ColorOperation/MaskShiny/Multiply");
  // The vectors are compared whole, so an extra keyword or another order fails the test as well.
  EXPECT_EQ(core.GetMaterial()->shaderKeywords(), (std::vector<std::string>{"ADVANCED", "SHINY"}));
}

TEST_F(ShaderCoreTest, ALayerModeChangeSwapsKeywordsOnTheSameMaterial) {
  DynamicShaderCore core;
  core.SetBlendMode(Layer::Screen);
  core.Redraw();
  engine::Material* m = core.GetMaterial().get();
  EXPECT_TRUE(m->IsKeywordEnabled("BLENDMODES_MODE_SCREEN"));
  core.SetBlendMode(Layer::Darken);
  EXPECT_FALSE(core.Redraw());
  EXPECT_EQ(core.GetMaterial().get(), m);
  EXPECT_FALSE(m->IsKeywordEnabled("BLENDMODES_MODE_SCREEN"));
  EXPECT_TRUE(m->IsKeywordEnabled("BLENDMODES_MODE_DARKEN"));
  EXPECT_EQ(PhotoshopBlendMode::ToShaderKeyword(Layer::LinearDodge), "BLENDMODES_MODE_LINEARDODGE");
}

TEST_F(ShaderCoreTest, ARedrawOnTheSameMaterialWritesOnlyWhatChanged) {
  DynamicShaderCore core;
  core.SetSaturation(0.2f);
  core.SetColor(kRed);
  core.Redraw();
  engine::Material* m = core.GetMaterial().get();
  // Drops the writes of the first redraw, so that the counts below belong to the hue change alone.
  m->ClearWriteCounts();
  core.SetHue(0.1f);
  core.Redraw();
  EXPECT_EQ(m->PropertyWriteCount("_Hue"), 1);
  EXPECT_EQ(m->TotalPropertyWrites(), 1);
  // Forces a redraw with no changed value. The counts are not cleared in between, so a total that
  // is still 1 means this pass wrote nothing.
  core.MarkRedraw();
  core.Redraw();
  EXPECT_EQ(m->TotalPropertyWrites(), 1);
}

TEST_F(ShaderCoreTest, TogglingLooksBackAndForthMakesNoNewMaterials) {
  DynamicShaderCore core;
  // Ends on the look it began with, so that repeated cycles visit the same looks and any further
  // material would be a leak.
  auto cycle = [&core] {
    core.SetSaturation(0.3f);
    core.Redraw();
    core.SetShiny(true);
    core.Redraw();
    core.SetBlendMode(Layer::Screen);
    core.Redraw();
    core.SetBlendMode(Mode::Alpha);
    core.SetShiny(false);
    core.SetSaturation(0);
    core.Redraw();
  };
  cycle();
  // Read after the first cycle, which may create the materials it needs; the five that follow must
  // reuse them.
  const long made = engine::Material::CreatedCount();
  for (int i = 0; i < 5; ++i) cycle();
  EXPECT_EQ(engine::Material::CreatedCount(), made);
  EXPECT_EQ(core.GetMaterial().get(), shared().ALPHA.get());
}

TEST_F(ShaderCoreTest, TintedCoresNeverWriteIntoTheSharedPreset) {
  DynamicShaderCore red;
  DynamicShaderCore blue;
  red.SetColor(kRed);
  blue.SetColor({0, 0, 1, 1});
  red.Redraw();
  blue.Redraw();
  // Both cores must hold the very same preset for the next check to mean anything: a colour
  // written there by one would show up in the other.
  ASSERT_EQ(red.GetMaterial(), blue.GetMaterial());
  EXPECT_EQ(shared().ALPHA_TINT->TotalPropertyWrites(), 0);
  // Leaving the preset for an own material still writes the colour there.
  red.SetSaturation(0.5f);
  red.Redraw();
  EXPECT_EQ(red.GetMaterial()->GetColor("_Color"), kRed);
}

TEST_F(ShaderCoreTest, FastModesWithoutBlendFactorsAreLogged) {
  auto material = engine::CreateMaterial("DynamicMaterial/ColorOperation/Overlay");
  // A mode without factors is reported and leaves the properties unset, and the same material
  // still accepts a valid mode afterwards.
  BlendModeFast::SetBlendMode(*material, Mode::Overlay);
  EXPECT_EQ(log.Count(engine::LogType::Error, "BLEND MODE NIEJE DEFINOVANY"), 1);
  EXPECT_FALSE(material->HasFloat("MySrcMode"));
  BlendModeFast::SetBlendMode(*material, Mode::NoAlpha);
  EXPECT_EQ(material->GetInt("MySrcMode"), 3);
  EXPECT_EQ(material->GetInt("MyDstMode"), 0);
}

TEST_F(ShaderCoreTest, AMissingShaderIsLoggedAndGivesAMaterialThatTakesWrites) {
  auto material = engine::CreateMaterial("qr/NoSuchShader");
  EXPECT_EQ(log.Count(engine::LogType::Error, "qr/NoSuchShader"), 1);
  // Callers get a usable material even for an unknown name: it carries the error shader yet stores
  // and returns values.
  material->SetFloat("_Alpha", 0.5f);
  EXPECT_FLOAT_EQ(material->GetFloat("_Alpha"), 0.5f);
  EXPECT_EQ(material->shader(), engine::ErrorShader());
}

TEST(BlendModeNames, AreReadByNameIgnoringCaseAndNeverByNumber) {
  EXPECT_EQ(BlendModeFast::ParseLayer("lineardodge"), Layer::LinearDodge);
  EXPECT_EQ(BlendModeFast::ParseFast("ALPHA"), Mode::Alpha);
  // Digits are refused, so a stored number cannot pick a mode by its position in the enum. Failure
  // is an empty optional, not a default mode.
  EXPECT_FALSE(BlendModeFast::ParseFast("1").has_value());
  EXPECT_FALSE(BlendModeFast::ParseLayer("NoSuchMode").has_value());
  EXPECT_EQ(BlendModeFast::Name(Layer::Luminosity), "Luminosity");
}

}  // namespace
