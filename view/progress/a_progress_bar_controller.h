#pragma once
// The base of the progress bars: a value, by default kept within 0..1, shown as the fill of an
// interface image, and the listeners told of each change.
//
// Property writes that notify are spelled as overloads of the reader (Progress(v),
// DisplayedProgress(v)), because SetProgress and SetDisplayedProgress are the quiet stores.

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "platform/engine/component.h"
#include "platform/signals/event.h"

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

}  // namespace zindle
