#pragma once
// A segment that hands the animation to an animator's state machine through two bool parameters
// and two idle states.

#include <deque>
#include <string>

#include "platform/engine/object.h"
#include "platform/engine/rendering/animator.h"
#include "view/windows/animation/a_window_animation_segment.h"

namespace zindle {

// Drives an animator: the open parameter true plays the open animation, false the close one; the
// state machine calls OnOpenAnimationFinished / OnCloseAnimationFinished when it has ended.
class WindowAnimationBridge : public AWindowAnimationSegment {
 public:
  static constexpr const char* kOpenIdleState = "OpenIdle";
  static constexpr const char* kClosedIdleState = "ClosedIdle";

  engine::Ref<engine::Animator> Animator;
  bool SkipAnimation = false;
  std::string AnimatorOpenParam = "isOpen";
  std::string AnimatorSkipParameter = "skipAnim";

  // Without an animator these do nothing.
  void SetToOpenedState() override;
  void SetToClosedState() override;
  // Refused (false, no report) unless Closed / Opened. An animator that is missing, disabled or
  // lacks the open parameter makes the segment report at once instead of animating.
  bool StartOpenAnimation() override;
  bool StartCloseAnimation() override;
  // Jumps a running animation to its idle state without reporting.
  void FinishAnimation() override;

  // Ordinal match on the parameter names; false for an absent list.
  static bool ContainsParameter(const std::deque<engine::AnimatorControllerParameter>* parameters,
                                const std::string& parameterName);

 private:
  bool CanAnimate() const;
};

}  // namespace zindle
