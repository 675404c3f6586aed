/*
 * Keeps a panel's target direction and carries it out by a jump or an animation. The public
 * methods record the direction, kill the running tweens and then call the kind's Impl method; for
 * animated changes the base adds ease and delay to the tween it gets back. A kind that tweens must
 * therefore set the panel's rectangle as the tween's target, or KillTweens will not find it.
 */
#include "interface/panels/slide_in.h"

#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"

namespace zindle {

// ---- SlideIn ----

engine::RectTransform* SlideIn::RectTransform() {
  if (!_rectTransform) _rectTransform = GetComponent<engine::RectTransform>();
  return _rectTransform.Get();
}

void SlideIn::KillTweens() {
  // Without a rectangle there is nothing of this panel's to kill (and a null target would reach
  // every tween that has none).
  if (engine::RectTransform* rect = RectTransform()) engine::Tweens::Kill(rect);
}

// Has no early return, unlike TweenSlideIn: a panel already on its way in is snapped to the end.
// The kill comes before the jump so that a running tween cannot overwrite the new pose.
void SlideIn::SetStateIn() {
  CurrentTargetState = SlideState::In;
  KillTweens();
  SetStateInImpl();
}

void SlideIn::SetStateOut() {
  CurrentTargetState = SlideState::Out;
  KillTweens();
  SetStateOutImpl();
}

void SlideIn::TweenSlideIn() {
  if (CurrentTargetState == SlideState::In) return;
  // Changes before the delay has passed, so a second request during the wait is ignored as well.
  CurrentTargetState = SlideState::In;
  KillTweens();
  engine::Tween tween = SlideInImpl();
  // The delay is read here, so a later SetSlideInDelay only affects the next slide-in. An empty
  // handle, as SlideInAnimator returns, is skipped.
  if (tween.IsActive()) tween.SetEase(SlideInTween).SetDelay(_slideInDelay);
}

void SlideIn::TweenSlideOut() {
  if (CurrentTargetState == SlideState::Out) return;
  CurrentTargetState = SlideState::Out;
  KillTweens();
  engine::Tween tween = SlideOutImpl();
  if (tween.IsActive()) tween.SetEase(SlideOutTween).SetDelay(_slideOutDelay);
}

// ---- SlideInHorizontal ----

void SlideInHorizontal::Awake() {
  SlideIn::Awake();
  engine::RectTransform* rect = RectTransform();
  if (rect == nullptr) return;
  _inPosition = rect->anchoredPosition();
  // The side comes from the world position, while the move itself is in anchored coordinates.
  const float side = GetTransform()->position().x >= 0.0f ? 1.0f : -1.0f;
  // For an in position of (200, -40) and a width of 300, out is (550, -40) on the right side and
  // (-150, -40) on the left. Until this has run both positions are (0, 0).
  _outPosition = _inPosition + glm::vec2(side * (rect->sizeDelta().x + OutOffset), 0.0f);
}

void SlideInHorizontal::SetStateInImpl() {
  if (engine::RectTransform* rect = RectTransform()) rect->SetAnchoredPosition(_inPosition);
}

void SlideInHorizontal::SetStateOutImpl() {
  if (engine::RectTransform* rect = RectTransform()) rect->SetAnchoredPosition(_outPosition);
}

engine::Tween SlideInHorizontal::MoveTo(glm::vec2 position) {
  engine::RectTransform* rect = RectTransform();
  if (rect == nullptr) return {};
  // The tween holds a Ref instead of the raw pointer, so if the rectangle is destroyed midway the
  // setter does nothing.
  engine::Ref<engine::RectTransform> target(rect);
  return engine::Tweens::To([target] { return target ? target->anchoredPosition() : glm::vec2(0.0f); },
                            [target](glm::vec2 v) {
                              if (target) target->SetAnchoredPosition(v);
                            },
                            position, Duration)
      .SetTarget(rect);
}

engine::Tween SlideInHorizontal::SlideInImpl() { return MoveTo(_inPosition); }
engine::Tween SlideInHorizontal::SlideOutImpl() { return MoveTo(_outPosition); }

// ---- SlideInScale ----

void SlideInScale::SetStateInImpl() { GetTransform()->SetLocalScale(glm::vec3(1.0f)); }
void SlideInScale::SetStateOutImpl() { GetTransform()->SetLocalScale(glm::vec3(0.0f)); }

// Animates the transform's scale but names the rectangle as target, since that is what KillTweens
// looks for.
engine::Tween SlideInScale::ScaleTo(float scale) {
  engine::RectTransform* rect = RectTransform();
  if (rect == nullptr) return {};
  engine::Ref<engine::Transform> transform(GetTransform());
  return engine::Tweens::To([transform] { return transform ? transform->localScale() : glm::vec3(0.0f); },
                            [transform](glm::vec3 v) {
                              if (transform) transform->SetLocalScale(v);
                            },
                            glm::vec3(scale), Duration)
      .SetTarget(rect);
}

engine::Tween SlideInScale::SlideInImpl() { return ScaleTo(1.0f); }
engine::Tween SlideInScale::SlideOutImpl() { return ScaleTo(0.0f); }

// ---- SlideInAnimator ----

void SlideInAnimator::Jump(bool in) {
  engine::Animator* animator = Animator.Get();
  if (animator == nullptr) return;
  // With Invert set, going in writes false and going out writes true.
  animator->SetBool(AnimatorStateBool.AnimatorHash, in != Invert);
  animator->SetTrigger(AnimatorSkipTrigger.AnimatorHash);
}

void SlideInAnimator::Animate(bool in) {
  engine::Animator* animator = Animator.Get();
  if (animator == nullptr) return;
  // A skip trigger still pending from an earlier jump would make this change skip its animation
  // too.
  animator->ResetTrigger(AnimatorSkipTrigger.AnimatorHash);
  animator->SetBool(AnimatorStateBool.AnimatorHash, in != Invert);
}

void SlideInAnimator::SetStateInImpl() { Jump(true); }
void SlideInAnimator::SetStateOutImpl() { Jump(false); }

engine::Tween SlideInAnimator::SlideInImpl() {
  Animate(true);
  // The empty handle tells TweenSlideIn that there is no tween to ease or delay.
  return {};
}

engine::Tween SlideInAnimator::SlideOutImpl() {
  Animate(false);
  return {};
}

}  // namespace zindle
