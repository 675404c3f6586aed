/*
 * Finds the preset for a change of screens, copies its transition and steps that copy's routines
 * once per frame. Preparing comes first: without a current transition the routines end at once,
 * while the overlay and disposal calls throw. The manager and each running routine share ownership
 * of the copy, so replacing or dropping the current one does not cut off a routine still using it.
 */
#include "view/transitions/transition_manager.h"

#include <stdexcept>

namespace zindle {

namespace {

// A copy made for one change: loaded when made, unloaded when released.
std::shared_ptr<AScreenTransition> MakeCopy(const AScreenTransition& original) {
  std::unique_ptr<AScreenTransition> copy = original.Clone();
  if (!copy) throw std::invalid_argument("[TransitionManager] GetTransition() - the transition made no copy");
  // Loaded while the unique pointer still owns the copy: if loading throws, the copy is deleted
  // without being unloaded.
  copy->Load();
  return std::shared_ptr<AScreenTransition>(copy.release(), [](AScreenTransition* t) {
    t->Unload();
    delete t;
  });
}

}  // namespace

bool TransitionManager::PrepareTransition(const std::optional<std::string>& oldScreen, const std::string& newScreen) {
  std::shared_ptr<AScreenTransition> found;
  // The search fills a local first, so if it throws, the previous current transition stays in
  // place.
  GetTransition(oldScreen, newScreen, found);
  _currentTransition = std::move(found);
  return _currentTransition != nullptr;
}

bool TransitionManager::GetTransition(const std::optional<std::string>& oldScreen,
                                      const std::optional<std::string>& newScreen,
                                      std::shared_ptr<AScreenTransition>& transition) const {
  transition.reset();
  for (const TransitionPreset& preset : TransitionPresets) {
    if (preset.FromScreen != oldScreen || preset.ToScreen != newScreen) continue;
    const AScreenTransition* original = preset.Transition.Get();
    // A matching preset without a transition stops the search with an exception; later presets for
    // the same pair are not tried.
    if (original == nullptr) {
      throw std::invalid_argument("[TransitionManager] GetTransition() - the preset has no transition to copy");
    }
    transition = MakeCopy(*original);
    return true;
  }
  return false;
}

AScreenTransition& TransitionManager::RequireCurrent(const char* what) const {
  if (!_currentTransition) {
    throw std::logic_error(std::string("[TransitionManager] ") + what + " - there is no current transition");
  }
  return *_currentTransition;
}

engine::Routine TransitionManager::StepEachFrame(std::shared_ptr<AScreenTransition> keep, engine::Routine inner) {
  // The copy stays alive while its routine runs, even when the manager drops it.
  while (inner.Step()) co_await engine::NextFrame{};
  (void)keep;
}

engine::Routine TransitionManager::OnOldScreenClosing(ScreenDetail* screenDetail) {
  // The local fixes which copy this routine runs on, even if another change is prepared while it
  // is suspended.
  std::shared_ptr<AScreenTransition> current = _currentTransition;
  if (!current) co_return;
  co_await StepEachFrame(current, current->OnOldScreenClosing(screenDetail));
}

engine::Routine TransitionManager::OnNewScreenLoaded(ScreenDetail* screenDetail) {
  std::shared_ptr<AScreenTransition> current = _currentTransition;
  if (!current) co_return;
  co_await StepEachFrame(current, current->OnNewScreenLoaded(screenDetail));
}

engine::Routine TransitionManager::Animate(bool deactivateOnComplete) {
  // The manager may be destroyed while the animation is suspended, so this reference is tested
  // before any member is read again. The order of the test below matters for that reason.
  const engine::Ref<TransitionManager> self(this);
  std::shared_ptr<AScreenTransition> current = _currentTransition;
  if (!current) co_return;
  co_await StepEachFrame(current, current->Animate(deactivateOnComplete));
  // Another change may have prepared its own transition meanwhile; that one stays.
  if (self && _currentTransition == current) _currentTransition.reset();
}

void TransitionManager::EnableTransitionOverlay() { RequireCurrent("EnableTransitionOverlay()").EnableTransitionOverlay(); }

bool TransitionManager::DisposeOldScreenBeforeAnimation() const {
  return RequireCurrent("DisposeOldScreenBeforeAnimation()").DisposeOldScreenBeforeAnimation();
}

void TransitionManager::OnDestroy() {
  AServiceManager<IScreenTransitionManager>::OnDestroy();
  // Drops only the manager's share; the copy is unloaded when the last routine holding it lets go.
  _currentTransition.reset();
}

}  // namespace zindle
