/*
 * Keeps a screen's active, focus and occlusion flags and turns their changes into show and hide
 * calls and hooks. The setters return early on an unchanged value, so a hook runs once per change.
 * Showing depends on two flags together, active and occluded, and each show or hide also raises
 * the matching view event.
 */
#include "view/screens/base_screen_controller.h"

namespace zindle {

engine::Routine BaseScreenController::InitializeScreen() { co_return; }

void BaseScreenController::SetActive(bool active) {
  if (active == _isActive) return;
  if (active) {
    // A screen that takes no action on occlusion would otherwise stay hidden for good: nothing
    // shows it when the occlusion ends.
    const bool keptHidden = _isOccluded && OcclusionMode == ScreenOcclusionMode::Hide;
    if (!keptHidden) ShowScreenInternal();
  } else if (_isViewVisible) {
    HideScreenInternal();
  }
  _isActive = active;
  OnScreenActiveChange(active);
}

void BaseScreenController::SetFocus(bool focus) {
  if (focus == _hasFocus) return;
  _hasFocus = focus;
  OnScreenFocusChange(focus);
  if (_hasFocus && !_firstFocus) {
    _firstFocus = true;
    OnScreenReady();
  }
}

void BaseScreenController::SetOccluded(bool occluded) {
  if (occluded == _isOccluded) return;
  // An inactive screen only records the occlusion; SetActive reads it later.
  if (OcclusionMode == ScreenOcclusionMode::Hide && _isActive) {
    if (occluded) {
      HideScreenInternal();
    } else {
      ShowScreenInternal();
    }
  }
  _isOccluded = occluded;
  OnScreenOccludedChange(occluded);
}

// Bypasses SetActive(false), which would return early here because a fresh screen is already
// inactive.
void BaseScreenController::HideScreenAfterLoad() {
  HideScreenInternal();
  _isActive = false;
  OnScreenActiveChange(false);
}

void BaseScreenController::ShowScreenInternal() {
  ShowScreen();
  OnShowView(this);
}

void BaseScreenController::HideScreenInternal() {
  HideScreen();
  OnHideView(this);
}

}  // namespace zindle
