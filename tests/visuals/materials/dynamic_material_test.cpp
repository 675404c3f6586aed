/*
 * Drives DynamicMaterial and DynamicMaterialGroup through setters, direct field edits, tweens and
 * text codes, then checks what reaches the renderer. A test usually builds its component with
 * Make, changes it and steps frames, since direct edits to the fields are picked up by a later
 * update. Values are followed through three places: the component's public fields, its shader
 * core, and the image's material and colour. Comparing material pointers and the creation counter
 * shows whether a material was reused or newly made.
 */
#include "visuals/materials/dynamic_material.h"

#include <gtest/gtest.h>

#include <clocale>
#include <locale>
#include <functional>
#include <string>
#include <vector>

#include "platform/tween/tween.h"
#include "tests/support/visual_materials_fixture.h"
#include "visuals/framework/fast_update.h"
#include "visuals/materials/dynamic_material_group.h"

namespace {

using zindle::visuals::BlendModeFast;
using zindle::visuals::DynamicMaterial;
using zindle::visuals::DynamicMaterialGroup;
using Mode = BlendModeFast::BlendMode;
using Layer = BlendModeFast::LayerBlendMode;

class DynamicMaterialTest : public visualstest::VisualMaterialsTest {
 protected:
  // An image with a dynamic material, set up before it wakes.
  DynamicMaterial* Make(const std::string& name, const std::function<void(DynamicMaterial&)>& setUp = nullptr) {
    image = MakeRenderer(name);
    engine::GameObject* go = image->GetGameObject();
    // While the object is inactive the added component does not wake, so setUp can fill the fields
    // and the first wake already sees them.
    go->SetActive(false);
    DynamicMaterial* dm = go->AddComponent<DynamicMaterial>();
    if (setUp) setUp(*dm);
    go->SetActive(true);
    return dm;
  }
  engine::Image* image = nullptr;
};

TEST_F(DynamicMaterialTest, TheImagesMaterialAndKeywordsFollowTheLook) {
  (void)shared();
  const long made = engine::Material::CreatedCount();
  DynamicMaterial* dm = Make("look");
  EXPECT_EQ(image->material(), shared().ALPHA.get());
  EXPECT_EQ(engine::Material::CreatedCount(), made);
  dm->SetColor({1, 0, 0, 1});
  Frames(1);
  EXPECT_EQ(image->material(), shared().ALPHA_TINT.get());
  EXPECT_EQ(image->color(), glm::vec4(1, 0, 0, 1));
  // A tint alone is still served by a shared material. Saturation is not, so the image moves to
  // another shader with the keywords SATURATION and TINT.
  dm->SetSaturation(-0.5f);
  Frames(1);
  ASSERT_NE(image->material(), nullptr);
  EXPECT_EQ(image->material()->shader()->Name(), "DynamicMaterial/ColorOperation/NoAlphaAdditive");
  EXPECT_EQ(image->material()->shaderKeywords(), (std::vector<std::string>{"SATURATION", "TINT"}));
  dm->SetBlendMode(Layer::Screen);
  Frames(1);
  EXPECT_TRUE(image->material()->IsKeywordEnabled("BLENDMODES_MODE_SCREEN"));
  // Undoing the three changes must lead back to the very same shared material, not to an equal
  // copy. The Mode overload also ends the layer blend set above.
  dm->SetBlendMode(Mode::Alpha);
  dm->SetSaturation(0);
  dm->SetColor(glm::vec4(1.0f));
  Frames(1);
  EXPECT_EQ(image->material(), shared().ALPHA.get());
}

TEST_F(DynamicMaterialTest, OffsetsAddToTheFieldWithoutChangingIt) {
  DynamicMaterial* dm = Make("offsets", [](DynamicMaterial& d) { d.Saturation = 0.2f; });
  // With true as second argument the value is added to the field for the core alone: 0.2 + 0.5 =
  // 0.7, while the field stays 0.2.
  dm->SetSaturation(0.5f, true);
  EXPECT_FLOAT_EQ(dm->GetShaderCore()->saturation(), 0.7f);
  EXPECT_FLOAT_EQ(dm->Saturation, 0.2f);
  // A zero offset gives 0.2 again, so an offset starts from the field and does not pile up on the
  // earlier 0.7.
  dm->SetSaturation(0, true);
  EXPECT_FLOAT_EQ(dm->GetShaderCore()->saturation(), 0.2f);
}

TEST_F(DynamicMaterialTest, SettersWhileDisabledTouchNeitherCoreNorRenderer) {
  DynamicMaterial* dm = Make("disabled");
  dm->SetEnabled(false);
  EXPECT_EQ(image->material(), nullptr);
  // Both setters store their value in the component but pass nothing on: the core keeps white and
  // a hue of 0, and the image stays white, until the component is enabled again.
  dm->SetColor({0, 0, 1, 1});
  dm->SetHue(0.3f);
  EXPECT_EQ(image->color(), glm::vec4(1.0f));
  EXPECT_EQ(dm->GetShaderCore()->hue(), 0.0f);
  EXPECT_EQ(dm->GetShaderCore()->color(), glm::vec4(1.0f));
  const zindle::visuals::DynamicShaderCore* core = dm->GetShaderCore();
  dm->SetEnabled(true);
  EXPECT_EQ(dm->GetShaderCore(), core);
  EXPECT_FLOAT_EQ(core->hue(), 0.3f);
  EXPECT_EQ(image->color(), glm::vec4(0, 0, 1, 1));
  EXPECT_EQ(image->material()->shader()->Name(), "DynamicMaterial/ColorOperation/NoAlphaAdditive");
}

TEST_F(DynamicMaterialTest, DirectFieldEditsAreSeenEvenWhenAWeightedSumWouldCancel) {
  DynamicMaterial* dm = Make("edits");
  // 2 x 0.5 + 5 x -0.2 = 0: a weighted sum of the fields would not move.
  dm->Saturation = 0.5f;
  dm->Hue = -0.2f;
  Frames(1);
  EXPECT_FLOAT_EQ(dm->GetShaderCore()->saturation(), 0.5f);
  EXPECT_FLOAT_EQ(dm->GetShaderCore()->hue(), -0.2f);
  // Mode Additive (2) to Alpha (1) with the mask switched on: -1 + 1.
  dm->SetBlendMode(Mode::Additive);
  Frames(1);
  dm->BlendMode = Mode::Alpha;
  dm->MaskEnabled = true;
  Frames(1);
  EXPECT_EQ(dm->GetShaderCore()->blendModeFast(), Mode::Alpha);
  EXPECT_TRUE(dm->GetShaderCore()->mask());
  // ForceTint is not a covered field: it waits for another change.
  dm->ForceTint = true;
  Frames(1);
  EXPECT_FALSE(dm->GetShaderCore()->forceTint());
  // Contrast is a watched field. Its change makes the update copy the fields to the core, and the
  // waiting ForceTint goes along.
  dm->Contrast = 0.1f;
  Frames(1);
  EXPECT_TRUE(dm->GetShaderCore()->forceTint());
}

TEST_F(DynamicMaterialTest, AColourWrittenToTheRendererFromOutsideIsAdoptedWithinASecond) {
  DynamicMaterial* dm = Make("poll");
  Frames(12);  // past the second of fast polling after the enable
  image->SetColor({0, 1, 0, 1});
  int frames = 0;
  while (dm->Color != glm::vec4(0, 1, 0, 1) && frames < 20) {
    Frames(1);
    ++frames;
  }
  EXPECT_EQ(dm->Color, glm::vec4(0, 1, 0, 1));
  EXPECT_LE(static_cast<float>(frames) * visualstest::kFrame, 1.0f);
  EXPECT_EQ(dm->GetShaderCore()->color(), glm::vec4(0, 1, 0, 1));
}

TEST_F(DynamicMaterialTest, DisablingGivesTheDefaultMaterialAndEnablingRestoresTheLook) {
  DynamicMaterial* dm = Make("toggle", [](DynamicMaterial& d) { d.Contrast = 0.2f; });
  engine::Material* look = image->material();
  ASSERT_NE(look, nullptr);
  // Taken after the look exists, so a material made during the four toggles would raise the count.
  const long made = engine::Material::CreatedCount();
  for (int i = 0; i < 4; ++i) {
    dm->SetEnabled(false);
    EXPECT_EQ(image->material(), nullptr);
    dm->SetEnabled(true);
    EXPECT_EQ(image->material(), look);
  }
  EXPECT_EQ(engine::Material::CreatedCount(), made);
}

TEST_F(DynamicMaterialTest, ColourTweensAimedAtTheComponentDieWithIt) {
  DynamicMaterial* dm = Make("tweened");
  dm->DoColor({1, 0, 0, 1}, 1.0f, 0.25f);
  EXPECT_EQ(engine::Tweens::TotalActive(), 1);
  // Destroys the component but not the image, whose colour can still be read to show that the
  // tween left it white.
  engine::Destroy(dm);
  Frames(1);
  EXPECT_EQ(engine::Tweens::TotalActive(), 0);
  EXPECT_EQ(image->color(), glm::vec4(1.0f));

  // One that never woke (so never updated) takes its tween with it too.
  engine::Image* img = MakeRenderer("asleep");
  img->GetGameObject()->SetActive(false);
  auto* sleeping = img->GetGameObject()->AddComponent<DynamicMaterial>();
  sleeping->DoColor({1, 0, 0, 1}, 1.0f);
  engine::Destroy(img->GetGameObject());
  Frames(2);
  EXPECT_EQ(engine::Tweens::TotalActive(), 0);
}

TEST_F(DynamicMaterialTest, ANewColourTweenReplacesTheRunningOne) {
  DynamicMaterial* dm = Make("fade");
  dm->DoColor({1, 0, 0, 1}, 1.0f);
  // Alpha and colour tweens replace each other, so the total stays at 1. Had the first run on, it
  // could write its own alpha of 1 over the fade to 0.
  dm->DoAlpha(0.0f, 0.5f);
  EXPECT_EQ(engine::Tweens::TotalActive(), 1);
  Frames(5);
  EXPECT_FLOAT_EQ(dm->Color.a, 0.0f);
  EXPECT_FLOAT_EQ(image->color().a, 0.0f);
  EXPECT_FALSE(dm->isTweening());
}

// ---- colour code ----

TEST_F(DynamicMaterialTest, TheColourCodeOfANewComponent) {
  DynamicMaterial* dm = Make("code");
  // Bars separate the parts: fast blend modes on or off, mode name, saturation, colour as
  // RRGGBBAA, hue, three more numbers of which the last is the contrast, and the mask switch.
  EXPECT_EQ(dm->GetColorCode(), "On|Alpha|0|FFFFFFFF|0|0|0|0|Off");
}

TEST_F(DynamicMaterialTest, AValidCodeSetsEveryFieldAndRoundTrips) {
  DynamicMaterial* dm = Make("code");
  // Mode names are read without regard to case and written back as the enumerator is spelled, here
  // lineardodge to LinearDodge. FF0000FF gives red 1, green 0, blue 0, alpha 1.
  dm->SetColorCode("Off|lineardodge|0.5|FF0000FF|0|0|0|0|On");
  EXPECT_FALSE(dm->FastBlendModes);
  EXPECT_EQ(dm->LayerBlendMode, Layer::LinearDodge);
  EXPECT_FLOAT_EQ(dm->Saturation, 0.5f);
  EXPECT_EQ(dm->Color, glm::vec4(1, 0, 0, 1));
  EXPECT_TRUE(dm->MaskEnabled);
  EXPECT_EQ(dm->GetColorCode(), "Off|LinearDodge|0.5|FF0000FF|0|0|0|0|On");
  EXPECT_EQ(dm->GetShaderCore()->blendModeLayer(), Layer::LinearDodge);

  const std::string odd = "On|Multiply|-1.25|336699CC|0.1234567|2|-0.75|1E+07|Off";
  dm->SetColorCode(odd);
  const std::string written = dm->GetColorCode();
  DynamicMaterial* other = Make("copy");
  other->SetColorCode(written);
  EXPECT_EQ(other->GetColorCode(), written);
  EXPECT_FLOAT_EQ(other->Contrast, 1e7f);
  EXPECT_EQ(log.Count(engine::LogType::Warning), 0);
}

// A process whose locale writes decimal commas (as a German phone's would) still reads and writes
// points: the C library's locale where one is installed, the C++ global locale always.
struct CommaDecimals : std::numpunct<char> {
  char do_decimal_point() const override { return ','; }
};

TEST_F(DynamicMaterialTest, TheCodeIsLocaleIndependent) {
  const std::string savedC = std::setlocale(LC_ALL, nullptr);
  // The French locale is tried when the German one is not installed. With neither, setlocale
  // returns null and changes nothing, leaving the C++ locale below to supply the comma.
  const bool commaC = std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr || std::setlocale(LC_ALL, "fr_FR.UTF-8") != nullptr;
  const std::locale savedCpp = std::locale::global(std::locale(std::locale::classic(), new CommaDecimals));
  DynamicMaterial* dm = Make("locale");
  dm->SetColorCode("On|Alpha|0.25|FFFFFFFF|-1.5|0|0|0|Off");
  const std::string code = dm->GetColorCode();
  const float hue = dm->Hue;
  // Both locales go back before the checks, which is why code and hue were copied first; later
  // tests then run in the locale they expect.
  std::locale::global(savedCpp);
  std::setlocale(LC_ALL, savedC.c_str());
  EXPECT_EQ(code, "On|Alpha|0.25|FFFFFFFF|-1.5|0|0|0|Off") << (commaC ? "with" : "without") << " a C comma locale";
  EXPECT_FLOAT_EQ(hue, -1.5f);
}

TEST_F(DynamicMaterialTest, ACodeThatDoesNotParseChangesNothingAndIsRegeneratedFromTheFields) {
  struct Case {
    const char* code;
    const char* warning;
  };
  // Too few parts, an unknown mode name, text that is no number, and a number with a trailing
  // character. The first warning lacks the colon and space because a wrong part count is reported
  // without them.
  const std::vector<Case> cases = {
      {"On|Alpha|0|FFFFFFFF", "DYNAMIC MATERIAL INVALID COLOR CODE"},
      {"Off|nosuchmode|0.5|FF0000FF|0|0|0|0|On", "DYNAMIC MATERIAL INVALID COLOR CODE: "},
      {"On|Additive|abc|FF0000FF|0|0|0|0|On", "DYNAMIC MATERIAL INVALID COLOR CODE: "},
      {"On|Additive|0.5|FF0000FF|0|0|0|0.5x|On", "DYNAMIC MATERIAL INVALID COLOR CODE: "},
  };
  for (const Case& c : cases) {
    DynamicMaterial* dm = Make("bad", [](DynamicMaterial& d) { d.Hue = 0.25f; });
    dm->ColorCode = "previous";
    log.Clear();
    const std::string before = dm->GetColorCode();
    dm->SetColorCode(c.code);
    EXPECT_EQ(dm->GetColorCode(), before) << c.code;
    EXPECT_EQ(dm->ColorCode, before) << c.code;
    // The second case begins with Off and fails at the mode name, so this shows that parts read
    // before the failure are not kept.
    EXPECT_TRUE(dm->FastBlendModes) << c.code;
    EXPECT_EQ(log.Count(engine::LogType::Warning), 1) << c.code;
    // The warning quotes the text ColorCode held before the call, not the rejected code.
    EXPECT_TRUE(log.Contains(std::string(c.warning) + "previous")) << c.code;
  }
}

TEST_F(DynamicMaterialTest, ValidateAppliesFieldEditsFirstThenTextEdits) {
  DynamicMaterial* dm = Make("validate");
  dm->SetColorCode(dm->GetColorCode());
  dm->Hue = 0.5f;
  dm->ColorCodeValidate();
  EXPECT_EQ(dm->ColorCode, "On|Alpha|0|FFFFFFFF|0.5|0|0|0|Off");
  // Now the text differs while the fields are as last seen, so validation parses the text into
  // them and the core follows.
  dm->ColorCode = "On|Additive|0|FFFFFFFF|0.5|0|0|0|Off";
  dm->ColorCodeValidate();
  EXPECT_EQ(dm->BlendMode, Mode::Additive);
  EXPECT_EQ(dm->GetShaderCore()->blendModeFast(), Mode::Additive);
}

// ---- group ----

TEST_F(DynamicMaterialTest, AGroupRunsInTheBeforeListAndLeavesIgnoredRenderersAlone) {
  engine::GameObject* root = engine::GameObject::Create("panel");
  engine::Image* icon = MakeRenderer("icon", root->GetTransform());
  engine::Image* badge = MakeRenderer("badge", root->GetTransform());
  auto custom = engine::CreateMaterial("qr/anim/FireSheet");
  badge->SetMaterial(custom.get());
  root->SetActive(false);
  auto* group = root->AddComponent<DynamicMaterialGroup>();
  group->IgnoreGameObjects = {badge->GetGameObject()};
  group->Saturation = 0.4f;
  root->SetActive(true);
  const auto& before = zindle::visuals::FastUpdate::BeforeUpdateList();
  ASSERT_EQ(before.size(), 1u);
  EXPECT_EQ(before[0].component.Get(), group);
  EXPECT_EQ(icon->material(), group->GetMaterial());
  EXPECT_NE(icon->material(), nullptr);
  EXPECT_EQ(badge->material(), custom.get());
  // Disabling the group clears the material it gave to the icon; the badge was ignored from the
  // start and keeps its own.
  group->SetEnabled(false);
  EXPECT_EQ(icon->material(), nullptr);
  EXPECT_EQ(badge->material(), custom.get());
}

}  // namespace
