/*
 * Moves a progress value through repeated passes, raising events as passes start and end.
 * SetSettings stores the plan and its running counters (the m_c fields), Reset restores them, and
 * Update spends the first wait, then runs the passes with a wait between them.
 */
#include "visuals/timing/basic_t.h"

#include "visuals/framework/visual_context.h"

namespace zindle::visuals {

void BasicT::SetSettings(int loops, float firstTimeDelay, float delayTime, bool randomFirstTimeDelay,
                         bool randomDelay) {
  m_Loops = loops;
  m_FirstTimeDelay = firstTimeDelay;
  m_DelayTime = delayTime;
  m_cTimes = loops;
  m_cFirstTimeDelay = firstTimeDelay;
  m_cDelayTime = delayTime;
  m_t = 0.0f;
  m_DefaultT = 0.0f;
  m_ProgressCompleted = false;
  DispatchLoopCompleted = false;
  DispatchLoopStart = false;
  // A random first wait differs from the stored one, so it raises no FirstTimeDelayStart.
  if (randomFirstTimeDelay) m_cFirstTimeDelay = (1.0f - VisualContext::Get().Random01()) * firstTimeDelay;
  if (randomDelay) {
    const float r = VisualContext::Get().Random01();
    m_t = r;
    // Remembered so that the ProgressStart test also matches a pass beginning at, say, 0.3; later
    // passes begin at 0.
    m_DefaultT = r;
  }
}

void BasicT::Reset(bool resetFirstDelay) {
  m_cTimes = m_Loops;
  m_cDelayTime = m_DelayTime;
  // Restores the full first wait, not the randomly shortened one.
  if (resetFirstDelay) m_cFirstTimeDelay = m_FirstTimeDelay;
  m_t = 0.0f;
  m_DefaultT = 0.0f;
  m_ProgressCompleted = false;
  DispatchLoopCompleted = false;
  DispatchLoopStart = false;
}

float BasicT::Update(float increment, float deltaTime) {
  if (m_ProgressCompleted) return GetT();
  // Zero loops complete at once, with no event raised.
  if (m_Loops == 0) {
    m_ProgressCompleted = true;
    return GetT();
  }
  if (m_cFirstTimeDelay != 0.0f && m_cFirstTimeDelay == m_FirstTimeDelay) Raise(ActionTypes::FirstTimeDelayStart);
  m_cFirstTimeDelay -= deltaTime;
  if (m_cFirstTimeDelay > 0.0f) return GetT();

  if (m_t > 1.0f) {
    // The call that notices the end already counts towards the wait: with a delay of 0.5 and steps
    // of 0.25, the next call restarts.
    m_cDelayTime -= deltaTime;
    if (!DispatchLoopCompleted) {
      m_t = 1.0f;
      DispatchLoopCompleted = true;
      DispatchLoopStart = false;
      Raise(ActionTypes::ProcessEnd);
      if (m_cTimes == 1) {
        m_ProgressCompleted = true;
        Raise(ActionTypes::ProgressCompleted);
      }
    }
    // Any negative count is endless; it stays where it is instead of counting down for ever.
    const bool loopsLeft = m_cTimes < 0 || m_cTimes >= 2;
    if (m_cDelayTime <= 0.0f && loopsLeft) {
      m_t = 0.0f;
      m_DefaultT = 0.0f;
      DispatchLoopCompleted = false;
      // Three loops count 3, 2, 1, and the pass run at 1 is the last.
      if (m_cTimes > 0) m_cTimes -= 1;
      m_cDelayTime = m_DelayTime;
    }
  }
  if (!DispatchLoopStart && m_t == m_DefaultT) {
    DispatchLoopStart = true;
    Raise(ActionTypes::ProgressStart);
  }
  m_t += increment;
  return GetT();
}

}  // namespace zindle::visuals
