/*
 * Lets a button step a display setting and shows the value in force, as an animator state for the
 * frame rate and as text for the render scale. Neither control keeps a copy of the setting: a
 * click reads it from its source, writes the next value and then reads it again to refresh the
 * display. The click subscription is held by a ButtonClickLease, taken on show and released on
 * hide.
 */
#include "view/display_controls/display_controls.h"

#include "core/display_settings/display_settings.h"
#include "core/game/a_game.h"
#include "platform/engine/rendering/animator.h"
#include "platform/engine/ui/text.h"
#include "platform/engine/ui/button.h"

namespace zindle {

void ButtonClickLease::Release() {
  // Removal goes to the button remembered by Take, even if the control's Button field has changed
  // since. A repeated call finds _button empty and removes nothing.
  if (engine::Button* button = _button.Get()) button->onClick().Remove(_handler);
  _button.Reset();
  _handler = nullptr;
}

// ---- frame rate ----

void FrameRateAnimatedToggleDisplay::OnShow() {
  AViewBehaviour::OnShow();
  _click.Take(Button.Get(), this, &FrameRateAnimatedToggleDisplay::OnClick);
  UpdateDisplay(false);
}

void FrameRateAnimatedToggleDisplay::OnHide() {
  AViewBehaviour::OnHide();
  _click.Release();
}

void FrameRateAnimatedToggleDisplay::OnClick() {
  // Any rate other than 60 goes to 60, so 30 and 45 both become 60, and 60 becomes 30.
  FrameRateSetter::SetTargetFps(FrameRateSetter::GetTargetFps() == 60 ? 30 : 60);
  UpdateDisplay(true);
}

void FrameRateAnimatedToggleDisplay::UpdateDisplay(bool animated) {
  engine::Animator* animator = Animator.Get();
  if (animator == nullptr) return;
  const bool at60 = FrameRateSetter::GetTargetFps() == 60;
  const std::string& state = at60 ? (animated ? ToggleAnimation1ID : ToggleAnimation1EndID)
                                  : (animated ? ToggleAnimation2ID : ToggleAnimation2EndID);
  animator->Play(state);
}

// ---- render scale ----

const char* DynamicResolutionController::ToString(DynamicScale scale) {
  switch (scale) {
    case DynamicScale::Full:
      return "Full";
    case DynamicScale::Half:
      return "Half";
    case DynamicScale::Quarter:
      return "Quarter";
    case DynamicScale::Unavailable:
      break;
  }
  return "Unavailable";
}

void DynamicResolutionController::OnShow() {
  ABaseViewBehaviour::OnShow();
  UpdateGraphic();
  _click.Take(Button.Get(), this, &DynamicResolutionController::SwitchDynamicResolution);
}

void DynamicResolutionController::OnHide() {
  ABaseViewBehaviour::OnHide();
  _click.Release();
}

DynamicResolutionController::DynamicScale DynamicResolutionController::GetCurrentScale() const {
  DynamicResolution* service = AGame::Service<DynamicResolution>();
  if (!engine::IsAlive(service)) return DynamicScale::Unavailable;
  const float f = service->DynamicResolutionFactor();
  // Each threshold is an upper bound, so a factor between two steps counts as the larger one: 0.4
  // is Half and 0.6 is Full. The steps written by SwitchDynamicResolution, 0.25 and 0.5, are exact
  // as floats and meet their own bound.
  if (f <= 0.25f) return DynamicScale::Quarter;
  if (f <= 0.5f) return DynamicScale::Half;
  return DynamicScale::Full;
}

void DynamicResolutionController::SwitchDynamicResolution() {
  const DynamicScale scale = GetCurrentScale();
  if (scale == DynamicScale::Unavailable) return;
  // Any scale but Unavailable means GetCurrentScale has just found the service alive, which is why
  // the pointer is used here without another test.
  DynamicResolution* service = AGame::Service<DynamicResolution>();
  switch (scale) {
    case DynamicScale::Full:
      service->SetDynamicResolutionFactor(0.5f);
      break;
    case DynamicScale::Half:
      service->SetDynamicResolutionFactor(0.25f);
      break;
    case DynamicScale::Quarter:
      service->SetDynamicResolutionFactor(1.0f);
      break;
    case DynamicScale::Unavailable:
      return;
  }
  UpdateGraphic();
}

void DynamicResolutionController::UpdateGraphic() {
  if (engine::Text* text = StateText.Get()) text->SetText(ToString(GetCurrentScale()));
}

}  // namespace zindle
