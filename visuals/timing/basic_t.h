#pragma once
// One loop counter of the framework's timing: a first wait, a number of loops (0 none, negative
// endless) with a pause after each, and the loop events. Update advances the loop by an increment
// (frame time over duration) and answers the progress, min(m_t, 1).
//
// A loop's end is seen by the update after the one that carried m_t past 1 (exactly 1 does not
// end it); the pause after it counts from that update, and the update that starts the next loop
// already advances it. Events: FirstTimeDelayStart as a non-random first wait begins,
// ProgressStart at each loop start, ProcessEnd at each loop end, ProgressCompleted after the last.

#include "platform/signals/event.h"

namespace zindle::visuals {

class BasicT {
 public:
  enum class ActionTypes { FirstTimeDelayStart = 0, ProgressStart = 1, ProcessEnd = 2, ProgressCompleted = 3 };
  using ActionEvent = engine::Event<ActionTypes>;

  ActionEvent Action;

  float m_t = 0.0f;
  bool m_ProgressCompleted = false;
  int m_Loops = -1;
  float m_DelayTime = 0.0f;
  float m_FirstTimeDelay = 0.0f;
  int m_cTimes = -1;
  float m_cDelayTime = 0.0f;
  float m_cFirstTimeDelay = 0.0f;
  float m_DefaultT = 0.0f;
  bool DispatchLoopCompleted = false;
  bool DispatchLoopStart = false;

  // Stores the settings and starts over; a random first wait is (1 - r) of the given one, a random
  // start puts the loop at r (r uniform in [0, 1], drawn apart for each).
  void SetSettings(int loops, float firstTimeDelay, float delayTime, bool randomFirstTimeDelay, bool randomDelay);
  // Starts over with the stored settings, the first wait only when asked.
  void Reset(bool resetFirstDelay);
  float Update(float increment, float deltaTime);

  float GetT() const { return m_t < 1.0f ? m_t : 1.0f; }
  bool IsProgressing() const { return DispatchLoopStart && m_t != m_DefaultT; }
  bool IsCompleted() const { return m_ProgressCompleted; }

 private:
  void Raise(ActionTypes type) { Action.Invoke(type); }
};

}  // namespace zindle::visuals
