/*
 * Drives a canvas group fader, plain and steered by an integer variable, through simulated time
 * and checks the group's alpha and its two input flags after each step. MakeFader puts fader and
 * group on one object and keeps the group in the fixture, where ExpectGroup reads it, so a test
 * must build its fader before checking. MakeConditional adds a variable and a comparison on top,
 * and those tests then call Show, which first applies the condition to the group. Unless a test
 * sets another duration, a fade is expected to be over after 0.5 s.
 */
#include "view/components/canvas_group_fader.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "platform/engine/resources.h"
#include "platform/engine/ui/canvas_group.h"
#include "tests/interface/widgets/widget_test_support.h"

namespace {

using zindle::CanvasGroupFader;
using zindle::ComparisonType;
using zindle::IntConditionalCanvasGroupFader;

class FaderTest : public widgettest::WidgetTest {
 protected:
  // A fader with its group on the same object, found by the editor's reset.
  template <class F>
  F* MakeFader(const std::string& name = "fader") {
    return MakeView<F>(name, [this](F& fader) {
      // The group has to exist before Reset runs, since Reset is what finds it and stores it in
      // the fader. A second MakeFader call in the same test would redirect ExpectGroup to the
      // newer group.
      group = fader.GetGameObject()->template AddComponent<engine::CanvasGroup>();
      fader.Reset();
    });
  }

  void ExpectGroup(float alpha, bool interactable, bool blocks) const {
    EXPECT_FLOAT_EQ(group->alpha(), alpha);
    EXPECT_EQ(group->interactable(), interactable);
    EXPECT_EQ(group->blocksRaycasts(), blocks);
  }

  engine::CanvasGroup* group = nullptr;
};

// ---- fading ----

TEST_F(FaderTest, AFadeSwitchesTheFlagsAtOnceAndTheAlphaOverTheDuration) {
  auto* fader = MakeFader<CanvasGroupFader>();
  fader->SetCanvasGroupActiveImmediately(false);
  ExpectGroup(0.0f, false, false);

  fader->FadeCanvasGroupActive(true);
  // No time has passed yet, so the flags must already have their final values while the alpha is
  // still at its start.
  ExpectGroup(0.0f, true, true);
  Seconds(0.25f);
  EXPECT_GT(group->alpha(), 0.0f);
  EXPECT_LT(group->alpha(), 1.0f);
  Seconds(0.25f);
  ExpectGroup(1.0f, true, true);

  fader->FadeCanvasGroupActive(false);
  ExpectGroup(1.0f, false, false);
  Seconds(0.5f);
  ExpectGroup(0.0f, false, false);
}

TEST_F(FaderTest, TheEditorSettingsShapeTheActiveState) {
  auto* fader = MakeFader<CanvasGroupFader>();
  fader->Alpha = 0.6f;
  fader->Interactable = false;
  fader->CanvasGroupTweenDuration = 1.0f;
  fader->SetCanvasGroupActiveImmediately(true);
  ExpectGroup(0.6f, false, true);
  fader->SetCanvasGroupActiveImmediately(false);
  fader->FadeCanvasGroupActive(true);
  // Half of the 1 s set above: a fade that ignored the setting and took 0.5 s would already stand
  // at 0.6 and fail the next check.
  Seconds(0.5f);
  EXPECT_LT(group->alpha(), 0.6f);
  Seconds(0.5f);
  ExpectGroup(0.6f, false, true);
}

TEST_F(FaderTest, ANewFadeOrAnImmediateSetDropsTheRunningFadeWhereItStands) {
  auto* fader = MakeFader<CanvasGroupFader>();
  fader->SetCanvasGroupActiveImmediately(false);
  fader->FadeCanvasGroupActive(true);
  Seconds(0.25f);
  const float reached = group->alpha();
  fader->FadeCanvasGroupActive(false);
  Seconds(0.125f);
  EXPECT_LT(group->alpha(), reached);
  // With the 0.125 s before it this makes 0.625 s, enough for the full fade out to end.
  Seconds(0.5f);
  EXPECT_FLOAT_EQ(group->alpha(), 0.0f);

  fader->FadeCanvasGroupActive(true);
  Seconds(0.25f);
  fader->SetCanvasGroupActiveImmediately(false);
  // Long enough for the dropped fade in to have reached 1 had it kept running, so an alpha of 0
  // shows that it was stopped.
  Seconds(0.5f);
  ExpectGroup(0.0f, false, false);
}

TEST_F(FaderTest, FadesRunOnScaledTime) {
  auto* fader = MakeFader<CanvasGroupFader>();
  fader->SetCanvasGroupActiveImmediately(false);
  fader->FadeCanvasGroupActive(true);
  player->SetTimeScale(0.0f);
  // Four times the fade's length, yet at time scale 0 the alpha must not move; the fade then needs
  // its whole 0.5 s once the scale is back at 1.
  Seconds(2.0f);
  EXPECT_FLOAT_EQ(group->alpha(), 0.0f);
  player->SetTimeScale(1.0f);
  Seconds(0.5f);
  EXPECT_FLOAT_EQ(group->alpha(), 1.0f);
}

TEST_F(FaderTest, UpdatingTheSettingsLeavesTheAlpha) {
  auto* fader = MakeFader<CanvasGroupFader>();
  fader->SetCanvasGroupActiveImmediately(true);
  fader->UpdateCanvasGroupSettings(false);
  ExpectGroup(1.0f, false, false);
}

TEST_F(FaderTest, AFaderWithoutAGroupDoesNothing) {
  // MakeView is called directly because MakeFader would add a group. The fixture's group stays
  // null here, so ExpectGroup must not be used.
  auto* fader = MakeView<CanvasGroupFader>("bare");
  fader->FadeCanvasGroupActive(true);
  fader->SetCanvasGroupActiveImmediately(false);
  fader->UpdateCanvasGroupSettings(true);
  Seconds(1.0f);
  EXPECT_EQ(fader->CanvasGroup.Get(), nullptr);
}

// ---- int condition ----

class IntConditionTest : public FaderTest {
 protected:
  void SetUp() override {
    FaderTest::SetUp();
    value = engine::Resources::RegisterAsset("value", std::make_unique<zindle::IntVariable>("value"));
  }

