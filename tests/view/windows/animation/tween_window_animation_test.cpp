// Tween animation assets, the presets controller and the tween segments: timing, time scale,
// backward play, the flip flags, the closed look, finishing by kill-complete, and the frame delay.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/engine/transform.h"
#include "platform/engine/ui/canvas_group.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/rect_transform.h"
#include "tests/view/windows/animation/window_animation_fixture.h"
#include "view/tree/view_cast_error.h"
#include "view/windows/animation/a_window_animation_segment.h"
#include "view/windows/animation/tween_animations.h"
#include "view/windows/animation/tween_window_animation.h"
#include "view/windows/animation/window_animation_controller.h"
#include "view/windows/animation/window_animation_state.h"

namespace {

using windowanimtest::Events;
using zindle::MinMaxPair;
using zindle::TweenCanvasGroupAnimation;
using zindle::TweenScaleAnimation;
using zindle::TweenWindowAnimationPreset;
using zindle::WindowAnimationPresetsController;
using zindle::WindowAnimationState;

// Frames are 1/16 s long, a value that binary floats hold exactly, as they do the quarter and half
// second durations used here. That is why many end values can be compared with exact equality.
class TweenAnimationTest : public windowanimtest::WindowAnimationTest {
 protected:
  // Assets live as long as the test; they are handed out by handle.
  template <class T>
  T* Asset() {
    auto made = std::make_unique<T>();
    T* raw = made.get();
    // Presets have no easing of their own, so the branch is compiled for animations only. The
    // linear ease makes a value proportional to the time passed, which the halfway checks rely on.
    if constexpr (std::is_base_of_v<zindle::ATweenAnimation, T>) {
      raw->OpenEaseType = zindle::EaseType::TweenEase;
      raw->OpenEase = engine::Ease::Linear;
    }
    // Only the owning pointer moves into the vector, also when the vector grows later, so the raw
    // pointer returned here stays valid until the fixture is gone.
    assets.push_back(std::move(made));
    return raw;
  }

  // Min of the duration is the wait before the movement and Max is the moment it ends, both
  // counted from the start. {0.125, 0.375} therefore waits 0.125 s and moves for 0.25 s.
  TweenCanvasGroupAnimation* Fade(MinMaxPair duration, float from = 0.0f, float to = 1.0f) {
    auto* a = Asset<TweenCanvasGroupAnimation>();
    a->Duration = duration;
    a->StartAlpha = from;
    a->EndAlpha = to;
    return a;
  }

  TweenWindowAnimationPreset* Preset(std::vector<zindle::ATweenAnimation*> content) {
    auto* p = Asset<TweenWindowAnimationPreset>();
    for (auto* a : content) p->Content.emplace_back(a);
    return p;
  }

  // Replaces group, so Alpha() reads the part created last. Tests that loop over cases depend on
  // this: each new part makes the checks follow the new target and not the one of the case before.
  engine::GameObject* Part(const char* name = "content") {
    engine::GameObject* go = engine::GameObject::Create(name);
    group = go->AddComponent<engine::CanvasGroup>();
    return go;
  }

  // A presets controller on its own object with content, inactive while it is wired.
  WindowAnimationPresetsController* Controller(TweenWindowAnimationPreset* open, TweenWindowAnimationPreset* close = nullptr,
                                               int delay = 0) {
    content = Part();
    engine::GameObject* window = engine::GameObject::Create("window");
    window->SetActive(false);
    auto* c = window->AddComponent<WindowAnimationPresetsController>();
    c->Content = content;
    c->OpenAnimationPreset = open;
    c->CloseAnimationPreset = close;
    c->OpenAnimationFramesDelay = delay;
    window->SetActive(true);
    // Adds "open signal" and "close signal" to the events, next to the entries that Note writes
    // from the callbacks. The two together show the order: on opening the callback comes before
    // the signal, on closing the signal comes first.
    Listen(c);
    return c;
  }

  float Alpha() const { return group->alpha(); }

