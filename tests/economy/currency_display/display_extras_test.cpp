/*
 * Tests three components that build on currency displays: the punch that shakes a transform, the
 * parameter that puts an amount into a localised sentence, and the sound played when a counter
 * moves. The punch and the sound sit on a controller's object and react to its events, so their
 * fixtures add them while that object is inactive and fill in their fields first. The parameter
 * works beside a text and a localize component, which asks it for its value when the sentence is
 * rendered.
 */
#include <optional>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "economy/currency_display/currency_change_sound.h"
#include "economy/currency_display/currency_display_punch.h"
#include "economy/currency_display/loc_currency_param.h"
#include "tests/economy/currency_display/display_test_support.h"
#include "view/loc/localize.h"

namespace display_test {
namespace {

using zindle::CurrencyAmountInt;
using zindle::DirtyFlag;
using zindle::LocCurrencyParam;

// ---- punch ----

class CurrencyDisplayPunchTest : public DisplayTest {
 protected:
  // Builds the chain from manager to controller to punch to the shaken transform. The transform
  // belongs to a separate object, at a position away from the origin so that a return to zero
  // would not pass as a return to rest.
  void SetUp() override {
    DisplayTest::SetUp();
    manager = MakeManager({coins, gems});
    controller = MakeDisplay<zindle::GlobalCurrencyController>("counter", false);
    shaken = engine::GameObject::Create("shaken")->GetTransform();
    shaken->SetPosition({3.0f, 4.0f, 0.0f});
    engine::GameObject* go = controller->GetGameObject();
    go->SetActive(false);
    punch = go->AddComponent<zindle::CurrencyDisplayPunch>();
    punch->AnimatedTransform = shaken;
    go->SetActive(true);
    controller->SetCurrencyDefinition(gems);
    // Shown last, when the currency is already set, so the punch starts each test linked and with
    // no tween running.
    controller->OnShowView(nullptr);
  }
  zindle::CurrencyManager* manager = nullptr;
  zindle::GlobalCurrencyController* controller = nullptr;
  zindle::CurrencyDisplayPunch* punch = nullptr;
  engine::Transform* shaken = nullptr;
};

TEST_F(CurrencyDisplayPunchTest, EachFollowedChangeShakesTheTransformWhichComesBackToRest) {
  manager->AddCurrency("gems", 1, DirtyFlag::OnEndOfFrame);
  EXPECT_EQ(engine::Tweens::TotalActive(), 2) << "a rotation and a position punch";
  Frames(3);
  // Three frames in, both tweens are still swinging, so position and rotation must each be off
  // their rest values.
  EXPECT_NE(shaken->position(), glm::vec3(3.0f, 4.0f, 0.0f));
  EXPECT_GT(glm::angle(shaken->localRotation()), 1e-4f);
  // A second change while the first still swings: both add up and both end at rest.
  manager->AddCurrency("gems", 1, DirtyFlag::OnEndOfFrame);
  EXPECT_EQ(engine::Tweens::TotalActive(), 4);
  Frames(20);
  EXPECT_EQ(engine::Tweens::TotalActive(), 0);
  // Compared with a tolerance, because the offsets of four overlapping tweens are added and taken
  // away in floating point.
  const glm::vec3 p = shaken->position();
  EXPECT_NEAR(p.x, 3.0f, 1e-4f);
  EXPECT_NEAR(p.y, 4.0f, 1e-4f);
  EXPECT_NEAR(glm::angle(shaken->localRotation()), 0.0f, 1e-3f);
}

TEST_F(CurrencyDisplayPunchTest, ThePositionPunchLeansTenToFortyFiveDegreesOffUp) {
  // The swing starts along the punch vector: a first step short against its vibrato shows the
  // direction.
  player_->SetManualDelta(0.001f);
  // One punch could land inside the range by luck, so twenty are measured.
  for (int i = 0; i < 20; ++i) {
    const glm::vec3 before = shaken->position();
    punch->PunchTransform();
    Frames(1);
    const glm::vec3 step = shaken->position() - before;
    ASSERT_GT(glm::length(step), 0.0f);
    // Negating x makes a lean to the left positive: a step of (-0.5, 0.866) gives about 30
    // degrees, while a lean to the right would come out negative and fail.
    const float degrees = glm::degrees(std::atan2(-step.x, step.y));
    EXPECT_GE(degrees, 10.0f - 1e-3f);
    EXPECT_LE(degrees, 45.0f + 1e-3f);
    // The swing has to be over before the next start position is read.
    Frames(300);
  }
}

TEST_F(CurrencyDisplayPunchTest, DestroyedPunchNoLongerListens) {
  engine::DestroyImmediate(punch);
  manager->AddCurrency("gems", 1, DirtyFlag::OnEndOfFrame);
  EXPECT_EQ(engine::Tweens::TotalActive(), 0);
}

// ---- localised amount ----

class LocCurrencyParamTest : public DisplayTest {
 protected:
  // The colours are picked for an easy check in hex: full channels give FF, and 0.2 * 255 = 51
  // gives 33, hence #FF0000 for the number and #00FF33 for the icon.
  void SetUp() override {
    DisplayTest::SetUp();
    gems->TextSpriteName = "gem";
    gems->TextColor = {1.0f, 0.0f, 0.0f, 1.0f};
    gems->IconColor = {0.0f, 1.0f, 0.2f, 1.0f};
  }
};

// Switches and sprite name for one call, with the exact markup it must return.
struct ParamCase {
  bool bold, colored, iconColored;
  std::string spriteName;
  std::string expected;
};

// Bold wraps the colour tag, and the icon follows after one space. With no sprite name, both the
// icon tag and that space are dropped, even when icon colouring is on.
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
    gems->TextSpriteName = c.spriteName;
    EXPECT_EQ(LocCurrencyParam::GetParamValue(CurrencyAmountInt(gems, 25), c.bold, c.colored, c.iconColored), c.expected);
  }
  // Without a currency there is nothing to colour, and the number comes back bare: the bold switch
  // has no effect either.
  EXPECT_EQ(LocCurrencyParam::GetParamValue(CurrencyAmountInt(nullptr, -40), true, true, true), "-40");
}

