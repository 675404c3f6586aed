/*
 * Keeps one fill value and up to three images in step, either at once or through a tween on a
 * single image. Both ways first kill the running tweens, so an older animation cannot go on
 * writing the images and the value. Each tween step sets its image and then the value, which emits
 * the signal to listeners.
 */
#include "interface/widgets/progress_bar_controller.h"

#include <initializer_list>

#include "platform/tween/tween.h"

namespace zindle {

void ProgressBarController::SetCurrentFill(float value) {
  _currentFill = value;
  SignalCurrentFloatChanged.Emit(value);
}

void ProgressBarController::Awake() {
  engine::Image* main = MainFill.Get();
  // Without a main image the value already held is used, and it is announced just the same.
  SetFillAmountImmediately(main != nullptr ? main->fillAmount() : _currentFill);
}

void ProgressBarController::KillAllTweens() {
  for (engine::Image* image : {MainFill.Get(), DeltaFill.Get(), NegativeDeltaFill.Get()}) {
    if (image != nullptr) engine::Tweens::Kill(image);
  }
}

void ProgressBarController::SetFillAmountImmediately(float fill) {
  KillAllTweens();
  for (engine::Image* image : {MainFill.Get(), DeltaFill.Get(), NegativeDeltaFill.Get()}) {
    if (image != nullptr) image->SetFillAmount(fill);
  }
  SetCurrentFill(fill);
}

void ProgressBarController::SetFillAmountAnimate(float fill) {
  const float current = _currentFill;
  KillAllTweens();
  engine::Image* main = MainFill.Get();
  engine::Image* delta = DeltaFill.Get();
  engine::Image* negative = NegativeDeltaFill.Get();

  engine::Image* tweened = nullptr;
  if (fill > current) {
    if (negative != nullptr) negative->SetFillAmount(0.0f);
    if (delta != nullptr) delta->SetFillAmount(fill);
    tweened = main;
  } else {
    // An equal fill also takes this branch and still starts a tween.
    if (main != nullptr) main->SetFillAmount(fill);
    if (negative != nullptr) {
      tweened = negative;
      if (delta != nullptr) delta->SetFillAmount(0.0f);
    } else if (delta != nullptr) {
      tweened = delta;
    } else {
      // With the main image alone, the fill set above is replaced by the old value below, so the
      // bar itself drains.
      tweened = main;
    }
    // Going from 0.8 to 0.5, the main image already stands at 0.5 while the drained one starts at
    // 0.8.
    if (tweened != nullptr) tweened->SetFillAmount(current);
  }
  if (tweened == nullptr) {
    // Nothing to animate without images; the value still arrives.
    SetCurrentFill(fill);
    return;
  }

  engine::Ref<engine::Image> image(tweened);
  engine::Tweens::Fill([image] { return image ? image->fillAmount() : 0.0f; },
                       [this, image](float value) {
                         if (image) image->SetFillAmount(value);
                         SetCurrentFill(value);
                       },
                       fill, TweenDuration)
      .SetEase(engine::Ease::OutCubic)
      .SetDelay(TweenDelay)
      .SetUpdate(engine::UpdateType::Normal)
      .SetTarget(tweened)
      // The steps write this bar's value as well.
      .SetLink(this);
}

}  // namespace zindle
