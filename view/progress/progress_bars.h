#pragma once
// Progress bars: a value shown as the fill of an interface image. The plain bar follows its value at
// once, the animated bar glides its fill to a new value, the delta bar shows the change itself as a
// second fill and then closes the gap. Animations are tweens wrapped as sequence actions and played
// by the ISequencer service; a bar that is destroyed takes its animation with it.
//
// Property writes that notify are spelled as overloads of the reader (Progress(v),
// DisplayedProgress(v)), because SetProgress and SetDisplayedProgress are the quiet stores.

#include <memory>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "core/sequencer/tween_sequence_action.h"
#include "platform/engine/component.h"
#include "platform/engine/object.h"
#include "platform/signals/event.h"
#include "platform/tween/ease.h"

namespace engine {
class Image;
}

namespace zindle {

class AProgressBarController : public engine::Behaviour {
 public:
  using ChangeEvent = engine::Event<AProgressBarController*>;

  virtual float Progress() const { return _progress; }
  // Stores (clamped) and notifies.
  virtual void Progress(float value);
  virtual float DisplayedProgress() const { return _displayedProgressStorage; }
  virtual void DisplayedProgress(float value) { _displayedProgressStorage = value; }
  virtual void SetFIllColor(const glm::vec4& color) = 0;
  // Clamped to Range while Constrain, then stored; no notification.
  virtual void SetProgress(float progress);
  virtual void ProgressChanged();
  void SetProgressInEditor(float newProgress) { Progress(newProgress); }

  float _progress = 1.0f;
  bool Constrain = true;
  // x the lower, y the upper bound.
  glm::vec2 Range{0.0f, 1.0f};
  ChangeEvent OnChangeEvent;

 protected:
  float _displayedProgressStorage = 0.0f;
};

class BasicProgressBarView : public engine::Behaviour {
 public:
  void SetFill(float fill);
  void SetFillColor(const glm::vec4& color);

  engine::Ref<engine::Image> FillImage;
};

class BasicProgressBarController : public AProgressBarController {
 public:
  using AProgressBarController::DisplayedProgress;
  using AProgressBarController::Progress;

  void Awake() override;
  // The displayed value is the progress itself.
  float DisplayedProgress() const override { return Progress(); }
  void DisplayedProgress(float value) override { Progress(value); }
  void SetFIllColor(const glm::vec4& color) override;
  void ProgressChanged() override;

  engine::Ref<BasicProgressBarView> ProgressBarView;
};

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

class DeltaProgressBarView : public engine::Behaviour {
 public:
  enum class BarMode : int { Increasing = 0, Decreasing = 1 };

  void Setup(float targetFill, float currentFill);
  // Throws std::out_of_range for a mode that is neither.
  void SetDeltaProgress(float value);
  void SetMainFill(float fill);
  void SetDeltaFill(float fill);
  void SetMainFillColor(const glm::vec4& color);
  void SetDeltaFillColor(const glm::vec4& color);

  BarMode CurrentMode() const { return _currentMode; }
  float TargetFill() const { return _targetFill; }

  engine::Ref<engine::Image> MainFillImage;
  engine::Ref<engine::Image> DeltaFillImage;

  float _targetFill = 0.0f;
  BarMode _currentMode = BarMode::Increasing;
};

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

class DeltaProgressBarColorController : public engine::Behaviour {
 public:
  void Awake() override;
  void OnDestroy() override;
  void OnChange(AProgressBarController* bar);

  glm::vec4 IncreasingColor{0.0f, 1.0f, 0.0f, 1.0f};
  glm::vec4 DecreasingColor{1.0f, 0.0f, 0.0f, 1.0f};

 private:
  engine::Ref<DeltaProgressBarController> _progressBarController;
};

class ProgressBarGradientColorController : public engine::Behaviour {
 public:
  void Awake() override;
  void OnDestroy() override;
  // The mix of EmptyColor and FullColor at value squared (factor within 0..1).
  virtual glm::vec4 GetColor(float value) const;
  void OnChange(AProgressBarController* bar);

  glm::vec4 EmptyColor{1.0f, 0.0f, 0.0f, 1.0f};
  glm::vec4 FullColor{0.0f, 1.0f, 0.0f, 1.0f};

 private:
  engine::Ref<AProgressBarController> _progressBarController;
};

}  // namespace zindle
