/*
 * Checks the rich text that stands for a currency amount inside a localised sentence. The static
 * builder is compared with exact markup for each combination listed, then a live component is
 * placed beside a text and a localize component to test name matching, caching and re-rendering.
 * The sprite name and colours come from the gems definition, which the fixture prepares and the
 * tests later edit in place.
 */
#include <optional>
#include <string>
#include <vector>

#include "economy/currency/currency_amount.h"
#include "economy/currency_display/loc_currency_param.h"
#include "tests/support/display_test_support.h"
#include "view/loc/localize.h"

namespace display_test {
namespace {

using zindle::CurrencyAmountInt;
using zindle::LocCurrencyParam;

class LocCurrencyParamTest : public DisplayTest {
 protected:
  // These values are set after the base set-up. Each channel becomes two hex digits, so an icon
  // colour of (0, 1, 0.2) is written as #00FF33.
  void SetUp() override {
    DisplayTest::SetUp();
    gems->TextSpriteName = "gem";
    gems->TextColor = {1.0f, 0.0f, 0.0f, 1.0f};
    gems->IconColor = {0.0f, 1.0f, 0.2f, 1.0f};
  }
};

// Inputs and expected markup for one call of the static builder.
struct ParamCase {
  bool bold, colored, iconColored;
  std::string spriteName;
  std::string expected;
};

TEST_F(LocCurrencyParamTest, BuildsTheRichTextExactly) {
  const std::vector<ParamCase> cases = {
      {true, true, true, "gem", R"(<b><color=#FF0000>25</color></b> <sprite name="gem" color=#00FF33>)"},
      {false, true, true, "gem", R"(<color=#FF0000>25</color> <sprite name="gem" color=#00FF33>)"},
      {true, false, true, "gem", R"(<b>25</b> <sprite name="gem" color=#00FF33>)"},
      {true, true, false, "gem", R"(<b><color=#FF0000>25</color></b> <sprite name="gem">)"},
      {false, false, false, "gem", R"(25 <sprite name="gem">)"},
      {true, true, true, "", R"(<b><color=#FF0000>25</color></b>)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.expected);
    // Written to the shared definition for each row, so the row with no sprite name has to be able
    // to remove the icon.
    gems->TextSpriteName = c.spriteName;
    EXPECT_EQ(LocCurrencyParam::GetParamValue(CurrencyAmountInt(gems, 25), c.bold, c.colored, c.iconColored), c.expected);
  }
  // A null currency is accepted: the sign is kept, and no tag is written although all three
  // switches are on.
  EXPECT_EQ(LocCurrencyParam::GetParamValue(CurrencyAmountInt(nullptr, -40), true, true, true), "-40");
}

TEST_F(LocCurrencyParamTest, AnswersItsOwnNameFromACacheThatItsSettersRefresh) {
  engine::Localizer::Shared().LoadFromString(
      R"({"languages":["English"],"terms":{"Offer/Price":{"English":"Only {[PRICE]}!"}}})");
  engine::GameObject* go = engine::GameObject::Create("sentence");
  // Keeps the components from running until the name, the check and the amount are all set.
  go->SetActive(false);
  auto* text = go->AddComponent<engine::Text>();
  auto* localize = go->AddComponent<zindle::Localize>();
  auto* param = go->AddComponent<LocCurrencyParam>();
  param->CheckParamName = true;
  param->ParamName = "PRICE";
  param->_currencyAmount = CurrencyAmountInt(gems, 3);
  go->SetActive(true);
  localize->SetTerm("Offer/Price");
  EXPECT_EQ(text->text(), R"(Only <b><color=#FF0000>3</color></b> <sprite name="gem" color=#00FF33>!)");
  EXPECT_EQ(param->GetParameterValue("OTHER"), std::nullopt);

  // Cached: a colour changed on the definition is seen only once an input is set.
  gems->TextColor = {0.0f, 0.0f, 1.0f, 1.0f};
  EXPECT_EQ(*param->GetParameterValue("PRICE"), R"(<b><color=#FF0000>3</color></b> <sprite name="gem" color=#00FF33>)");
  // Changing any one input rebuilds the cached text in full, so the blue set earlier appears
  // together with the loss of bold.
  param->SetDisplayNumberInBold(false);
  EXPECT_EQ(*param->GetParameterValue("PRICE"), R"(<color=#0000FF>3</color> <sprite name="gem" color=#00FF33>)");
  param->SetApplyIconColor(false);
  param->SetApplyCurrencyColor(false);
  EXPECT_EQ(*param->GetParameterValue("PRICE"), R"(3 <sprite name="gem">)");

  const int renders = localize->RenderCount();
  param->SetCurrencyAmount(CurrencyAmountInt(gems, 12));
  // Exactly one more rendering: the amount's setter updates the visible sentence without another
  // SetTerm call.
  EXPECT_EQ(localize->RenderCount(), renders + 1) << "setting the amount localises the sentence again";
  EXPECT_EQ(text->text(), R"(Only 12 <sprite name="gem">!)");

  // This field is read on each query and needs no rebuild, so a name that was never configured is
  // answered at once.
  param->CheckParamName = false;
  EXPECT_EQ(*param->GetParameterValue("ANY"), R"(12 <sprite name="gem">)");
}

}  // namespace
}  // namespace display_test
