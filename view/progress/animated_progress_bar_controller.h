#pragma once
// The animated bar: its fill glides to a new value, as a tween wrapped in a sequence action and
// played by the ISequencer service; a bar that is destroyed takes its glide with it.

#include <memory>

#include "core/sequencer/tween_sequence_action.h"
#include "platform/tween/ease.h"
#include "view/progress/basic_progress_bar_controller.h"

namespace zindle {

class AnimatedProgressBarController : public BasicProgressBarController {
 public:
  static inline const char* const kActionName = "AnimProgress";

  void Awake() override;
  void OnDestroy() override;
  float DisplayedProgress() const override { return _displayedProgress; }
  // Stores it, shows it and notifies.
  void DisplayedProgress(float value) override;
  void ProgressChanged() override;
  // Shows the progress at once and stops an animation under way.
  virtual void JumpToProgress(float progress);

  const std::shared_ptr<TweenSequenceAction>& SequenceAction() const { return _sequenceAction; }

  float Duration = 1.0f;
  float Delay = 0.0f;
  engine::Ease Ease = engine::Ease::OutQuad;

 private:
  float _displayedProgress = 0.0f;
  std::shared_ptr<TweenSequenceAction> _sequenceAction;
};

}  // namespace zindle
