/*
 * Tweens a target's position, rotation, scale or alpha from a start value to an end value. The
 * base class puts the target at its start, asks the concrete kind for a bare tween of a given
 * duration, then adds the clock, ease, delay and callback; AnimateBack runs that same tween from
 * end to start. Each kind looks up the component it works on and throws when the target is absent.
 * The tween's getter and setter hold an engine::Ref, so once the component is gone they read a
 * neutral value and write nothing.
 */
#include "view/windows/animation/tween_animations.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <utility>

#include "platform/engine/transform.h"
#include "platform/engine/ui/canvas_group.h"
#include "platform/engine/ui/graphic.h"
#include "platform/engine/ui/rect_transform.h"
#include "view/tree/view_cast_error.h"

namespace zindle {

namespace {

// Rejects a null target and one that is no longer alive alike. The owner and call names serve only
// the message, which reads like "[TweenScaleAnimation] Animate() - no target".
engine::GameObject* RequireTarget(engine::GameObject* target, const char* owner, const char* call) {
  if (target == nullptr || !target->IsAlive()) {
    throw std::invalid_argument(std::string("[") + owner + "] " + call + " - no target");
  }
  return target;
}

engine::Transform* TransformOf(engine::GameObject* target, const char* owner, const char* call) {
  return RequireTarget(target, owner, call)->GetTransform();
}

// A missing RectTransform raises ViewCastError, a std::bad_cast, while a missing target raises
// std::invalid_argument; a caller that handles both needs two handlers or std::exception.
engine::RectTransform* RectOf(engine::GameObject* target, const char* call) {
  auto* rect = RequireTarget(target, "TweenAnchoredPos3DAnimation", call)->GetComponent<engine::RectTransform>();
  if (rect == nullptr) {
    throw ViewCastError(std::string("[TweenAnchoredPos3DAnimation] ") + call + " - '" + target->Name() +
                        "' has no RectTransform");
  }
  return rect;
}

// Finds a component of type C or throws, so the result is never null. The component's name comes
// in as text because the message cannot derive it from C.
template <class C>
C* Required(engine::GameObject* target, const char* owner, const char* call, const char* what) {
  C* c = RequireTarget(target, owner, call)->GetComponent<C>();
  if (c == nullptr) {
    throw std::invalid_argument(std::string("[") + owner + "] " + call + " - '" + target->Name() + "' has no " + what);
  }
  return c;
}

// Reads the whole colour back first, so red, green and blue keep their current values.
void SetGraphicAlpha(engine::Graphic* graphic, float alpha) {
  glm::vec4 c = graphic->color();
  c.a = alpha;
  graphic->SetColor(c);
}

}  // namespace

// ---- ATweenAnimation ----

float ATweenAnimation::Length() const {
  // Duration is a window in time: Min is the delay and Max the moment of the end. Min 0.2 and Max
  // 0.5 give a length of 0.3; a Min above Max gives 0 instead of a negative length. Without a
  // positive Min there is no delay and Max is the length itself.
  if (Duration.Min <= 0.0f) return Duration.Max;
  return std::max(0.0f, Duration.Max - Duration.Min);
}

// Shared by both directions. The target is moved to its start at once, not after the delay, so it
// already rests there while the delay runs and the tween's getter finds the start value.
engine::Tween ATweenAnimation::SetupAnimation(engine::GameObject* target, float timeScale) {
  SetToStartState(target);
  // The overload that takes a duration is the concrete kind's own. Here timeScale is a plain
  // multiplier on the times, unrelated to TimeScaleIndependent, which picks the clock.
  engine::Tween tween = Animate(target, Length() * timeScale);
  tween.SetUpdate(TimeScaleIndependent ? engine::UpdateType::Unscaled : engine::UpdateType::Normal);
  if (OpenEaseType == EaseType::TweenEase) {
    tween.SetEase(OpenEase);
  } else {
    tween.SetEase(OpenCurve);
  }
  // The delay is stretched like the length, so the proportions hold: Min 0.2, Max 0.5 and
  // timeScale 2 give a delay of 0.4 and a length of 0.6, ending at 1.0.
  if (Duration.Min > 0.0f) tween.SetDelay(Duration.Min * timeScale);
  return tween;
}

// An empty callback is not registered, and the caller may still adjust the returned tween.
engine::Tween ATweenAnimation::Animate(engine::GameObject* target, WindowAnimationCallback onCompleteCallback,
                                       float timeScale) {
  engine::Tween tween = SetupAnimation(target, timeScale);
  if (onCompleteCallback) tween.OnComplete(std::move(onCompleteCallback));
  return tween;
}

// Plays the opening's tween in reverse, so a close needs no values of its own. SetupAnimation
// briefly puts the target at its start before Complete moves it to the end.
engine::Tween ATweenAnimation::AnimateBack(engine::GameObject* target, WindowAnimationCallback onCompleteCallback,
                                           float timeScale) {
  engine::Tween tween = SetupAnimation(target, timeScale);
  // Kept after it ends so it can be turned round: it jumps to the end state and plays back from
  // there.
  tween.SetAutoKill(false);
  tween.Complete(false);
  // Reverse play finishes at the start position, so the end is reported by the rewind callback;
  // OnComplete belongs to the forward direction.
  if (onCompleteCallback) tween.OnRewind(std::move(onCompleteCallback));
  if (ReverseDelay > 0.0f) tween.SetDelay(ReverseDelay);
  tween.PlayBackwards();
  tween.SetAutoKill(true);
  return tween;
}

// ---- transform kinds ----

engine::Tween TweenAnchoredPos3DAnimation::Animate(engine::GameObject* target, float duration) {
  // The lookup runs before a tween exists, so a bad target throws without leaving one behind.
  engine::RectTransform* rect = RectOf(target, "Animate()");
  engine::Ref<engine::RectTransform> ref(rect);
  return engine::Tweens::To([ref] { return ref ? ref->anchoredPosition3D() : glm::vec3(0.0f); },
                            [ref](glm::vec3 v) {
                              if (ref) ref->SetAnchoredPosition3D(v);
                            },
                            EndState, duration)
      .SetTarget(rect);
}

// Writes the value directly, without a tween; the lookup throws before anything changes.
void TweenAnchoredPos3DAnimation::SetToStartState(engine::GameObject* target) {
  RectOf(target, "SetToStartState()")->SetAnchoredPosition3D(StartState);
}

void TweenAnchoredPos3DAnimation::SetToEndState(engine::GameObject* target) {
  RectOf(target, "SetToEndState()")->SetAnchoredPosition3D(EndState);
}

engine::Tween TweenRotateAnimation::Animate(engine::GameObject* target, float duration) {
  engine::Transform* t = TransformOf(target, "TweenRotateAnimation", "Animate()");
  engine::Ref<engine::Transform> ref(t);
  // Getter and setter work on quaternions while EndState holds Euler angles, so RotateMode goes
  // along to the tween. The fallback quaternion lists w first and is the identity, meaning no
  // rotation.
  return engine::Tweens::Rotate([ref] { return ref ? ref->localRotation() : glm::quat(1.0f, 0.0f, 0.0f, 0.0f); },
                                [ref](glm::quat q) {
                                  if (ref) ref->SetLocalRotation(q);
                                },
                                EndState, duration, RotateMode)
      .SetTarget(t);
}

// Replaces the local rotation outright; nothing is added to the current angles.
void TweenRotateAnimation::SetToStartState(engine::GameObject* target) {
  TransformOf(target, "TweenRotateAnimation", "SetToStartState()")->SetLocalEulerAngles(StartState);
}

void TweenRotateAnimation::SetToEndState(engine::GameObject* target) {
  TransformOf(target, "TweenRotateAnimation", "SetToEndState()")->SetLocalEulerAngles(EndState);
}

engine::Tween TweenScaleAnimation::Animate(engine::GameObject* target, float duration) {
  engine::Transform* t = TransformOf(target, "TweenScaleAnimation", "Animate()");
  engine::Ref<engine::Transform> ref(t);
  // The fallback is a scale of one, the neutral value for a scale, where positions fall back to
  // zero.
  return engine::Tweens::To([ref] { return ref ? ref->localScale() : glm::vec3(1.0f); },
                            [ref](glm::vec3 v) {
                              if (ref) ref->SetLocalScale(v);
                            },
                            EndState, duration)
      .SetTarget(t);
}

void TweenScaleAnimation::SetToStartState(engine::GameObject* target) {
  TransformOf(target, "TweenScaleAnimation", "SetToStartState()")->SetLocalScale(StartState);
}

void TweenScaleAnimation::SetToEndState(engine::GameObject* target) {
  TransformOf(target, "TweenScaleAnimation", "SetToEndState()")->SetLocalScale(EndState);
}

// Moves localPosition, which is relative to the parent transform, and so works on targets without
// a RectTransform, unlike the anchored kind.
engine::Tween TweenTranslateAnimation::Animate(engine::GameObject* target, float duration) {
  engine::Transform* t = TransformOf(target, "TweenTranslateAnimation", "Animate()");
  engine::Ref<engine::Transform> ref(t);
  return engine::Tweens::To([ref] { return ref ? ref->localPosition() : glm::vec3(0.0f); },
                            [ref](glm::vec3 v) {
                              if (ref) ref->SetLocalPosition(v);
                            },
                            EndState, duration)
      .SetTarget(t);
}

void TweenTranslateAnimation::SetToStartState(engine::GameObject* target) {
  TransformOf(target, "TweenTranslateAnimation", "SetToStartState()")->SetLocalPosition(StartState);
}

void TweenTranslateAnimation::SetToEndState(engine::GameObject* target) {
  TransformOf(target, "TweenTranslateAnimation", "SetToEndState()")->SetLocalPosition(EndState);
}

// ---- alpha kinds ----

engine::Tween TweenCanvasGroupAnimation::Animate(engine::GameObject* target, float duration) {
  // Fades the group's single alpha value; the colours of the graphics under it are not written.
  auto* group = Required<engine::CanvasGroup>(target, "TweenCanvasGroupAnimation", "Animate()", "CanvasGroup");
  engine::Ref<engine::CanvasGroup> ref(group);
  return engine::Tweens::To([ref] { return ref ? ref->alpha() : 0.0f; },
                            [ref](float a) {
                              if (ref) ref->SetAlpha(a);
                            },
                            EndAlpha, duration)
      .SetTarget(group);
}

// A target without a CanvasGroup throws here, and as SetupAnimation calls this first, the fade
// fails before its tween is made.
void TweenCanvasGroupAnimation::SetToStartState(engine::GameObject* target) {
  Required<engine::CanvasGroup>(target, "TweenCanvasGroupAnimation", "SetToStartState()", "CanvasGroup")
      ->SetAlpha(StartAlpha);
}

void TweenCanvasGroupAnimation::SetToEndState(engine::GameObject* target) {
  Required<engine::CanvasGroup>(target, "TweenCanvasGroupAnimation", "SetToEndState()", "CanvasGroup")
      ->SetAlpha(EndAlpha);
}

engine::Tween TweenGraphicAlphaAnimation::Animate(engine::GameObject* target, float duration) {
  auto* graphic = Required<engine::Graphic>(target, "TweenGraphicAlphaAnimation", "Animate()", "Graphic");
  engine::Ref<engine::Graphic> ref(graphic);
  // The tween reads and writes the whole colour but is given only an end alpha, so no end colour
  // has to be supplied.
  return engine::Tweens::Alpha([ref] { return ref ? ref->color() : glm::vec4(0.0f); },
                               [ref](glm::vec4 c) {
                                 if (ref) ref->SetColor(c);
                               },
                               EndAlpha, duration)
      .SetTarget(graphic);
}

void TweenGraphicAlphaAnimation::SetToStartState(engine::GameObject* target) {
  SetGraphicAlpha(Required<engine::Graphic>(target, "TweenGraphicAlphaAnimation", "SetToStartState()", "Graphic"),
                  StartAlpha);
}

// Like the start state, this sets alpha alone, so a tint applied to the graphic in the meantime
// survives the jump.
void TweenGraphicAlphaAnimation::SetToEndState(engine::GameObject* target) {
  SetGraphicAlpha(Required<engine::Graphic>(target, "TweenGraphicAlphaAnimation", "SetToEndState()", "Graphic"),
                  EndAlpha);
}

}  // namespace zindle
