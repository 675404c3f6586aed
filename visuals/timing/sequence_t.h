#pragma once
// Repeats a whole BasicT run: after the run completes, a pause, then the run again without its
// first wait, 1 + m_repeatAnimationSequence times in all (-1: for ever).

#include "visuals/timing/basic_t.h"

namespace zindle::visuals {

class SequenceT {
 public:
  int m_repeatAnimationSequence = 0;
  float m_delayOnAnimationSequence = 0.0f;
  int m_cRepeatAnimationSequence = 0;
  float m_cDelayOnAnimationSequence = 0.0f;
  BasicT m_BasicT;

  void SetSettings(int timesAnimate, float delayOnAnimation, float firstTimeDelay, int repeatAnimationSequence,
                   float delayOnAnimationSequence, bool randomFirstTimeDelay, bool randomDelay);
  void Reset(bool resetFirstDelay);
  float Update(float increment, float deltaTime);
  bool IsCompleted() const;
  bool IsProgressing() const { return m_BasicT.IsProgressing(); }
  BasicT& GetBasicT() { return m_BasicT; }
  const BasicT& GetBasicT() const { return m_BasicT; }
};

}  // namespace zindle::visuals