// Shows when the stored text is rebuilt: each setter refreshes it from the current definition,
// while an edit to the definition alone does not.
TEST_F(LocCurrencyParamTest, AnswersItsOwnNameFromACacheThatItsSettersRefresh) {
  engine::Localizer::Shared().LoadFromString(
      R"({"languages":["English"],"terms":{"Offer/Price":{"English":"Only {[PRICE]}!"}}})");
  engine::GameObject* go = engine::GameObject::Create("sentence");
  // Inactive until the parameter has its name and amount, so that the first rendering finds them.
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
  // With CheckParamName on, a name other than its own gets no value at all, which differs from an
  // empty string.
  EXPECT_EQ(param->GetParameterValue("OTHER"), std::nullopt);

  // Cached: a colour changed on the definition is seen only once an input is set.
  gems->TextColor = {0.0f, 0.0f, 1.0f, 1.0f};
  EXPECT_EQ(*param->GetParameterValue("PRICE"), R"(<b><color=#FF0000>3</color></b> <sprite name="gem" color=#00FF33>)");
  // Only the bold switch is set, yet the number also turns blue, because the whole text is rebuilt
  // from the definition.
  param->SetDisplayNumberInBold(false);
  EXPECT_EQ(*param->GetParameterValue("PRICE"), R"(<color=#0000FF>3</color> <sprite name="gem" color=#00FF33>)");
  param->SetApplyIconColor(false);
  param->SetApplyCurrencyColor(false);
  EXPECT_EQ(*param->GetParameterValue("PRICE"), R"(3 <sprite name="gem">)");

  // Taken as a starting count, since the earlier steps have already rendered the sentence.
  const int renders = localize->RenderCount();
  param->SetCurrencyAmount(CurrencyAmountInt(gems, 12));
  EXPECT_EQ(localize->RenderCount(), renders + 1) << "setting the amount localises the sentence again";
  EXPECT_EQ(text->text(), R"(Only 12 <sprite name="gem">!)");

  // With the name check off, the same text answers to whatever name is asked.
  param->CheckParamName = false;
  EXPECT_EQ(*param->GetParameterValue("ANY"), R"(12 <sprite name="gem">)");
}

