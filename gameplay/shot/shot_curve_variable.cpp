/*
 * Creates the variable's one curve object when the asset wakes.
 */
#include "gameplay/shot/shot_curve_variable.h"

namespace zindle {

void ShotCurveVariable::Awake() {
  AVariable<std::shared_ptr<ShotCurve>>::Awake();
  SetValue(std::make_shared<ShotCurve>());
}

}  // namespace zindle
