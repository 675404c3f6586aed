/*
 * Covers the builder for rich text markup and the adapters that put translated terms into a text
 * label. The localisation tests load a small term table into the shared Localizer and wire a text,
 * a Localize and any parameter sources on an inactive object before waking it. After that, a
 * change of term, parameter value or language has to reach the label without further help. The
 * shared builder and the shared Localizer live as long as the process, so the tests reset them
 * before relying on their contents.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>

#include "core/reload/domain_reload_handler.h"
#include "platform/engine/game_object.h"
#include "platform/engine/player.h"
#include "platform/engine/ui/text.h"
#include "platform/localization/localizer.h"
#include "view/loc/i_localize_param.h"
#include "view/loc/loc_colored_term_selector.h"
#include "view/loc/loc_single_int_param.h"
#include "view/loc/loc_single_string_param.h"
#include "view/loc/loc_universal_param_provider.h"
#include "view/loc/loc_universal_translation.h"
#include "view/loc/loc_universal_translation_behaviour.h"
#include "view/loc/loc_universal_translation_preset.h"
#include "view/loc/localizable_string.h"
#include "view/loc/localizable_target.h"
#include "view/loc/localize.h"
#include "view/loc/rich_text_builder.h"

namespace {

using engine::GameObject;
using engine::Localizer;
using namespace zindle;

// Placeholders have the form {[NAME]} and are filled by parameter sources. Only Main/Play has an
// Arabic entry, so the other two terms are used while the language is English.
constexpr const char* kTables = R"({
  "languages": ["English", "Arabic"],
  "rtl": ["Arabic"],
  "terms": {
    "Main/Play": {"English": "Play", "Arabic": "abc"},
    "Level/Number": {"English": "Level {[NUM]}"},
    "Reward/Two": {"English": "{[A]} and {[B]}"}
  }
})";

// ---- Rich text ----

TEST(RichTextBuilderTest, SharedBuilderMakesTheAmountWithIconAndIsLeftEmpty) {
  // Clears whatever an earlier test left in the shared builder.
  DomainReloadHandler::OnRuntimeLoad();
  RichTextBuilder& b = RichTextBuilder::CachedBuilder();
  // Every call returns the builder itself, so the parts are appended in the order written. The
  // sprite brings its own leading space, and Export(true) empties the builder after copying the
  // text out, which the next check relies on.
  const std::string out = b.Reset()
                              .BeginBold()
                              .BeginColorRGB({1.0f, 0.0f, 0.0f, 1.0f})
                              .AddText("12")
                              .EndColor()
                              .EndBold()
                              .AddTextSprite("coin")
                              .Export(true);
  EXPECT_EQ(out, "<b><color=#FF0000>12</color></b> <sprite name=\"coin\">");
  EXPECT_EQ(b.Export(false), "");
  EXPECT_EQ(&RichTextBuilder::CachedBuilder(), &b);
}

TEST(RichTextBuilderTest, ColouredSpritesAndHexColours) {
  RichTextBuilder b;
  // The leading space is added even when the sprite is the first thing in the text.
  EXPECT_EQ(b.AddTextHexColoredSprite("gem", "00FF00").Export(true), " <sprite name=\"gem\" color=#00FF00>");
  // 0.5 times 255 is 127.5, which rounds up to 128, or 80 in hex. The alpha of 0.2 is dropped,
  // because the tag holds only red, green and blue.
  EXPECT_EQ(b.AddTextColoredRGBSprite("gem", {0.0f, 0.5f, 1.0f, 0.2f}).Export(true),
            " <sprite name=\"gem\" color=#0080FF>");
  // A colour given as text goes into the tag unchanged, so the short three-digit form stays short.
  EXPECT_EQ(b.BeginColor("abc").AddText("x").EndColor().Export(false), "<color=#abc>x</color>");
  // Export without clearing keeps building on.
  EXPECT_EQ(b.AddText("!").Export(true), "<color=#abc>x</color>!");
}

TEST(RichTextBuilderTest, ChannelsAreRoundedAndKeptInRange) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const struct {
    glm::vec4 color;
    const char* hex;
  } cases[] = {
      {{0.0f, 0.0f, 0.0f, 1.0f}, "000000"}, {{1.0f, 1.0f, 1.0f, 0.0f}, "FFFFFF"},
      {{2.0f, -1.0f, 0.5f, 1.0f}, "FF0080"}, {{0.1f, 0.2f, 0.3f, 1.0f}, "1A334D"},
      {{nan, 1.0f, nan, 1.0f}, "00FF00"},
  };
  for (const auto& c : cases) EXPECT_EQ(RichTextBuilder::ToHexRGB(c.color), c.hex);
}

TEST(RichTextBuilderTest, ReloadResetEmptiesTheSharedBuilder) {
  RichTextBuilder::CachedBuilder().Reset().AddText("left over");
  DomainReloadHandler::OnRuntimeLoad();
  EXPECT_EQ(RichTextBuilder::CachedBuilder().Export(false), "");
}

// ---- Localisation adapters ----

class LocTest : public ::testing::Test {
 protected:
  void SetUp() override {
    DomainReloadHandler::OnRuntimeLoad();
    // Drops the previous test's localizer along with the language it had chosen, so each test
    // starts in English.
    Localizer::ResetShared();
    Localizer::Shared().LoadFromString(kTables);
  }
  void TearDown() override { Localizer::ResetShared(); }

  // An inactive labelled object, so that wiring comes before wake.
  GameObject* Label(const std::string& name) {
    GameObject* go = GameObject::Create(name);
    go->SetActive(false);
    // The fixture remembers only the newest label; a second call in the same test would redirect
    // both pointers.
    text = go->AddComponent<engine::Text>();
    localize = go->AddComponent<Localize>();
    return go;
  }

  // As a member, the player is built before SetUp and destroyed after TearDown, so it spans every
  // object a test creates.
  engine::Player player;
  engine::Text* text = nullptr;
  Localize* localize = nullptr;
};

// A parameter source with a constant name and value, for translations that carry their own
// parameters.
struct FixedParam : ILocalizeParam {
  FixedParam(std::string n, std::string v) : name(std::move(n)), value(std::move(v)) {}
  std::string ParamName() const override { return name; }
  std::string GetParamValue() const override { return value; }
  std::string name, value;
};

TEST_F(LocTest, LocalizeShowsTheTermWithParametersAndFollowsTheLanguage) {
  GameObject* go = Label("level");
  auto* param = go->AddComponent<LocSingleIntParam>();
  // Written straight to the field before waking, so it is simply the starting value. SetValue,
  // used later, also refreshes the label: it goes from 4 to 5 without the term being set again.
  param->_value = 4;
  go->SetActive(true);
  localize->SetTerm("Level/Number");
  EXPECT_EQ(text->text(), "Level 4");
  param->SetValue(5);
  EXPECT_EQ(text->text(), "Level 5");

  localize->SetTerm("Main/Play");
  Localizer::Shared().SetCurrentLanguage("Arabic");
  // The expectation goes through the same right-to-left step as the label, so the test does not
  // depend on what that step does to the letters.
  EXPECT_EQ(text->text(), Localizer::FixRightToLeft("abc"));
  // A disabled Localize misses the language change and leaves the old text standing. Enabling it
  // again must catch up at once, with no new SetTerm.
  localize->SetEnabled(false);
  Localizer::Shared().SetCurrentLanguage("English");
  EXPECT_EQ(text->text(), Localizer::FixRightToLeft("abc"));
  localize->SetEnabled(true);
  EXPECT_EQ(text->text(), "Play");
}

TEST_F(LocTest, StringParamAnswersOnlyItsNameWhenChecking) {
  GameObject* go = Label("two");
  auto* a = go->AddComponent<LocSingleStringParam>();
  a->_value = "gold";
  // With checking on, this one answers only to A and returns nothing for B, which lets the lookup
  // move on to the next source. The second one does not check and would answer to any name, so it
  // is added after the first.
  a->CheckParamName = true;
  a->ParamName = "A";
  auto* b = go->AddComponent<LocSingleStringParam>();
  b->_value = "gems";
  go->SetActive(true);
  EXPECT_EQ(a->GetParameterValue("A"), std::optional<std::string>("gold"));
  EXPECT_EQ(a->GetParameterValue("B"), std::nullopt);
  EXPECT_EQ(b->GetParameterValue("anything"), std::optional<std::string>("gems"));
  localize->SetTerm("Reward/Two");
  EXPECT_EQ(text->text(), "gold and gems");
  a->SetValue("coins");
  EXPECT_EQ(text->text(), "coins and gems");
}

TEST_F(LocTest, LocalizableStringIsATermOrALiteral) {
  EXPECT_EQ(LocalizableString::FromTerm("Main/Play").GetTranslation(), "Play");
  // No parameter source is involved here, so the placeholder comes back as written.
  EXPECT_EQ(LocalizableString::FromTerm("Level/Number").ToString(), "Level {[NUM]}");
  // The text matches an existing term on purpose: a literal is never looked up.
  EXPECT_EQ(LocalizableString::FromText("Main/Play").GetTranslation(), "Main/Play");
  Localizer::Shared().SetCurrentLanguage("Arabic");
  EXPECT_EQ(LocalizableString::FromTerm("Main/Play").GetTranslation(), Localizer::FixRightToLeft("abc"));
  // Literal texts are never turned round.
  EXPECT_EQ(LocalizableString::FromText("abc").GetTranslation(), "abc");
  // An unknown term gives an empty string, not its own key.
  EXPECT_EQ(LocalizableString::FromTerm("No/Such").GetTranslation(), "");
}

TEST_F(LocTest, ApplyingStringsSwitchesTheLocalisationAndAnEmptyTargetIsBlank) {
  GameObject* go = Label("target");
  go->SetActive(true);
  LocalizableTarget target;
  target._targetLocalize = localize;
  target._targetTextField = text;
  const LocalizableString literal = LocalizableString::FromText("Hello");
  target.ApplyLocalizableString(&literal);
  // Localize has to be off while a literal is shown, or the next language change would write its
  // term over the text. A term switches it back on, and a null string switches it off and blanks
  // the text.
  EXPECT_FALSE(localize->Enabled());
  EXPECT_EQ(text->text(), "Hello");
  const LocalizableString term = LocalizableString::FromTerm("Main/Play");
  target.ApplyLocalizableString(&term);
  EXPECT_TRUE(localize->Enabled());
  EXPECT_EQ(text->text(), "Play");
  target.ApplyLocalizableString(nullptr);
  EXPECT_FALSE(localize->Enabled());
  EXPECT_EQ(text->text(), "");
  // Missing parts are skipped.
  LocalizableTarget empty;
  // Neither part of this target is set, so both the term path and the null path must get by
  // without a Localize or a text field.
  empty.ApplyLocalizableString(&term);
  empty.ApplyLocalizableString(nullptr);
}

TEST_F(LocTest, TranslationBehaviourRestoresTheWakeColourAndAddsProvidersOnlyForParams) {
  const glm::vec4 start{0.2f, 0.3f, 0.4f, 1.0f};
  GameObject* go = Label("translated");
  // Must come before activation: the behaviour remembers the colour it finds at wake and returns
  // to it later.
  text->SetColor(start);
  auto* behaviour = go->AddComponent<LocUniversalTranslationBehaviour>();
  behaviour->Text = text;
  behaviour->Localize = localize;
  go->SetActive(true);

  LocUniversalTranslation red("Main/Play", 1);
  red.ChangeColor = true;
  red.TextColor = {1, 0, 0, 1};
  // This translation has a colour but no parameters, so the text turns red and no provider
  // component is added to the object.
  behaviour->SetTranslation(red);
  EXPECT_EQ(text->color(), red.TextColor);
  EXPECT_EQ(text->text(), "Play");
  EXPECT_EQ(go->GetComponent<LocUniversalParamProvider>(), nullptr);

  // ChangeColor is left off, so the colour from wake comes back. Two parameters are named A and
  // the first one wins, giving 1 and not the later value.
  LocUniversalTranslation plain("Reward/Two", 0,
                                {std::make_shared<FixedParam>("A", "1"), std::make_shared<FixedParam>("B", "2"),
                                 std::make_shared<FixedParam>("A", "ignored")});
  behaviour->SetTranslation(plain);
  EXPECT_EQ(text->color(), start);
  EXPECT_EQ(text->text(), "1 and 2");
  auto* provider = go->GetComponent<LocUniversalParamProvider>();
  ASSERT_NE(provider, nullptr);

  // Clearing the parameters empties the existing provider but keeps the component, so later
  // translations reuse it and do not pile up more of them.
  behaviour->SetParams({});
  EXPECT_TRUE(provider->Params.empty());
  EXPECT_EQ(go->GetComponents<LocUniversalParamProvider>().size(), 1u);
  EXPECT_EQ(provider->GetParameterValue("A"), std::nullopt);
}

TEST_F(LocTest, PriorityOrderAndPresets) {
  LocUniversalTranslation low("a", 1), high("b", 5);
  // Only the sign matters: priority 1 sorts before 5. Null compares as equal, so it brings no
  // order of its own.
  EXPECT_LT(low.CompareTo(&high), 0);
  EXPECT_GT(high.CompareTo(&low), 0);
  EXPECT_EQ(low.CompareTo(&low), 0);
  EXPECT_EQ(low.CompareTo(nullptr), 0);
  EXPECT_FALSE(low.ChangeColor);
  EXPECT_EQ(low.TextColor, glm::vec4(1.0f));

  LocUniversalTranslationPreset preset;
  preset.Term = "Main/Play";
  preset.ChangeColor = true;
  preset.TextColor = {0, 1, 0, 1};
  preset.Priority = 3;
  LocUniversalTranslation t = preset.GetUniversalTranslation();
  EXPECT_EQ(t.Term, "Main/Play");
  EXPECT_TRUE(t.ChangeColor);
  EXPECT_EQ(t.Priority, 3);
  EXPECT_EQ(t.TextColor, preset.TextColor);
  EXPECT_TRUE(t.LocalizeParams.empty());
  ColorStylePreset style;
  style.Color = {0, 0, 1, 1};
  // The preset only points at the style, so the style must outlive its use. Once set, its colour
  // wins over the preset's TextColor, just as the 9 passed below wins over the preset's priority
  // of 3.
  preset.ColorStyle = &style;
  t = preset.GetUniversalTranslation(9);
  EXPECT_EQ(t.Priority, 9);
  EXPECT_EQ(t.TextColor, style.Color);
}

TEST(LocTermSelectorTest, ColouredSelectorConstructors) {
  LocColoredTermSelector empty;
  EXPECT_TRUE(empty.Term.empty());
  EXPECT_FALSE(empty.UseColor);
  EXPECT_FALSE(empty.UseSecondaryColor);
  // Unset selector colours are all zero, alpha included, unlike a translation's default of all
  // ones.
  EXPECT_EQ(empty.Color, glm::vec4(0.0f));
  // The second colour is stored even though its switch is off, so the flag alone says whether it
  // applies.
  LocColoredTermSelector set(true, {1, 0, 0, 1}, false, {0, 0, 1, 1});
  EXPECT_TRUE(set.Term.empty());
  EXPECT_TRUE(set.UseColor);
  EXPECT_EQ(set.SecondaryColor, glm::vec4(0, 0, 1, 1));
}

}  // namespace