// ---- change sound ----

class CurrencyChangeSoundTest : public DisplayTest {
 protected:
  // The sound group is registered before the component is given its name, and the component gets
  // that name before its object becomes active.
  void SetUp() override {
    DisplayTest::SetUp();
    engine::AudioMixer::Shared().RegisterGroup("Coins_Tick", engine::SoundGroupSettings{});
    controller = MakeDisplay<zindle::GlobalCurrencyController>("counter", false);
    engine::GameObject* go = controller->GetGameObject();
    go->SetActive(false);
    sound = go->AddComponent<zindle::CurrencyControllerChangeSound>();
    sound->SoundName = "Coins_Tick";
    go->SetActive(true);
  }
  // Counts the whole mixer history, not just this component's sounds, so the tests rely on it
  // being empty at their start.
  int Plays() const { return static_cast<int>(engine::AudioMixer::Shared().History().size()); }

  zindle::GlobalCurrencyController* controller = nullptr;
  zindle::CurrencyControllerChangeSound* sound = nullptr;
};

// A sound needs a move of at least half a unit from the amount last reported. After 41.0, both
// 41.4 and 40.95 are too close, while 40.4 is 0.6 away and sounds.
TEST_F(CurrencyChangeSoundTest, SoundsOnceTheShownAmountMovesByHalfAUnit) {
  controller->SetAmount(40.0);
  EXPECT_EQ(Plays(), 0) << "the first update only seeds";
  controller->SetAmount(40.0);
  EXPECT_EQ(Plays(), 0);
  controller->SetAmount(41.0);
  ASSERT_EQ(Plays(), 1);
  const auto& played = engine::AudioMixer::Shared().History().back();
  EXPECT_EQ(played.group, "Coins_Tick");
  EXPECT_EQ(played.request.volume, 1.0f);
  EXPECT_FALSE(played.request.pitch.has_value()) << "the group's own pitch";
  EXPECT_EQ(played.request.delay, 0.0f);
  EXPECT_TRUE(played.request.variation.empty()) << "a random variation";

  controller->SetAmount(41.0);
  EXPECT_EQ(Plays(), 1) << "compared with the amount last reported";
  controller->SetAmount(41.4);
  controller->SetAmount(40.95);
  EXPECT_EQ(Plays(), 1);
  controller->SetAmount(40.4);
  EXPECT_EQ(Plays(), 2) << "a fall sounds too";
  // An int goes to the display's separate whole amount. The fractional amount, which the sound
  // compares, stays at 40.4.
  controller->SetAmount(7);
  EXPECT_EQ(Plays(), 2) << "whole-number updates do not move the fractional amount";
}

TEST_F(CurrencyChangeSoundTest, FollowsTheCounterAsItClimbs) {
  auto* manager = MakeManager({coins, gems});
  controller->SetCurrencyDefinition(coins);
  controller->OnShowView(nullptr);
  EXPECT_EQ(Plays(), 0) << "showing writes the amount once: seeded";
  auto* pocket = manager->GetDoubleCurrencyPocket("coins");
  // From the seeded 100, a step to 100.25 is too small. The next two, to 101.25 and 102.25, each
  // sound once.
  pocket->AddDisplayValue(0.25);
  EXPECT_EQ(Plays(), 0);
  pocket->AddDisplayValue(1.0);
  pocket->AddDisplayValue(1.0);
  EXPECT_EQ(Plays(), 2);
  // Only the sound component is removed, so the controller goes on updating and a handler left
  // behind would still play.
  engine::DestroyImmediate(sound);
  pocket->AddDisplayValue(1.0);
  EXPECT_EQ(Plays(), 2);
}

}  // namespace
}  // namespace display_test