  IntConditionalCanvasGroupFader* MakeConditional(ComparisonType comparison, int against) {
    auto* fader = MakeFader<IntConditionalCanvasGroupFader>();
    fader->Variable = value;
    fader->Comparison = comparison;
    fader->ComparisonValue = against;
    return fader;
  }

  zindle::IntVariable* value = nullptr;
};

TEST_F(IntConditionTest, EachComparisonHoldsForItsValues) {
  struct Case {
    ComparisonType comparison;
    int value;
    bool expected;
  };
  const Case cases[] = {
      {ComparisonType::Equals, 3, true},       {ComparisonType::Equals, 4, false},
      {ComparisonType::NotEquals, 3, false},   {ComparisonType::NotEquals, -3, true},
      {ComparisonType::GreaterThan, 3, false}, {ComparisonType::GreaterThan, 4, true},
      {ComparisonType::LessThan, 3, false},    {ComparisonType::LessThan, 2, true},
  };
  auto* fader = MakeConditional(ComparisonType::Equals, 3);
  for (const Case& c : cases) {
    fader->Comparison = c.comparison;
    EXPECT_EQ(fader->EvaluateCondition(c.value), c.expected)
        << "comparison " << static_cast<int>(c.comparison) << " value " << c.value;
  }
  // A value outside the listed comparisons must throw rather than count as false.
  fader->Comparison = static_cast<ComparisonType>(7);
  EXPECT_THROW(fader->EvaluateCondition(3), std::out_of_range);
}

TEST_F(IntConditionTest, TheGroupIsSetAtOnceWhenTheViewShowsAndFadesWithChanges) {
  value->SetValue(4);
  MakeConditional(ComparisonType::GreaterThan, 3);
  Show();
  ExpectGroup(1.0f, true, true);

  value->SetValue(2);
  ExpectGroup(1.0f, false, false);
  Seconds(0.5f);
  ExpectGroup(0.0f, false, false);

  // The boundary: 3 is not greater than 3, so this change from 2 must not start a fade in.
  value->SetValue(3);
  Seconds(0.5f);
  EXPECT_FLOAT_EQ(group->alpha(), 0.0f);

  value->SetValue(4);
  ExpectGroup(0.0f, true, true);
  Seconds(0.5f);
  ExpectGroup(1.0f, true, true);
}

TEST_F(IntConditionTest, WithoutFadingADirectionSwitchesAtOnce) {
  auto* fader = MakeConditional(ComparisonType::GreaterThan, 3);
  fader->FadeOut = false;
  value->SetValue(4);
  Show();
  value->SetValue(2);
  // Checked without advancing time: with FadeOut off, the alpha must drop to 0 in the same call
  // that changes the value.
  ExpectGroup(0.0f, false, false);

  fader->FadeIn = false;
  fader->FadeOut = true;
  value->SetValue(5);
  ExpectGroup(1.0f, true, true);
}

TEST_F(IntConditionTest, ShowingHidingAndShowingLeavesOneListener) {
  MakeConditional(ComparisonType::Equals, 1);
  Show();
  Hide();
  EXPECT_EQ(value->OnValueChanged.Count(), 0);
  Show();
  // A count of 2 would mean that showing again added a listener on top of an old one, and each
  // change would then be handled twice.
  EXPECT_EQ(value->OnValueChanged.Count(), 1);
}

TEST_F(IntConditionTest, AHiddenViewDoesNotFollowTheValue) {
  MakeConditional(ComparisonType::Equals, 1);
  Show();
  ExpectGroup(0.0f, false, false);
  Hide();
  value->SetValue(1);
  Seconds(0.5f);
  ExpectGroup(0.0f, false, false);
  // The value became 1 while the view was hidden, so showing has to evaluate the condition afresh
  // and set the group without a fade.
  Show();
  ExpectGroup(1.0f, true, true);
}

TEST_F(IntConditionTest, ADestroyedFaderIsNoLongerCalled) {
  auto* fader = MakeConditional(ComparisonType::Equals, 1);
  Show();
  engine::DestroyImmediate(fader->GetGameObject());
  EXPECT_EQ(value->OnValueChanged.Count(), 0);
  // The fader is gone by now, so a listener left behind would be called on a destroyed object.
  value->SetValue(1);
}

}  // namespace
