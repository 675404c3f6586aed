/*
 * Takes panels through jumps and timed slides and checks where they stand, which way they are
 * bound and how many tweens are active. Sideways and scaling panels move by tweens: a jump drops
 * the running one and places the panel at once, while a slide waits its delay and then starts from
 * where the panel stands. The animator kind starts no tween and is judged by the parameters it
 * writes.
 */
#include "interface/panels/slide_in.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/engine/rendering/animator.h"
#include "platform/engine/rendering/animator_controller.h"
#include "platform/engine/ui/rect_transform.h"
#include "platform/tween/tween.h"
#include "tests/interface/widgets/widget_test_support.h"

namespace {

using zindle::SlideIn;
using zindle::SlideInAnimator;
using zindle::SlideInHorizontal;
using zindle::SlideInScale;
using zindle::SlideState;

// A 200-wide panel at anchored (10, 40), under a plain object that places its world x.
class SlideInTest : public widgettest::WidgetTest {
 protected:
  // The panel's world x is the parent x plus the anchored 10. Activation comes last so that the
  // panel wakes with its final size and place, from which its in and out positions follow.
  template <class K>
  K* MakePanel(float parentX = 0.0f, float width = 200.0f) {
    auto* holder = engine::GameObject::Create("holder");
    holder->GetTransform()->SetPosition({parentX, 0.0f, 0.0f});
    auto* go = Inactive("panel", holder->GetTransform());
    rect = engine::RectTransform::Ensure(go);
    rect->SetSizeDelta({width, 80.0f});
    rect->SetAnchoredPosition({10.0f, 40.0f});
    K* panel = go->AddComponent<K>();
    go->SetActive(true);
    return panel;
  }

  float X() const { return rect->anchoredPosition().x; }

