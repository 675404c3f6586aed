#pragma once
// The shared variable holding the curve being aimed. It holds one curve object for its whole life
// (made when the asset loads), which the evaluator changes in place every frame without raising
// the variable's change events: readers read the object when they need it, and copy it when they
// need a curve that no longer moves (the ball at the kick).

#include <memory>

#include "core/variables/a_variable.h"
#include "gameplay/shot/shot_curve.h"

namespace zindle {

class ShotCurveVariable : public AVariable<std::shared_ptr<ShotCurve>> {
 public:
  using AVariable<std::shared_ptr<ShotCurve>>::AVariable;

  void Awake() override;

  // The curve; null only before the asset has loaded.
  ShotCurve* Curve() const { return Value().get(); }
};

}  // namespace zindle
