/*
 * Runs a swipe between two screens by driving one controller on each of them. The closing and
 * loaded routines must have found both controllers before the animation starts. Each frame then
 * turns elapsed time into an eased value and hands it to both sides, which set matching viewport
 * and camera parts on their cutouts. Preparation saves the camera, canvas and ray-caster state
 * that the clean-up puts back, so the two belong in pairs.
 */
#include "view/transitions/swipe_transition.h"

#include <cmath>
#include <stdexcept>
#include <string>

#include "platform/engine/game_object.h"
#include "platform/engine/player.h"
#include "platform/engine/rect.h"
#include "platform/engine/time.h"
#include "platform/engine/ui/graphic_raycaster.h"
#include "view/screens/base_screen_controller.h"
#include "view/screens/screen_detail.h"

namespace zindle {

// ---- SwipeTransition ----

ISwipeTransitionController* SwipeTransition::ControllerOf(ScreenDetail* screenDetail) {
  if (screenDetail == nullptr) return nullptr;
  BaseScreenController* controller = screenDetail->ScreenController();
  return controller != nullptr ? controller->GetComponent<ISwipeTransitionController>() : nullptr;
}

engine::Routine SwipeTransition::OnOldScreenClosing(ScreenDetail* screenDetail) {
  _controller1 = ControllerOf(screenDetail);
  co_return;
}

engine::Routine SwipeTransition::OnNewScreenLoaded(ScreenDetail* screenDetail) {
  _controller2 = ControllerOf(screenDetail);
  co_return;
}

float SwipeTransition::DeltaTime() const {
  return UseUnscaledDeltaTime ? engine::Time::unscaledDeltaTime() : engine::Time::deltaTime();
}

engine::Routine SwipeTransition::Animate(bool deactivateOnComplete) {
  (void)deactivateOnComplete;
  // Checked before either side is prepared, so a screen without a controller leaves the other
  // one's canvas and camera unchanged.
  if (!_controller1 || !_controller2) co_return;
  _controller1->SetMode(SwipeMode::Leaving);
  _controller2->SetMode(SwipeMode::Arriving);
  _controller1->SetDirection(Direction);
  _controller2->SetDirection(Direction);
  _controller1->PrepareAnimation();
  _controller2->PrepareAnimation();

  // Progress is advanced before it is drawn. With a duration of 0.5 and frames of 0.2 seconds it
  // reads 0.4, 0.8 and 1.2: three frames are drawn and the clean-up follows on the next. Landing
  // on exactly 1 costs one more frame.
  while (_progress <= 1.0f) {
    float eased = 1.0f;
    if (Duration > 0.0f) {
      _progress += DeltaTime() / Duration;
      eased = engine::Eases::Evaluate(Ease, _progress);
    } else {
      // Nothing to animate over: the end look, then the clean-up next frame.
      _progress = std::nextafter(1.0f, 2.0f);
    }
    // Looked up again every frame because the routine is suspended in between; if one controller
    // is gone, the other still finishes its slide and its clean-up.
    if (ISwipeTransitionController* c = _controller1.Get()) c->Animate(eased);
    if (ISwipeTransitionController* c = _controller2.Get()) c->Animate(eased);
    co_await engine::NextFrame{};
  }
  if (ISwipeTransitionController* c = _controller1.Get()) c->CleanUpAfterAnimation();
  if (ISwipeTransitionController* c = _controller2.Get()) c->CleanUpAfterAnimation();
}

std::unique_ptr<AScreenTransition> SwipeTransition::Clone() const {
  // Progress and the two controllers are left out on purpose of the copy, which starts at 0 with
  // neither side set. A new editor field has to be added here, or copies run with its default.
  auto copy = std::make_unique<SwipeTransition>(Name());
  copy->UseUnscaledDeltaTime = UseUnscaledDeltaTime;
  copy->Direction = Direction;
  copy->Ease = Ease;
  copy->Duration = Duration;
  return copy;
}

// ---- SwipeTransitionController ----

void SwipeTransitionController::PrepareAnimation() {
  // Later cutouts are all computed from this snapshot, so it has to precede the first Animate
  // call.
  if (CameraCutout* cutout = _cameraCutout.Get()) cutout->TakeSettingsSnapshot();
  engine::Canvas* canvas = RootCanvas.Get();
  if (canvas == nullptr) return;
  // Saved before the switch; preparing twice without a clean-up between would save world space as
  // the mode to return to.
  _prevRenderMode = canvas->renderMode();
  canvas->SetRenderMode(engine::RenderMode::WorldSpace);
  if (auto* raycaster = canvas->GetComponent<engine::GraphicRaycaster>()) {
    _prevRaycasterEnabled = raycaster->Enabled();
    raycaster->SetEnabled(false);
  }
}

void SwipeTransitionController::Animate(float progress) {
  CameraCutout* cutout = _cameraCutout.Get();
  const float p = progress;
  const float q = 1.0f - p;
  engine::Rect viewport = cutout != nullptr ? cutout->ViewportCutoutRect : engine::Rect{0.0f, 0.0f, 1.0f, 1.0f};
  engine::Rect part = cutout != nullptr ? cutout->CameraCutoutRect : engine::Rect{0.0f, 0.0f, 1.0f, 1.0f};
  const bool leaving = _mode == SwipeMode::Leaving;
  // Viewport and camera part get the same size, so the picture slides without being scaled, and
  // the two screens' viewports together fill the display. For Left at p = 0.25, the leaving screen
  // shows its part from 0.25 to 1 in the display's 0 to 0.75, and the arriving one shows its first
  // quarter in 0.75 to 1. The other axis keeps the cutout's values.
  switch (_direction) {
    case SwipeDirection::Left:
      viewport.x = leaving ? 0.0f : q;
      viewport.width = leaving ? q : p;
      part.x = leaving ? p : 0.0f;
      part.width = leaving ? q : p;
      break;
    case SwipeDirection::Right:
      viewport.x = leaving ? p : 0.0f;
      viewport.width = leaving ? q : p;
      part.x = leaving ? 0.0f : q;
      part.width = leaving ? q : p;
      break;
    case SwipeDirection::Down:
      viewport.y = leaving ? 0.0f : q;
      viewport.height = leaving ? q : p;
      part.y = leaving ? p : 0.0f;
      part.height = leaving ? q : p;
      break;
    case SwipeDirection::Up:
      viewport.y = leaving ? p : 0.0f;
      viewport.height = leaving ? q : p;
      part.y = leaving ? 0.0f : q;
      part.height = leaving ? q : p;
      break;
    default:
      throw std::out_of_range("[SwipeTransitionController] Animate() - direction " +
                              std::to_string(static_cast<int>(_direction)) + " is not a swipe direction");
  }
  // Comes after the switch, so a bad direction throws even when there is no cutout.
  if (cutout == nullptr) return;
  cutout->ViewportCutoutRect = viewport;
  cutout->CameraCutoutRect = part;
  cutout->Apply();
}

void SwipeTransitionController::CleanUpAfterAnimation() {
  // Also returns the camera to the whole display, since the restore resets its viewport rectangle.
  if (CameraCutout* cutout = _cameraCutout.Get()) cutout->RestoreSettingsSnapshot();
  engine::Canvas* canvas = RootCanvas.Get();
  if (canvas == nullptr) return;
  canvas->SetRenderMode(_prevRenderMode);
  if (auto* raycaster = canvas->GetComponent<engine::GraphicRaycaster>()) raycaster->SetEnabled(_prevRaycasterEnabled);
}

}  // namespace zindle