  engine::RectTransform* rect = nullptr;
};

// ---- the sideways kind ----

TEST_F(SlideInTest, TheOutPositionIsOffTheNearerSide) {
  struct Case {
    float parentX;
    float width;
    glm::vec2 out;
  };
  // Out lies the width plus 50 away from x 10, and y stays 40. A parent at -13 puts the panel left
  // of 0, so it leaves to the left: 10 - 250 = -240. Otherwise it goes right: 10 + 250 = 260.
  // Without a width the 50 remains: 10 - 50 = -40.
  const Case cases[] = {
      {-13.0f, 200.0f, {-240.0f, 40.0f}},  // world x -3
      {0.0f, 200.0f, {260.0f, 40.0f}},     // world x 10
      {-10.0f, 200.0f, {260.0f, 40.0f}},   // world x 0 counts as the right side
      {-13.0f, 0.0f, {-40.0f, 40.0f}},
  };
  for (const Case& c : cases) {
    auto* panel = MakePanel<SlideInHorizontal>(c.parentX, c.width);
    EXPECT_EQ(panel->InPosition(), glm::vec2(10.0f, 40.0f));
    EXPECT_EQ(panel->OutPosition(), c.out) << "parent x " << c.parentX << " width " << c.width;
  }
}

TEST_F(SlideInTest, SettingAStatePlacesThePanelAtOnce) {
  auto* panel = MakePanel<SlideInHorizontal>();
  EXPECT_EQ(panel->CurrentTargetState, SlideState::In);
  panel->SetStateOut();
  EXPECT_EQ(panel->CurrentTargetState, SlideState::Out);
  EXPECT_EQ(rect->anchoredPosition(), glm::vec2(260.0f, 40.0f));
  panel->SetStateIn();
  EXPECT_EQ(panel->CurrentTargetState, SlideState::In);
  EXPECT_EQ(rect->anchoredPosition(), glm::vec2(10.0f, 40.0f));
}

TEST_F(SlideInTest, ASlideWaitsItsDelayAndArrivesAfterTheDuration) {
  auto* panel = MakePanel<SlideInHorizontal>();
  // The slide itself takes 0.5 s: at 0.25 s the panel has not moved, at 0.5 s it is under way, and
  // at 0.75 s it rests with its tween gone.
  panel->SetSlideInDelay(0.25f);
  panel->SetStateOut();
  panel->TweenSlideIn();
  Seconds(0.25f);
  EXPECT_FLOAT_EQ(X(), 260.0f);
  Seconds(0.25f);
  EXPECT_LT(X(), 260.0f);
  Seconds(0.25f);
  EXPECT_EQ(rect->anchoredPosition(), glm::vec2(10.0f, 40.0f));
  EXPECT_FALSE(engine::Tweens::IsTweening(rect));
}

TEST_F(SlideInTest, AskingTwiceForTheSameDirectionKeepsTheRunningSlide) {
  auto* panel = MakePanel<SlideInHorizontal>();
  panel->SetSlideInDelay(0.25f);
  panel->SetStateOut();
  panel->TweenSlideIn();
  Seconds(0.5f);
  const float midway = X();
  panel->TweenSlideIn();
  EXPECT_FLOAT_EQ(X(), midway);
  EXPECT_EQ(engine::Tweens::TotalActive(), 1);
  // Had the second request started over, the delay would hold the panel here.
  Seconds(0.25f);
  EXPECT_FLOAT_EQ(X(), 10.0f);

  // The same holds after arrival: a panel that is already in starts no new tween.
  panel->TweenSlideIn();
  EXPECT_EQ(engine::Tweens::TotalActive(), 0);
}

TEST_F(SlideInTest, ASlideOutDropsAPendingSlideInAndWaitsItsOwnDelay) {
  auto* panel = MakePanel<SlideInHorizontal>();
  panel->SetSlideInDelay(1.0f);
  panel->SetSlideOutDelay(0.25f);
  panel->SetStateOut();
  panel->TweenSlideIn();
  Seconds(0.5f);
  // The slide-in is still in its 1 s delay and is replaced, not joined, by the slide-out. Had it
  // survived, it would have moved the panel during the two seconds below.
  panel->TweenSlideOut();
  EXPECT_EQ(panel->CurrentTargetState, SlideState::Out);
  EXPECT_EQ(engine::Tweens::TotalActive(), 1);
  Seconds(2.0f);
  EXPECT_FLOAT_EQ(X(), 260.0f);
  EXPECT_EQ(engine::Tweens::TotalActive(), 0);

  // From in: the slide-out holds for its delay, then goes.
  panel->SetStateIn();
  panel->TweenSlideOut();
  Seconds(0.25f);
  EXPECT_FLOAT_EQ(X(), 10.0f);
  Seconds(0.5f);
  EXPECT_FLOAT_EQ(X(), 260.0f);
}

TEST_F(SlideInTest, TurningBackMidwayStartsFromWhereThePanelStands) {
  auto* panel = MakePanel<SlideInHorizontal>();
  panel->SlideInTween = engine::Ease::Linear;
  panel->SlideOutTween = engine::Ease::Linear;
  panel->SetStateOut();
  panel->TweenSlideIn();
  // Linear easing gives exact midpoints: 260 - 125 = 135 on the way in. The way back is shorter
  // but still takes the full 0.5 s, so after half of it the panel is midway between 135 and 260,
  // at 197.5.
  Seconds(0.25f);
  EXPECT_FLOAT_EQ(X(), 135.0f);
  panel->TweenSlideOut();
  Seconds(0.25f);
  EXPECT_FLOAT_EQ(X(), 197.5f);
  Seconds(0.25f);
  EXPECT_FLOAT_EQ(X(), 260.0f);
}

TEST_F(SlideInTest, SettingAStateStopsARunningSlide) {
  auto* panel = MakePanel<SlideInHorizontal>();
  panel->SetStateOut();
  panel->TweenSlideIn();
  Seconds(0.25f);
  panel->SetStateOut();
  // A tween left running would have brought the panel to x 10 within this second.
  Seconds(1.0f);
  EXPECT_FLOAT_EQ(X(), 260.0f);
  EXPECT_EQ(panel->CurrentTargetState, SlideState::Out);
}

TEST_F(SlideInTest, TheDefaultEasesOvershootComingInAndBackUpGoingOut) {
  auto* panel = MakePanel<SlideInHorizontal>();
  panel->SetStateOut();
  panel->TweenSlideIn();
  // Four frames cover the whole slide. In has the smaller x, so an overshoot shows as a value
  // below 10. Sliding out also dips below 10 first, away from its goal.
  float lowest = X();
  for (int i = 0; i < 4; ++i) {
    Frames(1);
    lowest = std::min(lowest, X());
  }
  EXPECT_LT(lowest, 10.0f);
  EXPECT_FLOAT_EQ(X(), 10.0f);

  panel->TweenSlideOut();
  Frames(1);
  EXPECT_LT(X(), 10.0f);
  Seconds(0.5f);
  EXPECT_FLOAT_EQ(X(), 260.0f);
}

TEST_F(SlideInTest, SlidesStandStillWhileTimeIsStopped) {
  auto* panel = MakePanel<SlideInHorizontal>();
  panel->SetStateOut();
  panel->TweenSlideIn();
  // Slides run on scaled time: frames still pass at scale 0, but the panel holds until the scale
  // is back at 1.
  player->SetTimeScale(0.0f);
  Seconds(1.0f);
  EXPECT_FLOAT_EQ(X(), 260.0f);
  player->SetTimeScale(1.0f);
  Seconds(0.5f);
  EXPECT_FLOAT_EQ(X(), 10.0f);
}

// ---- the scaling kind ----

TEST_F(SlideInTest, TheScalingKindGrowsInAndShrinksOut) {
  auto* panel = MakePanel<SlideInScale>();
  panel->SetStateOut();
  EXPECT_EQ(panel->GetTransform()->localScale(), glm::vec3(0.0f));
  panel->TweenSlideIn();
  Seconds(0.25f);
  EXPECT_GT(panel->GetTransform()->localScale().x, 0.0f);
  EXPECT_EQ(panel->GetTransform()->localScale().x, panel->GetTransform()->localScale().z);
  Seconds(0.25f);
  EXPECT_EQ(panel->GetTransform()->localScale(), glm::vec3(1.0f));

  panel->TweenSlideOut();
  Seconds(0.25f);
  // The jump restores full size in mid-shrink, and the wait shows that the shrinking tween does
  // not carry on to 0.
  panel->SetStateIn();
  Seconds(0.5f);
  EXPECT_EQ(panel->GetTransform()->localScale(), glm::vec3(1.0f));
  panel->TweenSlideOut();
  Seconds(0.5f);
  EXPECT_EQ(panel->GetTransform()->localScale(), glm::vec3(0.0f));
}

// ---- the animator kind ----

class SlideInAnimatorTest : public SlideInTest {
 protected:
  // The controller declares both parameters, so writes to them count as applied, which Writes
  // checks.
  SlideInAnimator* MakeAnimated(bool invert) {
    auto* panel = MakePanel<SlideInAnimator>();
    auto* animator = panel->GetGameObject()->AddComponent<engine::Animator>();
    engine::AnimatorController c;
    c.AddParameter("Shown", engine::AnimatorControllerParameterType::Bool);
    c.AddParameter("Skip", engine::AnimatorControllerParameterType::Trigger);
    c.AddState("Idle");
    animator->SetRuntimeAnimatorController(std::move(c));
    panel->Animator = animator;
    panel->AnimatorStateBool = zindle::AnimatorParameter("Shown");
    panel->AnimatorSkipTrigger = zindle::AnimatorParameter("Skip");
    panel->Invert = invert;
    return panel;
  }

