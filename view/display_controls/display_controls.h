#pragma once
// The settings-window controls of the display settings: an animated 60/30 frame-rate toggle and a
// button cycling the render scale. Both act only while shown: the click is heard from show to hide.

#include <string>

#include "platform/engine/object.h"
#include "platform/engine/ui/button.h"
#include "platform/signals/delegate.h"
#include "view/tree/a_base_view_behaviour.h"
#include "view/tree/a_view_behaviour.h"

namespace engine {
class Animator;
class Text;
}  // namespace engine

namespace zindle {

// Keeps its button subscription to the shown time of a view, and drops it if the view goes away
// without being hidden.
class ButtonClickLease {
 public:
  ~ButtonClickLease() { Release(); }
  template <class Owner>
  void Take(engine::Button* button, Owner* owner, void (Owner::*handler)());
  void Release();

 private:
  engine::Ref<engine::Button> _button;
  engine::Delegate<void()> _handler;
};

template <class Owner>
void ButtonClickLease::Take(engine::Button* button, Owner* owner, void (Owner::*handler)()) {
  Release();
  if (button == nullptr) return;
  _handler = engine::Delegate<void()>(owner, handler);
  button->onClick().Add(_handler);
  _button = button;
}

class FrameRateAnimatedToggleDisplay : public AViewBehaviour {
 public:
  void OnShow() override;
  void OnHide() override;
  void OnClick();
  // Plays the state of the rate in force: the switching one when animated, else the resting one.
  void UpdateDisplay(bool animated);

  engine::Ref<engine::Animator> Animator;
  std::string ToggleAnimation1ID;
  std::string ToggleAnimation2ID;
  std::string ToggleAnimation1EndID;
  std::string ToggleAnimation2EndID;
  engine::Ref<engine::Button> Button;

 private:
  ButtonClickLease _click;
};

class DynamicResolutionController : public ABaseViewBehaviour {
 public:
  enum class DynamicScale : int { Unavailable = 0, Full = 1, Half = 2, Quarter = 3 };

  void OnShow() override;
  void OnHide() override;
  DynamicScale GetCurrentScale() const;
  // Full -> 0.5, Half -> 0.25, Quarter -> 1; nothing without the render-scale service.
  void SwitchDynamicResolution();
  void UpdateGraphic();

  static const char* ToString(DynamicScale scale);

  engine::Ref<engine::Text> StateText;
  engine::Ref<engine::Button> Button;

 private:
  ButtonClickLease _click;
};

}  // namespace zindle
