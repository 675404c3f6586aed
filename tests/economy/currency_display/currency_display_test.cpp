/*
 * Covers how a display turns amounts and a currency definition into text, icon, colours and title.
 * Setting an amount stores it and, while UpdateText is on, formats and writes it and raises the
 * update event. Setting a different definition, showing the display or calling UpdateGraphic
 * applies the currency's look, as far as the switches allow. Switches are plain fields that take
 * effect only at the next such call, so the tests set them first.
 */
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "economy/currency_display/currency_display.h"
#include "tests/support/display_test_support.h"

namespace display_test {
namespace {

using zindle::CurrencyDisplay;

class CurrencyDisplayTest : public DisplayTest {};

// One row of the format table: the switches to set, the calls to make and the text that must
// result.
struct FormatCase {
  const char* name;
  // A function rather than a value, because the overload called (int, 64-bit or double) is part of
  // what is tested and some rows make two calls.
  std::function<void(CurrencyDisplay*)> set;
  bool usePresetFormat;
  bool useAdditions;
  std::string expected;
};

TEST_F(CurrencyDisplayTest, WritesTheAmountInEachNumberFormat) {
  // With the preset format, a double is rounded to a whole number and a tie goes to the even
  // neighbour: 2.5 gives 2 and 3.5 gives 4. Without it the fraction stays and there is no
  // grouping.
  const std::vector<FormatCase> cases = {
      {"int grouped", [](CurrencyDisplay* d) { d->SetAmount(1234567); }, true, false, "1,234,567"},
      {"negative grouped", [](CurrencyDisplay* d) { d->SetAmount(-1234); }, true, false, "-1,234"},
      {"int plain", [](CurrencyDisplay* d) { d->SetAmount(1234567); }, false, false, "1234567"},
      {"long grouped", [](CurrencyDisplay* d) { d->SetAmount(std::int64_t{9876543210}); }, true, false, "9,876,543,210"},
      {"half to even down", [](CurrencyDisplay* d) { d->SetAmount(2.5); }, true, false, "2"},
      {"half to even up", [](CurrencyDisplay* d) { d->SetAmount(3.5); }, true, false, "4"},
      {"double grouped", [](CurrencyDisplay* d) { d->SetAmount(1234.4); }, true, false, "1,234"},
      {"double plain", [](CurrencyDisplay* d) { d->SetAmount(2.5); }, false, false, "2.5"},
      {"additions", [](CurrencyDisplay* d) { d->SetAmount(1234); }, true, true, "x1,234 left"},
      {"additions plain double", [](CurrencyDisplay* d) { d->SetAmount(0.25); }, false, true, "x0.25 left"},
      {"added long", [](CurrencyDisplay* d) { d->SetAmount(std::int64_t{1000}); d->AddCurrency(234); }, true, false, "1,234"},
      {"added double", [](CurrencyDisplay* d) { d->SetAmount(10.25); d->AddCurrency(0.5); }, false, false, "10.75"},
  };
  auto* display = MakeDisplay<CurrencyDisplay>();
  display->Prefix = "x";
  display->Suffix = " left";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Both switches come before the amount, since the text is built inside the SetAmount call.
    display->UsePresetFormat = c.usePresetFormat;
    display->UseTextAdditions = c.useAdditions;
    c.set(display);
    EXPECT_EQ(TextOf(display), c.expected);
  }
  display->UsePresetFormat = true;
  display->UseTextAdditions = true;
  // 1999.5 is a tie that goes to the even 2000, then gets its grouping, prefix and suffix. The
  // text field still holds 10.75 from the last row.
  EXPECT_EQ(display->GetFormattedValue(1999.5), "x2,000 left");
  EXPECT_EQ(TextOf(display), "10.75") << "GetFormattedValue sets nothing";
}

// Only the suffix is set here, so the prefix that was left alone must add nothing, not even a
// space.
TEST_F(CurrencyDisplayTest, EmptyAdditionsLeaveTheNumberAlone) {
  auto* display = MakeDisplay<CurrencyDisplay>();
  display->UseTextAdditions = true;
  display->Suffix = "+";
  display->SetAmount(7);
  EXPECT_EQ(TextOf(display), "7+");
}

// The event counts text writes, not changes of the amount: 5, 5 and 2.0 make three.
TEST_F(CurrencyDisplayTest, RaisesTheUpdateEventOnEveryTextWriteOnly) {
  auto* display = MakeDisplay<CurrencyDisplay>();
  int updates = 0;
  display->OnDisplayUpdateEvent.Add(engine::Event<CurrencyDisplay*>::Handler(display, 1, [&](CurrencyDisplay* d) {
    EXPECT_EQ(d, display);
    ++updates;
  }));
  display->SetAmount(5);
  display->SetAmount(5);
  display->SetAmount(2.0);
  EXPECT_EQ(updates, 3) << "also when the amount did not change";

  // With the text switched off, the int goes to the whole amount and the double to the fractional
  // one, while the field keeps the 2 written before.
  display->UpdateText = false;
  display->SetAmount(9);
  display->SetAmount(coins, 4.0);
  EXPECT_EQ(updates, 3);
  EXPECT_EQ(TextOf(display), "2");
  EXPECT_EQ(display->LongAmount(), 9) << "the amount is stored even when no text is written";
  EXPECT_EQ(display->DoubleAmount(), 4.0);
}

// The display has two separate stores. Integer overloads write the whole amount, double overloads
// the fractional one, and neither is derived from the other.
TEST_F(CurrencyDisplayTest, KeepsTheWholeAndTheFractionalAmountApart) {
  auto* display = MakeDisplay<CurrencyDisplay>();
  display->SetAmount(2.75);
  display->SetAmount(40);
  // 2^32 + 3 has only its lowest two bits set below bit 32, so the int view reads 3. The 2.75 set
  // earlier is untouched.
  display->SetAmount(std::int64_t{(std::int64_t{1} << 32) + 3});
  EXPECT_EQ(display->DoubleAmount(), 2.75);
  EXPECT_EQ(display->FloatAmount(), 2.75);
  EXPECT_EQ(display->IntAmount(), 3) << "the low 32 bits of the whole amount";
  // All 32 low bits are set, which a signed int reads as -1, although the whole amount is still
  // 4294967295.
  display->SetAmount(std::int64_t{0xFFFFFFFF});
  EXPECT_EQ(display->IntAmount(), -1);
  display->SetDoubleAmount(1.5);
  EXPECT_EQ(display->LongAmount(), 0xFFFFFFFF);
  // A double is added to the fractional store, 1.5 + 0.25, and not to the large whole amount.
  display->AddCurrency(0.25);
  EXPECT_EQ(display->DoubleAmount(), 1.75);
}

TEST_F(CurrencyDisplayTest, WithoutADefinitionShowsNAAndHidesTheIconButStillWritesAmounts) {
  auto* display = MakeDisplay<CurrencyDisplay>();
  EXPECT_EQ(TextOf(display), "N/A") << "shown without a definition";
  EXPECT_FALSE(display->CurrencyImage->Enabled());

  display->SetCurrencyDefinition(coins);
  EXPECT_TRUE(display->CurrencyImage->Enabled());
  display->SetAmount(12);
  display->SetCurrencyDefinition(nullptr);
  EXPECT_EQ(TextOf(display), "N/A");
  EXPECT_FALSE(display->CurrencyImage->Enabled());
  // N/A is written when the graphic is refreshed and does not block later amounts, so this one
  // simply replaces it.
  display->SetAmount(13);
  EXPECT_EQ(TextOf(display), "13");

  // Placeholder text put in the field by hand must survive a refresh that has no definition to
  // show.
  display->UpdateText = false;
  display->TextField->SetText("kept");
  display->UpdateGraphic();
  EXPECT_EQ(TextOf(display), "kept") << "N/A only replaces the text while the display writes it";
}

// First checks that only the sprite is applied by default, then turns on every colour and title
// switch used here and refreshes.
TEST_F(CurrencyDisplayTest, AppliesTheCurrencysLookByItsSwitches) {
  // Loaded before the display is made, so that the title can be resolved to "Coins" through the
  // localizer.
  engine::Localizer::Shared().LoadFromString(
      R"({"languages":["English"],"terms":{"Currency/Coins":{"English":"Coins"}}})");
  auto* display = MakeDisplay<CurrencyDisplay>();
  // Switched off beforehand to prove that setting a definition activates the icon's object as
  // well.
  display->CurrencyImage->GetGameObject()->SetActive(false);
  display->SpriteSize = CurrencyDisplay::SpriteSizeType::Large;
  display->SetCurrencyDefinition(coins);
  EXPECT_EQ(display->CurrencyImage->sprite(), "coin_large");
  EXPECT_TRUE(display->CurrencyImage->GetGameObject()->activeSelf());
  EXPECT_EQ(display->CurrencyImage->color(), glm::vec4(1.0f)) << "colours stay off by default";
  EXPECT_EQ(display->TextField->color(), glm::vec4(1.0f));
  EXPECT_EQ(display->Background->color(), glm::vec4(1.0f));
  EXPECT_EQ(display->TitleField->text(), "");

  display->UpdateIconColor = display->UpdateTextColor = display->UpdateBkgColor = true;
  display->UpdateTitle = display->UpdateTitleColor = true;
  // The definition has not changed, so setting it again would do nothing. The new switches need
  // this explicit refresh.
  display->UpdateGraphic();
  EXPECT_EQ(display->CurrencyImage->color(), coins->IconColor);
  EXPECT_EQ(display->TextField->color(), coins->TextColor);
  EXPECT_EQ(display->Background->color(), coins->BackgroundColor);
  EXPECT_EQ(display->TitleField->text(), "Coins");
  EXPECT_EQ(display->TitleField->color(), coins->TextColor);

  // A size without a sprite keeps the one shown.
  display->SpriteSize = CurrencyDisplay::SpriteSizeType::Huge;
  display->UpdateGraphic();
  EXPECT_EQ(display->CurrencyImage->sprite(), "coin_large");
}

// The definition is edited in place, and passing the same pointer again is not seen as a change.
// Going to gems and back is, so the new sprite name is read then.
TEST_F(CurrencyDisplayTest, SettingTheSameDefinitionAgainDoesNotRefreshTheGraphic) {
  auto* display = MakeDisplay<CurrencyDisplay>();
  display->SetCurrencyDefinition(coins);
  EXPECT_EQ(display->CurrencyImage->sprite(), "coin_normal");
  coins->NormalSprite = "coin_new";
  display->SetCurrencyDefinition(coins);
  EXPECT_EQ(display->CurrencyImage->sprite(), "coin_normal");
  display->SetCurrencyDefinition(gems);
  display->SetCurrencyDefinition(coins);
  EXPECT_EQ(display->CurrencyImage->sprite(), "coin_new");
}

TEST_F(CurrencyDisplayTest, ShowingRefreshesTheGraphic) {
  auto* display = MakeDisplay<CurrencyDisplay>("display", false);
  display->SetCurrencyDefinition(coins);
  // Changed after the definition was applied, so only the refresh made by showing can bring in the
  // new name.
  coins->NormalSprite = "coin_shown";
  display->OnShowView(nullptr);
  ASSERT_TRUE(display->IsVisible());
  EXPECT_EQ(display->CurrencyImage->sprite(), "coin_shown");
}

// An amount that names its currency also switches the display's definition. The colour passed with
// it is applied only while UpdateText is on.
TEST_F(CurrencyDisplayTest, AmountsCarryTheirCurrencyAndTheOverrideColourFollowsTheTextSwitch) {
  auto* display = MakeDisplay<CurrencyDisplay>();
  const glm::vec4 red{1.0f, 0.0f, 0.0f, 1.0f};
  display->SetAmount(zindle::CurrencyAmountInt(gems, 3000));
  EXPECT_EQ(display->CurrencyDefinition(), gems);
  EXPECT_EQ(TextOf(display), "3,000");
  display->SetAmount(zindle::CurrencyAmountDouble(coins, 12.5), red);
  EXPECT_EQ(display->CurrencyDefinition(), coins);
  EXPECT_EQ(TextOf(display), "12");
  EXPECT_EQ(display->TextField->color(), red);

  const zindle::CurrencyAmountInt gemsAmount(gems, 8);
  const zindle::ICurrencyAmount* untyped = &gemsAmount;
  // Through the base interface the display must still find both the currency and the whole-number
  // value.
  display->SetAmount(untyped);
  EXPECT_EQ(display->CurrencyDefinition(), gems);
  EXPECT_EQ(TextOf(display), "8");
  // The cast picks the pointer overload. A null amount is ignored and the 8 stays.
  display->SetAmount(static_cast<const zindle::ICurrencyAmount*>(nullptr));
  EXPECT_EQ(TextOf(display), "8");

  display->UpdateText = false;
  // Back to white, so that a wrongly applied red would show.
  display->TextField->SetColor(glm::vec4(1.0f));
  display->SetAmount(coins, std::int64_t{1}, red);
  EXPECT_EQ(display->TextField->color(), glm::vec4(1.0f));
  // This call takes the currency and the colour even with UpdateText off, but the string itself is
  // not written.
  display->SetCurrencyText(gems, "ignored", red);
  EXPECT_EQ(display->TextField->color(), red) << "the text form always colours";
  EXPECT_EQ(display->CurrencyDefinition(), gems);
  EXPECT_EQ(TextOf(display), "8");
}

}  // namespace
}  // namespace display_test
