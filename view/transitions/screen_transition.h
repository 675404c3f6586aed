#pragma once
// Screen transitions: an editor-made asset that is told when the old screen closes and when the
// new one has loaded, and then animates the change. Each routine here is stepped by its runner
// once per frame.

#include <memory>
#include <optional>
#include <string>

#include "platform/engine/object.h"
#include "platform/engine/routine.h"

namespace zindle {

class ScreenDetail;

class IScreenTransition {
 public:
  virtual ~IScreenTransition() = default;
  virtual engine::Routine OnOldScreenClosing(ScreenDetail* screenDetail) = 0;
  virtual engine::Routine OnNewScreenLoaded(ScreenDetail* screenDetail) = 0;
  virtual void EnableTransitionOverlay() = 0;
  // True: the old screen is disposed before the animation runs; false: after it.
  virtual bool DisposeOldScreenBeforeAnimation() const = 0;
  virtual engine::Routine Animate(bool deactivateOnComplete) = 0;
};

class IScreenTransitionManager : public IScreenTransition {
 public:
  // oldScreen is absent for the first screen of the game. True when a transition will run.
  virtual bool PrepareTransition(const std::optional<std::string>& oldScreen, const std::string& newScreen) = 0;
};

// The base of transition assets. Each change runs on a fresh copy of the asset (Clone), so a
// copy's run-time state starts clean.
class AScreenTransition : public engine::ScriptableObject, public IScreenTransition {
 public:
  using engine::ScriptableObject::ScriptableObject;

  // Does nothing; a kind may show an overlay here.
  void EnableTransitionOverlay() override {}

  // A new asset with this one's editor data and fresh run-time state.
  virtual std::unique_ptr<AScreenTransition> Clone() const = 0;
};

}  // namespace zindle
