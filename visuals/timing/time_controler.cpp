/*
 * Turns frame time into a shaped progress value. Update divides the frame time by Duration,
 * advances the sequence and hands its raw progress to GetT, which applies split, yoyo, ease,
 * output range and end value. ProcessPlay, Reset and Stop set the flags m_Completed,
 * m_StartTimeSet and m_Stopped, which decide what Update answers and whether a Once mode may start
 * again.
 */
#include "visuals/timing/time_controler.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "visuals/framework/math_helper.h"

namespace zindle::visuals {

namespace {
// The designers' tables were made with these, not with multiples of pi.
constexpr float kEaseQuarterTurn = 1.57079f;
constexpr float kEaseHalfTurn = 3.1415f;
constexpr float kEaseTurn = 6.283f;
constexpr float kElasticPeriod = 0.35f;
// A quarter of kElasticPeriod, so the sine stands at -1 for t 0 and OutElastic starts at 1 - 1 =
// 0.
constexpr float kElasticShift = 0.0875f;
}  // namespace

float TimeControler::Update(float delta) {
  if (Duration < MINIMAL_DURATION) Duration = MINIMAL_DURATION;
  if (m_Stopped) {
    m_OriginalT = 0.0f;
    m_OverridedTByFunction = GetT(0.0f);
    return m_OverridedTByFunction;
  }
  const float raw = m_SequenceT.Update(delta / Duration, delta);
  m_OriginalT = raw;
  const bool done = m_SequenceT.IsCompleted();
  float output;
  // The completing update still maps the raw progress and raises TIMING_COMPETED; later ones hold
  // GetT(1) until Reset or Stop clears the flag.
  if (m_Completed) {
    output = GetT(1.0f);
  } else {
    output = GetT(raw);
    if (done && TIMING_COMPETED) TIMING_COMPETED();
    m_Completed = done;
  }
  m_OverridedTByFunction = output;
  return output;
}

float TimeControler::GetT(float t) const {
  const TimeDimension& d = TDimension;
  const bool split = d.TSplit >= 2;
  if (split) t = d.TSplitEaseCurve.Evaluate(t);

  float a = t;
  float doubled = t;
  if (d.YoyoEmulation) {
    doubled = 2.0f * t;
    // Folds the progress into two passes, the second mirrored further down: with a linear ease and
    // no split, t 0.875 doubles to 1.75, leaves 0.75 and ends as 1 - 0.75 = 0.25.
    a = doubled > 1.0f ? MathHelper::Modulo(doubled, 1.0f) : doubled;
  }

  float unit = 1.0f;
  int step = 0;
  if (split) {
    unit = 1.0f / static_cast<float>(d.TSplit);
    const float p = MathHelper::GetDistribution(d.TSplit, d.TSplitPercentDelay).ProgressDistribution;
    step = static_cast<int>((a - MathHelper::kTolerance) / unit);
    const float inStep = MathHelper::Modulo(a, unit);
    // A step that is all holding (p 0) jumps at once instead of dividing by zero.
    a = p > 0.0f ? std::min(inStep / p, 1.0f) : (inStep > 0.0f ? 1.0f : 0.0f);
  }

  float e = CustomEase ? EaseCurve.Evaluate(a) : GetTByFunction(a, EaseFunction);
  // With TSplit 4, p 0.125 and a linear ease, 0.3 lies 0.05 into step 1: 0.05 / 0.125 gives 0.4,
  // so the result is 0.25 * 0.4 + 0.25 * 1 = 0.35.
  if (split) e = unit * e + unit * static_cast<float>(step);
  if (d.YoyoEmulation && doubled > 1.0f) e = 1.0f - e;

  const float x = d.TRange.x;
  const float y = d.TRange.y;
  float r;
  if (d.TShift == 0.0f) {
    r = x + (y - x) * e;
  } else {
    const float length = std::fabs(x - y);
    // A shift of 0.25 on the range 0 to 1 takes e 0.9 to 1.15, which wraps to 0.15.
    r = std::min(x, y) + MathHelper::Modulo(length * d.TShift + e * length, length);
    // A reversed range mirrors inside itself, whatever its ends.
    if (x > y) r = x + y - r;
  }

  // With a split, t has already gone through TSplitEaseCurve, so the end is judged by the curve's
  // output.
  if (std::fabs(t - 1.0f) <= MathHelper::kTolerance) {
    switch (d.TEndValue) {
      case TimeDimension::TimeEndValue::End:
        break;
      case TimeDimension::TimeEndValue::Custom:
        r = d.TEndValueCustom;
        break;
      case TimeDimension::TimeEndValue::Start:
        if (d.TShift == 0.0f) r = x;
        break;
    }
  }
  return r;
}

float TimeControler::GetTByFunction(float t, EaseFunctions function) {
  // NaN is caught first because clamp would let it through.
  t = std::isnan(t) ? 0.0f : std::clamp(t, 0.0f, 1.0f);
  switch (function) {
    case EaseFunctions::Linear:
      return t;
    case EaseFunctions::QuaterSin:
      return std::sin(t * kEaseQuarterTurn);
    case EaseFunctions::HalfSin:
      return std::sin(t * kEaseHalfTurn);
    case EaseFunctions::Sin:
      return (std::cos(std::fmod(t + 0.5f, 1.0f) * kEaseTurn) + 1.0f) * 0.5f;
    case EaseFunctions::OutQuint: {
      const float u = t - 1.0f;
      return 1.0f + u * u * u * u * u;
    }
    case EaseFunctions::OutElastic:
      return 1.0f + std::pow(2.0f, -10.0f * t) *
                        std::sin((t - kElasticShift) * 2.0f * std::numbers::pi_v<float> / kElasticPeriod);
    case EaseFunctions::InOutCubic: {
      if (t < 0.5f) return 8.0f * t * t * t * t;
      const float u = t - 1.0f;
      return 1.0f - 8.0f * u * u * u * u;
    }
    case EaseFunctions::InCubic:
      return t * t * t;
    case EaseFunctions::Digital:
    default:
      return t < 0.5f ? 1.0f : 0.0f;
  }
}

void TimeControler::Restart(bool randomFirstDelay, bool randomDelay) {
  Reset(randomFirstDelay, randomDelay);
  // Has to follow Reset, which clears the flag; ProcessPlay reads it to hold back a Once mode.
  m_StartTimeSet = true;
  if (RESET_FROM_ENABLE) RESET_FROM_ENABLE();
}

void TimeControler::ProcessPlay() {
  const bool random = _PlayMode == PlayMode::RandomInTime || _PlayMode == PlayMode::RandomInTimeOnce;
  const bool once = _PlayMode == PlayMode::FromBeginOnce || _PlayMode == PlayMode::RandomInTimeOnce;
  if (once && m_StartTimeSet) return;
  if (random) {
    Restart(FirstDelay != 0.0f, FirstDelay == 0.0f);
  } else {
    Restart(false, false);
  }
}

void TimeControler::Reset(bool randomFirstDelay, bool randomDelay) {
  m_Completed = false;
  m_StartTimeSet = false;
  m_Stopped = false;
  m_SequenceT.SetSettings(Loops, Delay, FirstDelay, SequenceLoops, SequenceLoopDelay, randomFirstDelay, randomDelay);
}

void TimeControler::Stop() {
  m_Completed = false;
  m_StartTimeSet = false;
  // Zero loops go in instead of Loops, which keeps its value for the next restart.
  m_SequenceT.SetSettings(0, Delay, FirstDelay, SequenceLoops, SequenceLoopDelay, false, false);
  m_Stopped = true;
}

}  // namespace zindle::visuals
