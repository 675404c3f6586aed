/*
 * Turns timing progress into a value between the two FromTo ends, or into a gradient colour, and
 * writes it to one channel of the material that Awake looked up. Switching off zeroes an offset
 * channel, but leaves alpha and colour at their last animated value because they have no offset to
 * clear.
 */
#include "visuals/materials/dynamic_material_animator.h"

#include <algorithm>

namespace zindle::visuals {

void DynamicMaterialAnimator::Awake() { m_DynamicMaterial = GetComponent<DynamicMaterial>(); }

void DynamicMaterialAnimator::UpdateProgress(float progressValue, bool turnOff) {
  DynamicMaterial* dm = m_DynamicMaterial.Get();
  if (dm == nullptr) return;
  // Progress is clamped first, so the value cannot leave the range: from 0 to 0.75, progress 0.5
  // gives 0.375.
  const float v = turnOff ? 0.0f : FromTo.x + (FromTo.y - FromTo.x) * std::clamp(progressValue, 0.0f, 1.0f);
  switch (Transition_) {
    case Transition::BrightnessMultiply: dm->SetBrightnessMultiply(v, true); return;
    case Transition::BrightnessAdditive: dm->SetBrightnessAddictive(v, true); return;
    case Transition::Saturation: dm->SetSaturation(v, true); return;
    case Transition::Contrast: dm->SetContrast(v, true); return;
    case Transition::Hue: dm->SetHue(v, true); return;
    case Transition::Alpha:
      if (!turnOff) dm->SetAlpha(v);
      return;
    case Transition::Color:
      if (!turnOff) dm->SetColor(Color.Evaluate(std::clamp(progressValue, 0.0f, 1.0f)));
      return;
  }
}

}  // namespace zindle::visuals
