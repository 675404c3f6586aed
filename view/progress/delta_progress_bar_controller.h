#pragma once
// The delta bar: shows a change itself as a second fill and then closes the gap, as a tween
// wrapped in a sequence action and played by the ISequencer service.

#include <memory>

#include <glm/vec4.hpp>

#include "core/sequencer/tween_sequence_action.h"
#include "platform/engine/object.h"
#include "platform/tween/ease.h"
#include "view/progress/a_progress_bar_controller.h"
#include "view/progress/delta_progress_bar_view.h"

namespace zindle {

class DeltaProgressBarController : public AProgressBarController {
 public:
  using AProgressBarController::DisplayedProgress;
  using AProgressBarController::Progress;

  void Awake() override;
  void OnDestroy() override;
  float DisplayedProgress() const override { return _displayedProgress; }
  // Nothing when equal; else stores it (clamped), moves the view's delta and notifies.
  void DisplayedProgress(float value) override;
  void SetFIllColor(const glm::vec4& color) override;
  void ProgressChanged() override;

  virtual float StaticProgress() const { return Progress(); }
  // Writes the progress with the animation off for that one write: the change stays as a still
  // delta.
  virtual void SetStaticProgress(float value);
  // Clamped to Range while Constrain, then stored; no notification.
  virtual void SetDisplayedProgress(float value);

  bool Animate() const { return _animate; }
  void SetAnimate(bool value) { SetAnimateBehaviour(value); }
  void SetAnimateBehaviour(bool state);
  void JumpToProgress(float progress);
  void StartAnimation();
  void EndAnimation();
  void SetProgressChange(float currentProgress, float newProgress);
  void SetProgressDelta(float currentProgress, float deltaProgress);
  void SetDeltaFIllColor(const glm::vec4& color);

  const std::shared_ptr<TweenSequenceAction>& SequenceAction() const { return _sequenceAction; }

  engine::Ref<DeltaProgressBarView> ProgressBarView;
  float Duration = 1.0f;
  float Delay = 0.2f;
  float MinimumDeltaAnimation = 0.01f;
  engine::Ease Ease = engine::Ease::OutQuad;
  bool _animate = true;

 private:
  void DisposeActiveAction();

  float _displayedProgress = 0.0f;
  std::shared_ptr<TweenSequenceAction> _sequenceAction;
};

}  // namespace zindle
