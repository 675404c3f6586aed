/*
 * Each frame the current stage and the aim value are turned into a new target and bend, written in
 * place into the shared curve object. A stage change takes the same path, after first moving the
 * origin and zeroing the aim. With no stage, or no curve object yet, the frame changes nothing.
 */
#include "gameplay/shot/shot_curve_evaluator.h"

#include <cmath>

namespace zindle {

namespace {
constexpr float kPi = 3.1415927f;
}

void ShotCurveEvaluator::Start() {
  if (StageVariable* stage = CurrentStage.Get()) {
    // Kept so that OnDestroy unregisters from this same variable even if CurrentStage points
    // elsewhere by then.
    _registeredWith = stage;
    stage->RegisterAutoUpdate({this, &ShotCurveEvaluator::OnStageChanged});
  }
}

void ShotCurveEvaluator::OnDestroy() {
  if (StageVariable* stage = _registeredWith.Get()) stage->UnregisterAutoUpdate({this, &ShotCurveEvaluator::OnStageChanged});
  _registeredWith.Reset();
}

void ShotCurveEvaluator::Update() { UpdateAim(); }

void ShotCurveEvaluator::OnStageChanged(const engine::Ref<Stage>& stage) {
  Stage* s = stage.Get();
  if (s == nullptr) return;
  ShotCurveVariable* output = OutputShotCurve.Get();
  if (output != nullptr && output->Curve() != nullptr && s->BallOrigin) {
    // The origin is set only here; EvaluateAim leaves it alone, so a caller with its own curve
    // must place the origin itself.
    output->Curve()->SetOrigin(s->BallOrigin->position());
  }
  if (FloatVariable* aim = CurrentAim.Get()) aim->SetValue(0.0f);
  UpdateAim();
}

void ShotCurveEvaluator::UpdateAim() {
  const StageVariable* stageVariable = CurrentStage.Get();
  const Stage* stage = stageVariable != nullptr ? stageVariable->Value().Get() : nullptr;
  if (stage == nullptr) return;
  ShotCurveVariable* output = OutputShotCurve.Get();
  if (output == nullptr || output->Curve() == nullptr) return;
  const FloatVariable* aim = CurrentAim.Get();
  EvaluateAim(*stage, aim != nullptr ? aim->Value() : 0.0f, *output->Curve());
}

void ShotCurveEvaluator::EvaluateAim(const Stage& stage, float aim, ShotCurve& outputCurve) const {
  // A stage without its aim line has nothing to aim at; the curve stays as it is.
  if (!stage.LeftTarget || !stage.RightTarget) return;
  const float s = static_cast<float>(std::sin(static_cast<double>(aim * kPi)));
  const glm::vec3 left = stage.LeftTarget->position();
  const glm::vec3 right = stage.RightTarget->position();
  // Maps the sine from -1..1 to 0..1: aim 0.25 gives sine 0.707 and factor 0.854, most of the way
  // to the right target.
  const float factor = 0.5f + 0.5f * s;
  outputCurve.SetTarget(left + (right - left) * factor);
  outputCurve.SetAmplitudeHeight(stage.ShotHeight);
  outputCurve.SetAmplitudeSide(AmplitudeSide * aim);
  outputCurve.UpdateLength();
}

}  // namespace zindle
