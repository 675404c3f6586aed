#pragma once
// The loading screen's progress: a percentage number, a filled bar and a spark riding the bar's
// fill edge. Lives in the loader scene; the game loader finds it among that scene's root objects.

#include "platform/engine/component.h"
#include "platform/engine/object.h"
#include "platform/engine/ui/text.h"
#include "platform/engine/ui/image.h"
#include "platform/engine/ui/rect_transform.h"

namespace zindle {

class LoaderDisplay : public engine::Behaviour {
 public:
  // Each may be left unset; the parts that are set are updated.
  engine::Ref<engine::Text> LoadPercentageText;
  engine::Ref<engine::Image> ImageLoading;
  engine::Ref<engine::RectTransform> RectTransfromLoadingBar;
  engine::Ref<engine::RectTransform> RectTransformSpark;

  // Shows 0 before the first frame.
  void Start() override;

  // percentage is a fraction, 0 to 1. The number is clamped ("100%" at most); the fill amount is
  // handed on as it is and the image keeps it within range.
  virtual void SetPercentage(float percentage);
  // Moves the spark along the bar to t (clamped to 0 to 1) of its width, keeping its y and z.
  // Nothing when the bar or the spark is unset.
  void SetSparkPosition(float t);
};

}  // namespace zindle
