/*
 * Checks a progress bar made of a main fill and two optional fills, and a text that prints its
 * value. An animated change moves one image to the new value at once, and after a one-second delay
 * another image catches up over half a second. The bar's current value follows the image that is
 * still moving and is signalled on each write, which is what the text listens to. The tests step
 * scaled time and compare the fills at points along that timeline.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <string>
#include <vector>

#include "interface/widgets/progress_bar_controller.h"
#include "interface/widgets/progress_bar_value_display.h"
#include "platform/engine/ui/text.h"
#include "platform/engine/ui/image.h"
#include "platform/tween/tween.h"
#include "tests/interface/widgets/widget_test_support.h"

namespace {

using zindle::ProgressBarController;
using zindle::ProgressBarValueDisplay;

// Chooses which optional images MakeBar creates; the main fill is always there.
struct Fills {
  bool delta = true;
  bool negative = true;
};

class ProgressBarTest : public widgettest::WidgetTest {
 protected:
  // A bar whose images sit on objects of their own, the main fill at startFill in the editor.
  ProgressBarController* MakeBar(float startFill, Fills fills = {}) {
    // The object stays inactive until the references are set and the listener is connected, so the
    // value that is signalled on waking is recorded too. A repeated call replaces the fixture's
    // pointers but does not clear signalled.
    engine::GameObject* go = Inactive("bar");
    main = MakeImage("main", go, startFill);
    delta = fills.delta ? MakeImage("delta", go, 0.0f) : nullptr;
    negative = fills.negative ? MakeImage("negative", go, 0.0f) : nullptr;
    bar = go->AddComponent<ProgressBarController>();
    bar->MainFill = main;
    bar->DeltaFill = delta;
    bar->NegativeDeltaFill = negative;
    bar->SignalCurrentFloatChanged.Connect(this, [this](float v) { signalled.push_back(v); });
    go->SetActive(true);
    return bar;
  }

  static engine::Image* MakeImage(const std::string& name, engine::GameObject* under, float fill) {
    auto* image = engine::GameObject::Create(name, under->GetTransform())->AddComponent<engine::Image>();
    image->SetType(engine::Image::Type::Filled);
    image->SetFillAmount(fill);
    return image;
  }

  ProgressBarController* bar = nullptr;
  engine::Image* main = nullptr;
  engine::Image* delta = nullptr;
  engine::Image* negative = nullptr;
  std::vector<float> signalled;
};

// ---- starting value and immediate sets ----

TEST_F(ProgressBarTest, WakingTakesTheMainFillsEditorAmountForEveryImage) {
  // The other two images are created at 0, so their 0.3 can only have come from the main fill.
  MakeBar(0.3f);
  EXPECT_FLOAT_EQ(bar->CurrentFill(), 0.3f);
  EXPECT_FLOAT_EQ(delta->fillAmount(), 0.3f);
  EXPECT_FLOAT_EQ(negative->fillAmount(), 0.3f);
  EXPECT_EQ(signalled, (std::vector<float>{0.3f}));
}

// The set arrives at 1.25 s, a quarter of a second into the drain. The next 2 s run past the
// animation's end, so a tween that was still alive would have pulled the negative fill to 0.5.
TEST_F(ProgressBarTest, AnImmediateSetDropsARunningAnimation) {
  MakeBar(0.8f);
  bar->SetFillAmountAnimate(0.5f);
  Seconds(1.25f);
  bar->SetFillAmountImmediately(0.2f);
  Seconds(2.0f);
  EXPECT_FLOAT_EQ(main->fillAmount(), 0.2f);
  EXPECT_FLOAT_EQ(delta->fillAmount(), 0.2f);
  EXPECT_FLOAT_EQ(negative->fillAmount(), 0.2f);
  EXPECT_FLOAT_EQ(bar->CurrentFill(), 0.2f);
  EXPECT_FALSE(engine::Tweens::IsTweening(negative));
}

TEST_F(ProgressBarTest, EveryWriteOfTheValueIsSignalledEvenWhenEqual) {
  MakeBar(0.4f);
  // Drops the 0.4 recorded on waking, so the list holds only the three writes below.
  signalled.clear();
  bar->SetCurrentFill(0.4f);
  bar->SetCurrentFill(0.4f);
  bar->SetFillAmountImmediately(0.6f);
  EXPECT_EQ(signalled, (std::vector<float>{0.4f, 0.4f, 0.6f}));
}

// ---- animation ----

// From 0.8 to 0.5: the main fill drops at once and the negative-delta fill drains the lost part
// after the delay.
TEST_F(ProgressBarTest, ShrinkDropsTheMainFillAndDrainsTheNegativeDeltaAfterTheDelay) {
  MakeBar(0.8f);
  bar->SetFillAmountAnimate(0.5f);
  EXPECT_FLOAT_EQ(main->fillAmount(), 0.5f);
  EXPECT_FLOAT_EQ(negative->fillAmount(), 0.8f);
  EXPECT_FLOAT_EQ(delta->fillAmount(), 0.0f);
  EXPECT_FLOAT_EQ(bar->CurrentFill(), 0.8f);

  Seconds(1.0f);
  EXPECT_FLOAT_EQ(negative->fillAmount(), 0.8f);
  EXPECT_FLOAT_EQ(bar->CurrentFill(), 0.8f);

  Seconds(0.25f);
  // Half-way through an out-cubic: 7/8 of the way.
  EXPECT_NEAR(negative->fillAmount(), 0.8f - 0.3f * 0.875f, 1e-4f);
  // The current value tracks the draining image, 0.8 - 0.2625 = 0.5375 at this point, although the
  // main fill already stands at 0.5.
  EXPECT_FLOAT_EQ(bar->CurrentFill(), negative->fillAmount());

  Seconds(0.25f);
  EXPECT_FLOAT_EQ(negative->fillAmount(), 0.5f);
  EXPECT_FLOAT_EQ(bar->CurrentFill(), 0.5f);
  EXPECT_FLOAT_EQ(main->fillAmount(), 0.5f);
  EXPECT_FLOAT_EQ(signalled.back(), 0.5f);
}

TEST_F(ProgressBarTest, GrowthShowsTheDeltaAtOnceAndLetsTheMainFillCatchUp) {
  MakeBar(0.8f);
  // Leaves a remnant of an earlier shrink in place; growth has to clear it to 0, or it would show
  // behind the bar.
  negative->SetFillAmount(0.7f);
  bar->SetFillAmountAnimate(0.9f);
  EXPECT_FLOAT_EQ(delta->fillAmount(), 0.9f);
  EXPECT_FLOAT_EQ(negative->fillAmount(), 0.0f);
  EXPECT_FLOAT_EQ(main->fillAmount(), 0.8f);

  Seconds(1.0f);
  EXPECT_FLOAT_EQ(main->fillAmount(), 0.8f);
  Seconds(0.25f);
  EXPECT_GT(main->fillAmount(), 0.8f);
  EXPECT_LT(main->fillAmount(), 0.9f);
  Seconds(0.25f);
  EXPECT_FLOAT_EQ(main->fillAmount(), 0.9f);
  EXPECT_FLOAT_EQ(bar->CurrentFill(), 0.9f);
  EXPECT_FLOAT_EQ(delta->fillAmount(), 0.9f);
}

// Which image drains on a shrink when the optional ones are missing.
TEST_F(ProgressBarTest, ShrinkDrainsTheBestImageThereIs) {
  struct Case {
    const char* name;
    Fills fills;
    const char* drained;
  };
  const Case cases[] = {
      {"both", {true, true}, "negative"},
      {"negative only", {false, true}, "negative"},
      {"delta only", {true, false}, "delta"},
      {"main only", {false, false}, "main"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MakeBar(0.8f, c.fills);
    bar->SetFillAmountAnimate(0.5f);
    // Draining falls to the negative fill if there is one, then to the delta fill, and last to the
    // main fill.
    engine::Image* drained = std::string(c.drained) == "negative" ? negative
                             : std::string(c.drained) == "delta"  ? delta
                                                                   : main;
    EXPECT_FLOAT_EQ(drained->fillAmount(), 0.8f);
    // With the main fill alone there is nothing else to drain, so it cannot drop at once and waits
    // out the delay at 0.8 instead.
    if (drained != main) {
      EXPECT_FLOAT_EQ(main->fillAmount(), 0.5f);
    }
    Seconds(1.5f);
    EXPECT_FLOAT_EQ(drained->fillAmount(), 0.5f);
    EXPECT_FLOAT_EQ(main->fillAmount(), 0.5f);
    EXPECT_FLOAT_EQ(bar->CurrentFill(), 0.5f);
    // The images are children of the bar and go with it, so the next case starts without
    // leftovers.
    engine::DestroyImmediate(bar->GetGameObject());
  }
}

// The first animation is cut off in mid-growth. The second is a shrink, so the negative fill has
// to take over from the height reached, not from the first target of 1 or the old start of 0, and
// a full delay and drain follow.
TEST_F(ProgressBarTest, ASecondAnimationStartsFromWhereTheFirstStands) {
  MakeBar(0.0f);
  bar->SetFillAmountAnimate(1.0f);
  Seconds(1.25f);
  const float reached = main->fillAmount();
  ASSERT_GT(reached, 0.0f);
  ASSERT_LT(reached, 1.0f);
  bar->SetFillAmountAnimate(0.25f);
  EXPECT_FLOAT_EQ(main->fillAmount(), 0.25f);
  EXPECT_FLOAT_EQ(negative->fillAmount(), reached);
  Seconds(1.5f);
  EXPECT_FLOAT_EQ(negative->fillAmount(), 0.25f);
  EXPECT_FLOAT_EQ(bar->CurrentFill(), 0.25f);
}

// Three seconds would cover the delay and the drain twice over, yet with a scale of 0 none of it
// counts. The whole 1.5 s is still needed afterwards.
TEST_F(ProgressBarTest, TheAnimationStandsStillWhileTimeIsStopped) {
  MakeBar(0.8f);
  bar->SetFillAmountAnimate(0.5f);
  player->SetTimeScale(0.0f);
  Seconds(3.0f);
  EXPECT_FLOAT_EQ(negative->fillAmount(), 0.8f);
  player->SetTimeScale(1.0f);
  Seconds(1.5f);
  EXPECT_FLOAT_EQ(negative->fillAmount(), 0.5f);
}

TEST_F(ProgressBarTest, ABarDestroyedMidAnimationLeavesItsImagesAlone) {
  MakeBar(0.8f);
  // The images outlive the bar.
  for (engine::Image* image : {main, delta, negative}) image->GetTransform()->SetParent(nullptr);
  bar->SetFillAmountAnimate(0.5f);
  // Stops a quarter of a second before the drain would end, so the final second would move the
  // image if the bar's tween lived on.
  Seconds(1.25f);
  const float stood = negative->fillAmount();
  engine::DestroyImmediate(bar->GetGameObject());
  Seconds(1.0f);
  EXPECT_FLOAT_EQ(negative->fillAmount(), stood);
}

// ---- value display ----

class ProgressBarValueDisplayTest : public ProgressBarTest {
 protected:
  // Takes the current bar, so MakeBar has to come first. The references are set while the object
  // is inactive because the display shows the bar's value as soon as it is enabled.
  ProgressBarValueDisplay* MakeDisplay() {
    engine::GameObject* go = Inactive("value");
    text = go->AddComponent<engine::Text>();
    display = go->AddComponent<ProgressBarValueDisplay>();
    display->ProgressBar = bar;
    display->Text = text;
    go->SetActive(true);
    return display;
  }

  engine::Text* text = nullptr;
  ProgressBarValueDisplay* display = nullptr;
};

TEST_F(ProgressBarValueDisplayTest, TheFillIsMappedOntoTheRangeAndRoundedHalfAwayFromZero) {
  MakeBar(0.0f);
  MakeDisplay();
  struct Case {
    float fill;
    float min, max;
    const char* format;
    const char* suffix;
    const char* expected;
  };
  // 0.125 gives 12.5 and must print 13, where rounding half to even would print 12. Fills outside
  // 0 to 1 are clamped, and NaN counts as 0. A range may run backwards: 100 + 0.25 * (0 - 100) =
  // 75.
  const Case cases[] = {
      {0.456f, 0, 100, "0", "%", "46%"},
      {0.125f, 0, 100, "0", "%", "13%"},
      {0.0f, 0, 100, "0", "%", "0%"},
      {1.0f, 0, 100, "0", "%", "100%"},
      {-0.5f, 0, 100, "0", "%", "0%"},
      {3.0f, 0, 100, "0", "%", "100%"},
      {std::nanf(""), 0, 100, "0", "%", "0%"},
      {0.5f, 10, 20, "0.0", " pts", "15.0 pts"},
      {0.25f, 100, 0, "0", "", "75"},
  };
  for (const Case& c : cases) {
    display->RangeMin = c.min;
    display->RangeMax = c.max;
    display->NumberFormat = c.format;
    display->Suffix = c.suffix;
    EXPECT_EQ(display->GetValueString(c.fill), c.expected) << "fill " << c.fill;
  }
}

TEST_F(ProgressBarValueDisplayTest, TheTextFollowsTheBarWhileEnabledOnly) {
  MakeBar(0.8f);
  MakeDisplay();
  EXPECT_EQ(text->text(), "80%");
  bar->SetFillAmountAnimate(0.5f);
  Seconds(1.25f);
  EXPECT_EQ(text->text(), "54%");  // 80 - 30 * 7/8 = 53.75
  Seconds(0.25f);
  EXPECT_EQ(text->text(), "50%");

  // Disabling disconnects the display, so the change to 0.1 goes unseen. Enabling has to read the
  // bar's value itself, since no new signal is sent at that moment.
  display->SetEnabled(false);
  bar->SetFillAmountImmediately(0.1f);
  EXPECT_EQ(text->text(), "50%");
  EXPECT_EQ(bar->SignalCurrentFloatChanged.Count(), 1);  // the fixture's own listener

  display->SetEnabled(true);
  EXPECT_EQ(text->text(), "10%");
  bar->SetFillAmountImmediately(0.2f);
  EXPECT_EQ(text->text(), "20%");
}

// The count falls back to the fixture's own listener. The write that follows would call into the
// destroyed display if its connection were still there.
TEST_F(ProgressBarValueDisplayTest, ADisplayDestroyedBeforeItsBarIsNoLongerCalled) {
  MakeBar(0.8f);
  MakeDisplay();
  engine::DestroyImmediate(display->GetGameObject());
  EXPECT_EQ(bar->SignalCurrentFloatChanged.Count(), 1);
  bar->SetFillAmountImmediately(0.3f);
  EXPECT_FLOAT_EQ(bar->CurrentFill(), 0.3f);
}

}  // namespace
