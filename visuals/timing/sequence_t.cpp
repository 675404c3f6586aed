/*
 * Runs a BasicT until it completes, then counts a pause down and starts it over without its first
 * wait. The m_c counters run down while the stored settings stay untouched, so Reset can reload
 * one from the other. IsCompleted answers for the state the last Update left.
 */
#include "visuals/timing/sequence_t.h"

namespace zindle::visuals {

void SequenceT::SetSettings(int timesAnimate, float delayOnAnimation, float firstTimeDelay, int repeatAnimationSequence,
                            float delayOnAnimationSequence, bool randomFirstTimeDelay, bool randomDelay) {
  m_repeatAnimationSequence = repeatAnimationSequence;
  m_delayOnAnimationSequence = delayOnAnimationSequence;
  Reset(true);
  m_BasicT.SetSettings(timesAnimate, firstTimeDelay, delayOnAnimation, randomFirstTimeDelay, randomDelay);
}

void SequenceT::Reset(bool resetFirstDelay) {
  m_BasicT.Reset(resetFirstDelay);
  m_cRepeatAnimationSequence = m_repeatAnimationSequence;
  m_cDelayOnAnimationSequence = m_delayOnAnimationSequence;
}

float SequenceT::Update(float increment, float deltaTime) {
  if (!m_BasicT.IsCompleted()) m_BasicT.Update(increment, deltaTime);
  const bool endless = m_repeatAnimationSequence == -1;
  if (m_BasicT.IsCompleted() && (m_cRepeatAnimationSequence > 0 || endless)) {
    m_cDelayOnAnimationSequence -= deltaTime;
    if (m_cDelayOnAnimationSequence <= 0.0f) {
      if (m_cRepeatAnimationSequence > 0) m_cRepeatAnimationSequence -= 1;
      // Using up the last repeat zeroes the pause, because IsCompleted also wants it run out: with
      // 2 repeats the first restart reloads it and the second leaves 0.
      m_cDelayOnAnimationSequence =
          m_cRepeatAnimationSequence > 0 || endless ? m_delayOnAnimationSequence : 0.0f;
      m_BasicT.Reset(false);
    }
  }
  return m_BasicT.GetT();
}

bool SequenceT::IsCompleted() const {
  return m_BasicT.IsCompleted() && m_cRepeatAnimationSequence <= 0 && m_repeatAnimationSequence != -1 &&
         m_cDelayOnAnimationSequence <= 0.0f;
}

}  // namespace zindle::visuals
