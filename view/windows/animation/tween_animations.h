#pragma once
// Tween animation assets: how one property of a target object moves between a start and an end
// state over a time window with an ease. Played forward it opens, played backward it closes, so one
// asset serves both.

#include "core/util/math_helper.h"
#include "platform/engine/game_object.h"
#include "platform/engine/object.h"
#include "platform/tween/animation_curve.h"
#include "platform/tween/ease.h"
#include "platform/tween/tween.h"
#include "view/windows/animation/a_window_animation_controller.h"

namespace zindle {

enum class EaseType { Curve = 0, TweenEase = 1 };

class ATweenAnimation : public engine::ScriptableObject {
 public:
  // Seconds from the start of the window's animation: the tween starts at Min and ends at Max.
  MinMaxPair Duration{0.0f, 1.0f};
  // Before a backward play starts; not multiplied by the time scale.
  float ReverseDelay = 0.0f;
  bool TimeScaleIndependent = false;
  EaseType OpenEaseType = EaseType::Curve;
  // A straight line unless the editor says otherwise, so an asset left at its defaults still moves.
  engine::AnimationCurve OpenCurve = engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
  engine::Ease OpenEase = engine::Ease::OutQuad;

  // From the start state to the end state; the callback, when given, runs on completion.
  virtual engine::Tween Animate(engine::GameObject* target, WindowAnimationCallback onCompleteCallback,
                                float timeScale);
  // From the end state back to the start state; the callback, when given, runs once the tween has
  // rewound to its start.
  virtual engine::Tween AnimateBack(engine::GameObject* target, WindowAnimationCallback onCompleteCallback,
                                    float timeScale);
  // The kind's own tween over duration seconds.
  virtual engine::Tween Animate(engine::GameObject* target, float duration) = 0;
  virtual void SetToStartState(engine::GameObject* target) = 0;
  virtual void SetToEndState(engine::GameObject* target) = 0;
  // The forward tween: start state applied, length and delay from Duration times timeScale, the
  // ease and the clock.
  virtual engine::Tween SetupAnimation(engine::GameObject* target, float timeScale);

  // Max when Min is 0 or less, else max(0, Max - Min).
  float Length() const;
};

class ATweenTransformAnimation : public ATweenAnimation {
 public:
  glm::vec3 StartState{1.0f, 1.0f, 1.0f};
  glm::vec3 EndState{0.0f, 0.0f, 0.0f};
};

// Needs a rectangle transform on the target; another transform raises a ViewCastError.
class TweenAnchoredPos3DAnimation : public ATweenTransformAnimation {
 public:
  using ATweenAnimation::Animate;
  engine::Tween Animate(engine::GameObject* target, float duration) override;
  void SetToStartState(engine::GameObject* target) override;
  void SetToEndState(engine::GameObject* target) override;
};

class TweenRotateAnimation : public ATweenTransformAnimation {
 public:
  engine::RotateMode RotateMode = engine::RotateMode::Fast;

  using ATweenAnimation::Animate;
  engine::Tween Animate(engine::GameObject* target, float duration) override;
  void SetToStartState(engine::GameObject* target) override;
  void SetToEndState(engine::GameObject* target) override;
};

class TweenScaleAnimation : public ATweenTransformAnimation {
 public:
  using ATweenAnimation::Animate;
  engine::Tween Animate(engine::GameObject* target, float duration) override;
  void SetToStartState(engine::GameObject* target) override;
  void SetToEndState(engine::GameObject* target) override;
};

class TweenTranslateAnimation : public ATweenTransformAnimation {
 public:
  using ATweenAnimation::Animate;
  engine::Tween Animate(engine::GameObject* target, float duration) override;
  void SetToStartState(engine::GameObject* target) override;
  void SetToEndState(engine::GameObject* target) override;
};

// Needs a canvas group on the target (std::invalid_argument otherwise).
class TweenCanvasGroupAnimation : public ATweenAnimation {
 public:
  float StartAlpha = 0.0f;
  float EndAlpha = 1.0f;

  using ATweenAnimation::Animate;
  engine::Tween Animate(engine::GameObject* target, float duration) override;
  void SetToStartState(engine::GameObject* target) override;
  void SetToEndState(engine::GameObject* target) override;
};

// Moves the alpha of the target's graphic colour; red, green and blue are kept. Needs a graphic on
// the target (std::invalid_argument otherwise).
class TweenGraphicAlphaAnimation : public ATweenAnimation {
 public:
  float StartAlpha = 0.0f;
  float EndAlpha = 1.0f;

  using ATweenAnimation::Animate;
  engine::Tween Animate(engine::GameObject* target, float duration) override;
  void SetToStartState(engine::GameObject* target) override;
  void SetToEndState(engine::GameObject* target) override;
};

}  // namespace zindle
