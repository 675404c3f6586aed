#pragma once
// The transition service: picks the transition for a pair of screen names from a table of presets
// and forwards the screen manager's calls to a fresh copy of it.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/game/a_service_manager.h"
#include "platform/engine/object.h"
#include "view/screens/i_screen_transition_manager.h"
#include "view/transitions/a_screen_transition.h"

namespace zindle {

struct TransitionPreset {
  // Absent matches only an absent name: an empty name does not match the first change's old
  // screen, which is absent.
  std::optional<std::string> FromScreen;
  std::optional<std::string> ToScreen;
  engine::Ref<AScreenTransition> Transition;
};

class TransitionManager : public AServiceManager<IScreenTransitionManager>, public IScreenTransitionManager {
 public:
  std::vector<TransitionPreset> TransitionPresets;

  // The copy of the first preset that matches becomes the current transition (none when nothing
  // matches); true exactly when there is one now.
  bool PrepareTransition(const std::optional<std::string>& oldScreen, const std::string& newScreen) override;
  // The first preset in table order whose names both match (ordinal). A matching preset without a
  // transition throws std::invalid_argument, as making a copy of nothing does.
  bool GetTransition(const std::optional<std::string>& oldScreen, const std::optional<std::string>& newScreen,
                     std::shared_ptr<AScreenTransition>& transition) const;

  // Each runs the current transition's routine one step per frame, whatever the routine asks to
  // wait for. The current transition is dropped when Animate ends.
  engine::Routine OnOldScreenClosing(ScreenDetail* screenDetail) override;
  engine::Routine OnNewScreenLoaded(ScreenDetail* screenDetail) override;
  engine::Routine Animate(bool deactivateOnComplete) override;
  // Only valid while there is a current transition (std::logic_error otherwise).
  void EnableTransitionOverlay() override;
  bool DisposeOldScreenBeforeAnimation() const override;

  AScreenTransition* CurrentTransition() const { return _currentTransition.get(); }

  void OnDestroy() override;

 private:
  AScreenTransition& RequireCurrent(const char* what) const;
  static engine::Routine StepEachFrame(std::shared_ptr<AScreenTransition> keep, engine::Routine inner);

  // Owned by the manager; released (unloaded) once nothing runs on it any more.
  std::shared_ptr<AScreenTransition> _currentTransition;
};

}  // namespace zindle
