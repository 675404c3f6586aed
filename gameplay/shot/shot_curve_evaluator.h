#pragma once
// Turns the aim value and the current stage into the curve being aimed, every frame.
//
// The aim sweeps the target twice across the stage: aim -1, -0.5, 0, 0.5, 1 put it at the middle,
// the left target, the middle, the right target and the middle again, while the side bend grows
// linearly from -AmplitudeSide to +AmplitudeSide. A new stage moves the curve's origin to the
// stage's ball origin and puts the aim back to 0.

#include "core/variables/variables.h"
#include "gameplay/levels/stage.h"
#include "gameplay/shot/shot_curve_variable.h"
#include "platform/engine/component.h"
#include "platform/engine/object.h"

namespace zindle {

class ShotCurveEvaluator : public engine::Behaviour {
 public:
  engine::Ref<StageVariable> CurrentStage;
  engine::Ref<FloatVariable> CurrentAim;
  // The side bend at aim 1.
  float AmplitudeSide = 0.0f;
  engine::Ref<ShotCurveVariable> OutputShotCurve;

  void Start() override;
  void Update() override;
  void OnDestroy() override;

  // Writes the target and the amplitudes for the stage and aim into the curve and recomputes its
  // length. Also used on curves of their own (coins along the expected shot).
  void EvaluateAim(const Stage& stage, float aim, ShotCurve& outputCurve) const;

  void OnStageChanged(const engine::Ref<Stage>& stage);
  void UpdateAim();

 private:
  engine::Ref<StageVariable> _registeredWith;
};

}  // namespace zindle