  std::vector<std::unique_ptr<engine::ScriptableObject>> assets;
  engine::GameObject* content = nullptr;
  engine::CanvasGroup* group = nullptr;
};

// ---- the assets ----

TEST_F(TweenAnimationTest, ATimeWindowFromMinToMaxWaitsForMinAndMovesForTheRest) {
  struct Case {
    MinMaxPair duration;
    int framesStill;  // frames of 1/16 s before it moves
    int framesToEnd;
  };
  // {0.25, 0.5}: waits 0.25 s and moves for 0.25 s; {0, 0.5}: moves at once for 0.5 s; a Max
  // below Min is a tween of no length after the wait.
  for (const Case c : {Case{{0.25f, 0.5f}, 4, 8}, Case{{0.0f, 0.5f}, 0, 8}, Case{{0.25f, 0.125f}, 3, 4}}) {
    SCOPED_TRACE(std::to_string(c.duration.Min) + ".." + std::to_string(c.duration.Max));
    events.clear();
    engine::GameObject* target = Part();
    Fade(c.duration)->Animate(target, Note("complete"), 1.0f);
    // The start value is in place as soon as Animate returns, before any frame and also while the
    // tween is still waiting.
    EXPECT_EQ(Alpha(), 0.0f);
    Frames(c.framesStill);
    EXPECT_EQ(Alpha(), 0.0f);
    Frames(c.framesToEnd - c.framesStill - 1);
    EXPECT_TRUE(events.empty());
    // The third case has no frame between standing still and the end: it stands at frame 3 and has
    // jumped to the end at frame 4, when its wait of 0.25 s is over. There is no partly moved
    // value to look at.
    if (c.framesToEnd - c.framesStill > 1) {
      EXPECT_GT(Alpha(), 0.0f);
    }
    Frames(1);
    EXPECT_EQ(events, (Events{"complete"}));
    EXPECT_EQ(Alpha(), 1.0f);
  }
}

TEST_F(TweenAnimationTest, ATwoTenthsDelayIsFollowedByThreeTenthsOfMovement) {
  engine::GameObject* target = Part();
  engine::Tween t = Fade({0.2f, 0.5f})->Animate(target, nullptr, 1.0f);
  EXPECT_FLOAT_EQ(t.Delay(), 0.2f);
  EXPECT_FLOAT_EQ(t.Duration(), 0.3f);
  Frames(3);  // 0.1875 s
  EXPECT_EQ(Alpha(), 0.0f);
  Frames(1);  // 0.25 s: 0.05 s into the move
  EXPECT_NEAR(Alpha(), 0.05f / 0.3f, 1e-4f);
}

TEST_F(TweenAnimationTest, AnimateBackShowsTheEndAtOnceAndRewindsToTheStart) {
  engine::GameObject* target = Part();
  auto* fade = Fade({0.0f, 0.25f});
  // Backward play begins from the end value at once and runs down to the start: 1 at the call, 0.5
  // after two of the four frames, 0 at the fourth. Reaching the start counts as completion, so the
  // callback runs and the tween is no longer active.
  engine::Tween t = fade->AnimateBack(target, Note("rewound"), 1.0f);
  EXPECT_EQ(Alpha(), 1.0f);
  EXPECT_TRUE(t.IsBackwards());
  Frames(2);
  EXPECT_NEAR(Alpha(), 0.5f, 1e-5f);
  EXPECT_TRUE(events.empty());
  Frames(2);
  EXPECT_EQ(Alpha(), 0.0f);
  EXPECT_EQ(events, (Events{"rewound"}));
  EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenAnimationTest, TimeScaleStretchesDurationAndStartDelayButNotTheReverseDelay) {
  auto* fade = Fade({0.125f, 0.375f});
  fade->ReverseDelay = 0.25f;
  WindowAnimationPresetsController* c = Controller(Preset({fade}));
  // Doubles the wait from 0.125 to 0.25 s and the movement from 0.25 to 0.5 s, so the opening
  // takes 4 + 8 = 12 frames.
  c->TimeScale = 2.0f;

  c->StartOpenAnimation(Note("opened"));
  Frames(4);  // the start delay, 0.25 s
  EXPECT_EQ(Alpha(), 0.0f);
  Frames(7);
  EXPECT_TRUE(events.empty());
  Frames(1);  // 0.25 s of delay and 0.5 s of movement
  EXPECT_EQ(events, (Events{"opened", "open signal"}));

  events.clear();
  // The close plays the same tween backward after its reverse delay of 0.25 s, which is not
  // doubled: 4 frames of waiting and 8 of movement. The scaled start delay is not added at the
  // end, or the close would take 16 frames.
  c->StartCloseAnimation(Note("closed"));
  Frames(4);  // the reverse delay, unscaled
  EXPECT_EQ(Alpha(), 1.0f);
  Frames(1);
  EXPECT_NEAR(Alpha(), 1.0f - 0.0625f / 0.5f, 1e-5f);
  Frames(6);
  EXPECT_TRUE(events.empty());
  Frames(1);
  EXPECT_EQ(events, (Events{"close signal", "closed"}));
  EXPECT_EQ(Alpha(), 0.0f);
}

TEST_F(TweenAnimationTest, UnscaledAnimationsIgnoreTheTimeScale) {
  engine::GameObject* target = Part();
  auto* fade = Fade({0.0f, 0.25f});
  fade->TimeScaleIndependent = true;
  // Scaled time stands still from here on, so only a tween that runs on unscaled time can finish
  // in the four frames below. This is the player's time scale and not the factor passed to
  // Animate.
  player->SetTimeScale(0.0f);
  fade->Animate(target, Note("complete"), 1.0f);
  Frames(4);
  EXPECT_EQ(events, (Events{"complete"}));
}

// Runs several kinds on one object to show that they do not disturb each other. The anchored
// position is just set and not animated, so the translate tween has the position to itself, and
// the alpha tween must leave red, green and blue as they were.
TEST_F(TweenAnimationTest, TheKindsWriteTheirOwnProperty) {
  engine::RectTransform* rect = engine::RectTransform::Create("rect");
  engine::GameObject* go = rect->GetGameObject();
  auto* image = go->AddComponent<engine::Image>();
  image->SetColor({0.25f, 0.5f, 0.75f, 1.0f});

  auto* pos = Asset<zindle::TweenAnchoredPos3DAnimation>();
  pos->StartState = {1, 2, 3};
  pos->EndState = {4, 5, 6};
  pos->SetToStartState(go);
  EXPECT_EQ(rect->anchoredPosition3D(), glm::vec3(1, 2, 3));

  auto* scale = Asset<TweenScaleAnimation>();
  scale->SetToStartState(go);
  EXPECT_EQ(go->GetTransform()->localScale(), glm::vec3(1.0f));
  scale->SetToEndState(go);
  EXPECT_EQ(go->GetTransform()->localScale(), glm::vec3(0.0f));

  auto* move = Asset<zindle::TweenTranslateAnimation>();
  move->EndState = {7, 8, 9};
  move->Animate(go, nullptr, 1.0f);
  auto* alpha = Asset<zindle::TweenGraphicAlphaAnimation>();
  alpha->Duration = {0.0f, 0.25f};
  alpha->EndAlpha = 0.5f;
  alpha->Animate(go, nullptr, 1.0f);
  EXPECT_EQ(image->color().a, 0.0f);
  auto* turn = Asset<zindle::TweenRotateAnimation>();
  turn->StartState = {0, 0, 0};
  turn->EndState = {0, 90, 0};
  turn->Animate(go, nullptr, 1.0f);
  Frames(16);

  EXPECT_EQ(go->GetTransform()->localPosition(), glm::vec3(7, 8, 9));
  EXPECT_EQ(image->color(), glm::vec4(0.25f, 0.5f, 0.75f, 0.5f));
  EXPECT_NEAR(go->GetTransform()->localEulerAngles().y, 90.0f, 1e-3f);
}

TEST_F(TweenAnimationTest, AnAnchoredPositionNeedsARectangleTransform) {
  engine::GameObject* plain = Part("plain");
  auto* pos = Asset<zindle::TweenAnchoredPos3DAnimation>();
  // A plain object has no RectTransform. Both the direct jump and the start of a tween report that
  // with the same exception instead of passing over the target in silence.
  EXPECT_THROW(pos->SetToStartState(plain), zindle::ViewCastError);
  EXPECT_THROW(pos->Animate(plain, nullptr, 1.0f), zindle::ViewCastError);
}

TEST_F(TweenAnimationTest, ADefaultCurveStillMoves) {
  engine::GameObject* target = Part();
  // Built directly and not through Asset, which would replace the easing with a linear one. The
  // asset's own defaults must bring the alpha to the middle at half time.
  TweenCanvasGroupAnimation fade;
  fade.Duration = {0.0f, 0.5f};
  fade.Animate(target, nullptr, 1.0f);
  Frames(4);
  EXPECT_NEAR(Alpha(), 0.5f, 1e-5f);
}

// ---- the presets controller ----

TEST_F(TweenAnimationTest, AFadePresetOpensForwardAndClosesInReverse) {
  WindowAnimationPresetsController* c = Controller(Preset({Fade({0.0f, 0.25f})}), nullptr, 2);
  EXPECT_TRUE(c->IsOpened());
  // Makes the object look open, so that the drop to 0 in the next call is seen to come from the
  // start of the opening and not from the value it already had.
  group->SetAlpha(1.0f);
  EXPECT_TRUE(c->StartOpenAnimation(Note("opened")));
  // The closed look shows during the frame delay.
  EXPECT_EQ(Alpha(), 0.0f);
  EXPECT_EQ(c->GetWindowAnimationState(), WindowAnimationState::Opening);
  // The two frames of delay pass before a tween exists. The fade then needs four frames more, so
  // the opening ends on the sixth frame after the call.
  Frames(2);
  EXPECT_EQ(c->CurrentTweeners().size(), 1u);
  Frames(4);
  EXPECT_EQ(events, (Events{"opened", "open signal"}));
  EXPECT_EQ(Alpha(), 1.0f);
  EXPECT_TRUE(c->CurrentTweeners().empty());

  events.clear();
  EXPECT_TRUE(c->StartCloseAnimation(Note("closed")));
  EXPECT_EQ(c->GetWindowAnimationState(), WindowAnimationState::Closing);
  Frames(2);
  EXPECT_NEAR(Alpha(), 0.5f, 1e-5f);
  Frames(2);
  EXPECT_EQ(events, (Events{"close signal", "closed"}));
  EXPECT_EQ(Alpha(), 0.0f);
  EXPECT_EQ(c->GetWindowAnimationState(), WindowAnimationState::Closed);
}

TEST_F(TweenAnimationTest, TheFlipFlagsChooseTheDirectionOfEachPreset) {
  struct Case {
    const char* name;
    bool flipOpen;
    bool withClosePreset;
    bool flipClose;
    float openFrom, openTo, closeFrom, closeTo;
  };
  // The open preset fades 0 to 1 and the close preset 0.5 to 0.25. A flip plays its preset from
  // end to start. Without a close preset the close undoes what the opening did, so the flipped
  // opening 1 to 0 is followed by a close from 0 to 1.
  const Case cases[] = {
      {"plain", false, false, false, 0.0f, 1.0f, 1.0f, 0.0f},
      {"open flipped, no close preset", true, false, false, 1.0f, 0.0f, 0.0f, 1.0f},
      {"close preset", false, true, false, 0.0f, 1.0f, 0.5f, 0.25f},
      {"close preset flipped", false, true, true, 0.0f, 1.0f, 0.25f, 0.5f},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    WindowAnimationPresetsController* c =
        Controller(Preset({Fade({0.0f, 0.25f})}), k.withClosePreset ? Preset({Fade({0.0f, 0.25f}, 0.5f, 0.25f)}) : nullptr);
    c->FlipOpenAnimation = k.flipOpen;
    c->FlipCloseAnimation = k.flipClose;
    c->StartOpenAnimation(nullptr);
    EXPECT_EQ(Alpha(), k.openFrom);
    Frames(4);
    EXPECT_EQ(Alpha(), k.openTo);
    ASSERT_TRUE(c->IsOpened());
    c->StartCloseAnimation(nullptr);
    EXPECT_EQ(Alpha(), k.closeFrom);
    Frames(4);
    EXPECT_EQ(Alpha(), k.closeTo);
    EXPECT_EQ(c->GetWindowAnimationState(), WindowAnimationState::Closed);
  }
}

// The jumps use the same choice of ends as the animations but start no tween. With the flip set,
// opened is the fade's start at 0 and closed its end at 1, and the controller's state changes
// along with the look.
TEST_F(TweenAnimationTest, TheJumpsFollowTheFlipFlags) {
  WindowAnimationPresetsController* c = Controller(Preset({Fade({0.0f, 0.25f}, 0.0f, 1.0f)}));
  c->SetToOpenedState();
  EXPECT_EQ(Alpha(), 1.0f);
  c->SetToClosedState();
  EXPECT_EQ(Alpha(), 0.0f);
  c->FlipOpenAnimation = true;
  c->SetToOpenedState();
  EXPECT_EQ(Alpha(), 0.0f);
  EXPECT_TRUE(c->IsOpened());
  c->SetToClosedState();
  EXPECT_EQ(Alpha(), 1.0f);
  EXPECT_EQ(c->GetWindowAnimationState(), WindowAnimationState::Closed);
}

TEST_F(TweenAnimationTest, TheClosedLookPutsBackWhatOnlyTheCloseMovedAndTheOpenPresetWinsTheRest) {
  auto* shrink = Asset<TweenScaleAnimation>();
  shrink->Duration = {0.0f, 0.25f};
  shrink->StartState = glm::vec3(1.0f);
  shrink->EndState = glm::vec3(0.5f);
  auto* closeFade = Fade({0.0f, 0.25f}, 0.75f, 0.25f);
  WindowAnimationPresetsController* c = Controller(Preset({Fade({0.0f, 0.25f})}), Preset({shrink, closeFade}));
  c->StartCloseAnimation(nullptr);
  Frames(4);
  ASSERT_EQ(content->GetTransform()->localScale(), glm::vec3(0.5f));
  ASSERT_EQ(Alpha(), 0.25f);

  // The close preset is put back to its start first, scale 1 and alpha 0.75, and the open preset's
  // start at alpha 0 is left on top. With the open preset alone the content would stay at half
  // size and reopen shrunken.
  c->SetToClosedState();
  EXPECT_EQ(content->GetTransform()->localScale(), glm::vec3(1.0f));
  // Both presets move the alpha; the open preset's closed look is the one left.
  EXPECT_EQ(Alpha(), 0.0f);
}

TEST_F(TweenAnimationTest, FinishingAReverseCloseKillsItWithCompletionAndTheCloseEnds) {
  // Two tweens on the same alpha, one of them with a wait, so the close is finished while both are
  // under way. It must still report once, not once for each tween, and leave no tween active.
  WindowAnimationPresetsController* c = Controller(Preset({Fade({0.0f, 0.5f}), Fade({0.25f, 0.5f})}));
  c->StartCloseAnimation(Note("closed"));
  Frames(1);
  ASSERT_EQ(c->CurrentTweeners().size(), 2u);
  c->FinishAnimation();
  EXPECT_EQ(events, (Events{"close signal", "closed"}));
  EXPECT_EQ(Alpha(), 0.0f);
  EXPECT_EQ(c->GetWindowAnimationState(), WindowAnimationState::Closed);
  EXPECT_EQ(engine::Tweens::TotalActive(), 0);
}

TEST_F(TweenAnimationTest, FinishingAnOpeningCompletesItsTweens) {
  WindowAnimationPresetsController* c = Controller(Preset({Fade({0.0f, 0.5f})}));
  c->StartOpenAnimation(Note("opened"));
  Frames(1);
  // Called after one of the eight frames. The tween is carried to its end value at once, and the
  // callback and the signal run inside this call.
  c->FinishAnimation();
  EXPECT_EQ(events, (Events{"opened", "open signal"}));
  EXPECT_EQ(Alpha(), 1.0f);
}

TEST_F(TweenAnimationTest, FinishingDuringTheFrameDelayOpensAtOnceAndNoTweenStartsLater) {
  WindowAnimationPresetsController* c = Controller(Preset({Fade({0.0f, 0.25f})}), nullptr, 2);
  c->StartOpenAnimation(Note("opened"));
  Frames(1);
  ASSERT_TRUE(c->IsStartPending());
  // There is no tween to complete yet, so finishing has to apply the opened look itself and also
  // cancel the pending start.
  c->FinishAnimation();
  EXPECT_EQ(events, (Events{"opened", "open signal"}));
  EXPECT_EQ(Alpha(), 1.0f);
  EXPECT_TRUE(c->IsOpened());

  // One frame of delay and four of fading were left, so six frames are enough for a start that was
  // not cancelled to show up as a tween, a changed alpha or a second report.
  Frames(6);
  EXPECT_TRUE(c->CurrentTweeners().empty());
  EXPECT_EQ(engine::Tweens::TotalActive(), 0);
  EXPECT_EQ(events.size(), 2u);
  EXPECT_EQ(Alpha(), 1.0f);
}

TEST_F(TweenAnimationTest, DestroyingTheControllerFinishesItsAnimation) {
  WindowAnimationPresetsController* c = Controller(Preset({Fade({0.0f, 0.5f})}));
  c->StartCloseAnimation(Note("closed"));
  // The owner of the callback must not be left waiting: destroying the controller in the middle of
  // a close still delivers the signal and the callback before this call returns.
  engine::DestroyImmediate(c->GetGameObject());
  EXPECT_EQ(events, (Events{"close signal", "closed"}));
  EXPECT_EQ(engine::Tweens::TotalActive(), 0);
}

TEST_F(TweenAnimationTest, WithoutPresetsTheStartsFinishAtOnceAndAnswerFalse) {
  WindowAnimationPresetsController* c = Controller(nullptr);
  // False here means that nothing was animated, not that the request was refused. The callback,
  // the signal and the change of state still take place, so callers need not handle a missing
  // preset themselves.
  EXPECT_FALSE(c->StartOpenAnimation(Note("opened")));
  EXPECT_EQ(events, (Events{"opened", "open signal"}));
  events.clear();
  EXPECT_FALSE(c->StartCloseAnimation(Note("closed")));
  EXPECT_EQ(events, (Events{"close signal", "closed"}));
  EXPECT_EQ(c->GetWindowAnimationState(), WindowAnimationState::Closed);
}

TEST_F(TweenAnimationTest, AnOpenPresetOfEmptyListsEndsTheOpeningInsideTheCall) {
  WindowAnimationPresetsController* c = Controller(Preset({}), nullptr, 2);
  // A preset that exists but is empty answers true, unlike a missing one. With no tween to wait
  // for, the opening ends inside the call and the two frames of delay are not waited out.
  EXPECT_TRUE(c->StartOpenAnimation(Note("opened")));
  EXPECT_EQ(events, (Events{"opened", "open signal"}));
  EXPECT_EQ(c->GetOpenAnimationCount(), 0);
}

TEST_F(TweenAnimationTest, PartsNotSetAndAbsentEntriesAreLeftOut) {
  auto* open = Preset({Fade({0.0f, 0.25f})});
  // Of three entries one counts. This one is empty, and the Background entry below has an
  // animation but no object to play on, because Controller sets just the content part.
  open->Content.emplace_back();
  open->Background.emplace_back(Fade({0.0f, 0.25f}));
  WindowAnimationPresetsController* c = Controller(open);
  EXPECT_EQ(c->GetOpenAnimationCount(), 1);
  c->StartOpenAnimation(Note("opened"));
  EXPECT_EQ(c->CurrentTweeners().size(), 1u);
  Frames(4);
  EXPECT_EQ(events, (Events{"opened", "open signal"}));
}

// ---- the tween segments ----

TEST_F(TweenAnimationTest, ATweenSegmentOpensForwardClosesBackwardAndRefusesTheStateItIsIn) {
  engine::GameObject* target = Part();
  auto* s = engine::GameObject::Create("segment")->AddComponent<zindle::WindowTweenSegment>();
  s->AnimationTarget = target;
  s->TweenAnimation = Fade({0.0f, 0.25f});
  s->OnOpenAnimationFinishedSignal().Connect(this, [this] { events.push_back("open report"); });
  s->OnCloseAnimationFinishedSignal().Connect(this, [this] { events.push_back("close report"); });

  // A segment starts as opened, so opening it is refused with false and without a report. A close
  // is refused in the same way while one is already running, as the second StartCloseAnimation
  // below shows.
  EXPECT_FALSE(s->StartOpenAnimation());
  EXPECT_FALSE(s->TestOpenAnimation());
  EXPECT_TRUE(events.empty());

  EXPECT_TRUE(s->StartCloseAnimation());
  EXPECT_EQ(Alpha(), 1.0f);
  EXPECT_FALSE(s->StartCloseAnimation());
  Frames(4);
  EXPECT_EQ(events, (Events{"close report"}));
  EXPECT_EQ(Alpha(), 0.0f);
  EXPECT_FALSE(s->CurrentTweener().IsActive());

  EXPECT_TRUE(s->StartOpenAnimation());
  // Ends the opening before a frame has run. The value jumps to the end and the report comes once,
  // just as if the time had passed.
  s->FinishAnimation();
  EXPECT_EQ(events, (Events{"close report", "open report"}));
  EXPECT_EQ(Alpha(), 1.0f);
  EXPECT_EQ(s->AnimationState(), WindowAnimationState::Opened);
}

TEST_F(TweenAnimationTest, TweenSegmentsReportOnceAllTheirTweensHaveEnded) {
  engine::GameObject* target = Part();
  auto* s = engine::GameObject::Create("segment")->AddComponent<zindle::WindowTweenSegments>();
  s->AnimationTarget = target;
  auto* grow = Asset<TweenScaleAnimation>();
  grow->Duration = {0.0f, 0.5f};
  grow->StartState = glm::vec3(0.0f);
  grow->EndState = glm::vec3(1.0f);
  // The empty entry in the middle must be skipped and not waited for. The fade ends after 4 frames
  // and the scale after 8, so the single report is due at frame 8, when the last tween has ended.
  s->TweenAnimations = {engine::Ref<zindle::ATweenAnimation>(Fade({0.0f, 0.25f})), {},
                        engine::Ref<zindle::ATweenAnimation>(grow)};
  s->OnOpenAnimationFinishedSignal().Connect(this, [this] { events.push_back("open report"); });
  s->OnCloseAnimationFinishedSignal().Connect(this, [this] { events.push_back("close report"); });

  s->SetToClosedState();
  EXPECT_EQ(Alpha(), 0.0f);
  EXPECT_TRUE(s->StartOpenAnimation());
  Frames(4);
  EXPECT_TRUE(events.empty());
  Frames(4);
  EXPECT_EQ(events, (Events{"open report"}));
  EXPECT_EQ(target->GetTransform()->localScale(), glm::vec3(1.0f));

  EXPECT_TRUE(s->StartCloseAnimation());
  // Finishing ends both tweens in one call. Played backward they land on their start values, alpha
  // 0 and scale 0, and the two endings still give one report.
  s->FinishAnimation();
  EXPECT_EQ(events, (Events{"open report", "close report"}));
  EXPECT_EQ(Alpha(), 0.0f);
  EXPECT_EQ(target->GetTransform()->localScale(), glm::vec3(0.0f));
}

TEST_F(TweenAnimationTest, SegmentsWithNothingToAnimateReportAtOnce) {
  auto* one = engine::GameObject::Create("one")->AddComponent<zindle::WindowTweenSegment>();
  auto* many = engine::GameObject::Create("many")->AddComponent<zindle::WindowTweenSegments>();
  // The list needs its type written out, because two different pointer types in bare braces would
  // give the loop no common type to deduce. Close comes before open in the body since a segment
  // refuses to open when it is already opened.
  for (zindle::AWindowAnimationSegment* s : std::vector<zindle::AWindowAnimationSegment*>{one, many}) {
    events.clear();
    s->OnCloseAnimationFinishedSignal().Connect(this, [this] { events.push_back("close report"); });
    s->OnOpenAnimationFinishedSignal().Connect(this, [this] { events.push_back("open report"); });
    EXPECT_TRUE(s->StartCloseAnimation());
    EXPECT_TRUE(s->StartOpenAnimation());
    EXPECT_EQ(events, (Events{"close report", "open report"}));
  }
}

TEST_F(TweenAnimationTest, TheSegmentControllerRunsTweenSegmentsToTheirEnd) {
  engine::GameObject* target = Part();
  engine::GameObject* window = engine::GameObject::Create("window");
  window->SetActive(false);
  auto* s = window->AddComponent<zindle::WindowTweenSegment>();
  s->AnimationTarget = target;
  s->TweenAnimation = Fade({0.0f, 0.25f});
  auto* c = window->AddComponent<zindle::WindowAnimationController>();
  c->AnimationSegments.emplace_back(s);
  window->SetActive(true);
  Listen(c);

  // A segment starts as opened and would refuse to open if asked directly, yet here the fade
  // begins from 0, so starting through the controller has to bring the segment to its closed look
  // first.
  c->StartOpenAnimation(Note("opened"));
  EXPECT_EQ(Alpha(), 0.0f);
  Frames(6);
  EXPECT_EQ(events, (Events{"opened", "open signal"}));
  events.clear();
  c->StartCloseAnimation(Note("closed"));
  Frames(1);
  // The controller passes the finish on to its segment after one of four frames and then ends its
  // own close, giving the signal and then the callback.
  c->FinishAnimation();
  EXPECT_EQ(events, (Events{"close signal", "closed"}));
  EXPECT_EQ(Alpha(), 0.0f);
}

}  // namespace