  // The animator's writes as "Shown=1", "Skip!" (fired) and "Skip-" (reset), then forgotten.
  static std::vector<std::string> Writes(SlideInAnimator* panel) {
    std::vector<std::string> out;
    for (const auto& w : panel->Animator->ParameterWrites()) {
      EXPECT_TRUE(w.applied) << w.name;
      switch (w.kind) {
        case engine::AnimatorParameterWrite::Kind::Bool:
          out.push_back(w.name + "=" + (w.value != 0.0f ? "1" : "0"));
          break;
        case engine::AnimatorParameterWrite::Kind::Trigger:
          out.push_back(w.name + "!");
          break;
        case engine::AnimatorParameterWrite::Kind::ResetTrigger:
          out.push_back(w.name + "-");
          break;
        // An unexpected kind of write becomes an entry that no test lists, so the comparison
        // fails.
        default:
          out.push_back("?");
      }
    }
    // Each call thus answers with the writes made since the previous one.
    panel->Animator->ClearParameterWrites();
    return out;
  }
};

TEST_F(SlideInAnimatorTest, TheBoolFollowsTheStateInvertedWhenAskedAndJumpsSkipTheAnimation) {
  using W = std::vector<std::string>;
  for (bool invert : {false, true}) {
    SCOPED_TRACE(invert ? "inverted" : "plain");
    auto* panel = MakeAnimated(invert);
    const std::string in = invert ? "Shown=0" : "Shown=1";
    const std::string out = invert ? "Shown=1" : "Shown=0";
    // A jump writes the bool and then fires the skip. A slide resets the skip before it writes the
    // bool, so a skip from an earlier jump does not stay set. Repeating the same request writes
    // nothing.
    panel->SetStateOut();
    EXPECT_EQ(Writes(panel), (W{out, "Skip!"}));
    panel->TweenSlideIn();
    EXPECT_EQ(Writes(panel), (W{"Skip-", in}));
    panel->TweenSlideIn();
    EXPECT_EQ(Writes(panel), W{});
    panel->TweenSlideOut();
    EXPECT_EQ(Writes(panel), (W{"Skip-", out}));
    panel->SetStateIn();
    EXPECT_EQ(Writes(panel), (W{in, "Skip!"}));
    // The animator does the moving here, even for slides.
    EXPECT_EQ(engine::Tweens::TotalActive(), 0);
  }
}

TEST_F(SlideInAnimatorTest, WithoutAnAnimatorOnlyTheStateChanges) {
  // MakePanel links no animator, so both calls have to cope without one.
  auto* panel = MakePanel<SlideInAnimator>();
  panel->SetStateOut();
  panel->TweenSlideIn();
  EXPECT_EQ(panel->CurrentTargetState, SlideState::In);
}

}  // namespace
