/*
 * Feeds frame time to one TimeControler and passes its progress on to the subclass through
 * UpdateProgress. Enabling and disabling also send progress 0, so the subclass has a pose before
 * the first OnUpdate.
 */
#include "visuals/timing/time_animator_engine.h"

#include "visuals/framework/object_extensions.h"

namespace zindle::visuals {

void TimeAnimatorEngine::OnEnable() {
  GlobalTimeSettings.ProcessPlay();
  UpdateProgress(0.0f, false);
  UpdateInEditorCore::OnEnable();
}

void TimeAnimatorEngine::OnDisable() {
  UpdateProgress(0.0f, true);
  UpdateInEditorCore::OnDisable();
}

void TimeAnimatorEngine::OnUpdate() { UpdateAdvancedTiming(); }

bool TimeAnimatorEngine::UpdateAdvancedTiming() {
  m_ProgressValue = GlobalTimeSettings.Update(GetDeltaTime());
  const bool turnOff =
      Optimalization && (GlobalTimeSettings.m_Completed || !GlobalTimeSettings.IsLoopingProgressing());
  UpdateProgress(m_ProgressValue, turnOff);
  return turnOff;
}

void TimeAnimatorEngine::ResetAnimation() { GlobalTimeSettings.Reset(false, false); }

void TimeAnimatorEngine::ResetTimers() {
  if (!isActiveAndEnabled()) return;
  OnEnable();
  // Needed after OnEnable: a Once mode may have skipped its restart there, and a random mode has
  // drawn a random start that this replaces.
  ResetAnimation();
}

void TimeAnimatorEngine::ResetAllTimers() {
  for (IResetTimers* timers : ObjectExtensions::GetComponentsInHierarchy<IResetTimers>(GetGameObject(), false)) {
    timers->ResetTimers();
  }
}

}  // namespace zindle::visuals
