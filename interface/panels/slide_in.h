#pragma once
// A panel that can be put in or out of view, at once or animated. The kind decides how: moving
// sideways off the nearer screen edge, scaling to nothing, or flipping an animator bool.
//
// TweenSlideIn / TweenSlideOut are idempotent per direction: asking again for the direction the
// panel is already going keeps the running animation (and its delay); asking for the other
// direction drops it where it stands and animates from there. The animations run on scaled time,
// eased with SlideInTween / SlideOutTween after SlideInDelay / SlideOutDelay, and belong to the
// panel's rectangle, so killing the rectangle's tweens stops them.

#include <glm/vec2.hpp>

#include "core/variables/animator_parameter.h"
#include "platform/engine/component.h"
#include "platform/engine/object.h"
#include "platform/engine/rendering/animator.h"
#include "platform/engine/ui/rect_transform.h"
#include "platform/tween/ease.h"
#include "platform/tween/tween.h"

namespace zindle {

enum class SlideState : int { In = 0, Out = 1 };

class SlideIn : public engine::Behaviour {
 public:
  // ---- editor data ----
  engine::Ease SlideInTween = engine::Ease::OutBack;
  engine::Ease SlideOutTween = engine::Ease::InBack;
  float Duration = 0.5f;

  // Where the panel is or is going.
  SlideState CurrentTargetState = SlideState::In;

  // Written by the drivers.
  float SlideInDelay() const { return _slideInDelay; }
  void SetSlideInDelay(float value) { _slideInDelay = value; }
  float SlideOutDelay() const { return _slideOutDelay; }
  void SetSlideOutDelay(float value) { _slideOutDelay = value; }

  // The rectangle of this object, looked up on first use.
  engine::RectTransform* RectTransform();

  void Awake() override {}

  // In (or out) of view at once.
  void SetStateIn();
  void SetStateOut();
  void TweenSlideIn();
  void TweenSlideOut();

 protected:
  virtual void SetStateInImpl() = 0;
  virtual void SetStateOutImpl() = 0;
  // The animation, or an empty handle when the kind does not tween.
  virtual engine::Tween SlideInImpl() = 0;
  virtual engine::Tween SlideOutImpl() = 0;

 private:
  void KillTweens();

  engine::Ref<engine::RectTransform> _rectTransform;
  float _slideInDelay = 0.0f;
  float _slideOutDelay = 0.0f;
};

// Out is beside the in position, off the nearer side of the screen: the panel's width plus
// OutOffset further along x, to the right for a panel at world x >= 0, else to the left.
class SlideInHorizontal : public SlideIn {
 public:
  static constexpr float OutOffset = 50.0f;

  // Takes the current anchored position as the in position.
  void Awake() override;

  glm::vec2 InPosition() const { return _inPosition; }
  glm::vec2 OutPosition() const { return _outPosition; }

 protected:
  void SetStateInImpl() override;
  void SetStateOutImpl() override;
  engine::Tween SlideInImpl() override;
  engine::Tween SlideOutImpl() override;

 private:
  engine::Tween MoveTo(glm::vec2 position);

  glm::vec2 _inPosition{0.0f};
  glm::vec2 _outPosition{0.0f};
};

// In is the local scale (1, 1, 1), out is (0, 0, 0).
class SlideInScale : public SlideIn {
 protected:
  void SetStateInImpl() override;
  void SetStateOutImpl() override;
  engine::Tween SlideInImpl() override;
  engine::Tween SlideOutImpl() override;

 private:
  engine::Tween ScaleTo(float scale);
};

// The animator plays the transition: in sets the bool true (false with Invert), out the opposite.
// Putting the panel at once also fires the skip trigger, which jumps the animator to the end
// state; an animated change resets it first. No tween, so eases and delays do not apply.
class SlideInAnimator : public SlideIn {
 public:
  // ---- editor data ----
  engine::Ref<engine::Animator> Animator;
  AnimatorParameter AnimatorStateBool;
  bool Invert = false;
  AnimatorParameter AnimatorSkipTrigger;

 protected:
  void SetStateInImpl() override;
  void SetStateOutImpl() override;
  engine::Tween SlideInImpl() override;
  engine::Tween SlideOutImpl() override;

 private:
  void Jump(bool in);
  void Animate(bool in);
};

}  // namespace zindle
