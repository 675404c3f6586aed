#pragma once
// The timing record of one animation channel: frame time divided by a duration drives a SequenceT
// (runs of BasicT loops), and the raw progress is mapped through an ease (a built-in function or a
// custom curve) and the shaping of TimeDimension (steps, yoyo, output range, shift, end value).
//
// Play modes decide what enabling (ProcessPlay) does: FromBegin restarts every time, the Once
// modes only the first time after a reset or stop, the Random modes start at a random point (or
// with a random first wait when there is one), OnPlay restarts and leaves holding to the owner.
//
// Stop() holds the timing at its start: while stopped, Update answers GetT(0) and raises nothing
// (no loop event, no completion) until a play mode, Play or Reset starts it again.

#include <functional>

#include <glm/vec2.hpp>

#include "platform/tween/animation_curve.h"
#include "visuals/timing/sequence_t.h"

namespace zindle::visuals {

struct TimeDimension {
  enum class TimeEndValue { Start = 0, End = 1, Custom = 2 };

  unsigned TSplit = 1;
  float TSplitPercentDelay = 0.0f;
  engine::AnimationCurve TSplitEaseCurve = engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
  bool YoyoEmulation = false;
  glm::vec2 TRange{0.0f, 1.0f};
  float TShift = 0.0f;
  TimeEndValue TEndValue = TimeEndValue::End;
  float TEndValueCustom = 0.0f;
};

class TimeControler {
 public:
  enum class PlayMode { FromBegin = 0, FromBeginOnce = 1, RandomInTime = 2, RandomInTimeOnce = 3, OnPlay = 4 };
  enum class EaseFunctions {
    Linear = 0,
    QuaterSin = 1,
    HalfSin = 2,
    Sin = 3,
    OutQuint = 4,
    OutElastic = 5,
    InOutCubic = 6,
    InCubic = 7,
    Digital = 8,
  };

  static constexpr float MINIMAL_DURATION = 0.0001f;

  // Raised once when the whole timing completes, and each time a play mode restarts it.
  std::function<void()> TIMING_COMPETED;
  std::function<void()> RESET_FROM_ENABLE;

  float Duration = 1.0f;
  float FirstDelay = 0.0f;
  float Delay = 0.0f;
  int Loops = -1;
  float SequenceLoopDelay = 0.0f;
  int SequenceLoops = 0;
  PlayMode _PlayMode = PlayMode::FromBegin;
  bool CustomEase = false;
  engine::AnimationCurve EaseCurve = engine::AnimationCurve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f);
  EaseFunctions EaseFunction = EaseFunctions::QuaterSin;
  float m_OverridedTByFunction = 0.0f;
  TimeDimension TDimension;
  SequenceT m_SequenceT;
  bool m_Completed = false;
  float m_OriginalT = 0.0f;
  bool m_StartTimeSet = false;

  // The loop events of the inner BasicT.
  BasicT::ActionEvent& Action() { return m_SequenceT.m_BasicT.Action; }

  // Advances by delta seconds and answers the mapped progress.
  float Update(float delta);
  float GetT(float t) const;
  static float GetTByFunction(float t, EaseFunctions function);

  void ProcessPlay();
  void Play() { ProcessPlay(); }
  void Stop();
  void Reset(bool randomFirstDelay, bool randomDelay);

  bool IsCompleted() const { return m_Completed; }
  bool IsLoopingProgressing() const { return m_SequenceT.IsProgressing(); }
  bool IsStopped() const { return m_Stopped; }

 private:
  void Restart(bool randomFirstDelay, bool randomDelay);

  bool m_Stopped = false;
};

}  // namespace zindle::visuals
