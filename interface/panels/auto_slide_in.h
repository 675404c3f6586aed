#pragma once
// Drivers of a slide-in panel: they decide from gameplay events when the panel goes in or out.
//
// Panels of one screen are staggered by where they sit: when a driver wakes it reads the panel's
// centre on the nearest canvas as u (0 at the left edge, 1 at the right) and v (0 at the top, 1
// at the bottom), and sets
//   slide-in delay  = AdditionalSlideInDelay() + u * m.x + v * m.y
//   slide-out delay = (1 - v) * m.y + (1 - u) * m.x          with m = MultiplierByAxis()
// so panels sweep in from the top-left and out towards it. Later layout changes do not move the
// delays.
//
//   AutoSlideInView           the panel jumps out and slides in every time the view shows
//   AutoSlideInOnLevelStart   out at start; in on a level change, a restart, a menu request or an
//                             aim cancelled in stage 0; out while aiming and once a shot is taken
//   AutoSlideOutWhileAiming   out at start; in on a stage reset, a level change, a restart, a
//                             menu request or a cancelled aim; out while aiming and once a shot
//                             is taken
//
// The event drivers listen from their start until they are destroyed, active or not.

#include <glm/vec2.hpp>

#include "core/variables/variables.h"
#include "interface/panels/slide_in.h"
#include "platform/engine/object.h"
#include "view/tree/a_view_behaviour.h"

namespace zindle {

class EventAimResult;
class EventLevelChanged;
class EventLevelRestarted;
class EventRequestMenu;
class EventResetStage;

class BaseAutoSlideIn : public AViewBehaviour {
 public:
  // ---- editor data ----
  engine::Ref<zindle::SlideIn> SlideIn;
  glm::vec2 DefaultMultiplierByAxis{0.12f, 0.33f};

  virtual glm::vec2 MultiplierByAxis() const { return DefaultMultiplierByAxis; }
  virtual float AdditionalSlideInDelay() const { return 0.0f; }

  // Links the view, then sets the panel's delays.
  void Awake() override;
  void Start() override {}

  void InitDelays();
};

class AutoSlideInView : public BaseAutoSlideIn {
 public:
  glm::vec2 _multiplierByAxis{0.5f, 0.5f};

  glm::vec2 MultiplierByAxis() const override { return _multiplierByAxis; }

  void OnShow() override;
};

class AutoSlideInOnLevelStart : public BaseAutoSlideIn {
 public:
  // ---- editor data ----
  // True while the player drags to aim.
  engine::Ref<BoolVariable> IsAiming;

  void Start() override;
  void OnDestroy() override;

 private:
  void OnLevelChanged(EventLevelChanged& evt);
  void OnLevelRestarted(EventLevelRestarted& evt);
  void OnAimResult(EventAimResult& evt);
  void OnRequestMenu(EventRequestMenu& evt);
  void OnIsAimingChanged(const bool& isAiming);

  engine::Ref<BoolVariable> _listenedAiming;
};

class AutoSlideOutWhileAiming : public BaseAutoSlideIn {
 public:
  // ---- editor data ----
  engine::Ref<BoolVariable> IsAiming;

  void Start() override;
  void OnDestroy() override;

 private:
  void OnResetStage(EventResetStage& evt);
  void OnLevelChanged(EventLevelChanged& evt);
  void OnLevelRestarted(EventLevelRestarted& evt);
  void OnRequestMenu(EventRequestMenu& evt);
  void OnAimResult(EventAimResult& evt);
  void OnIsAimingChanged(const bool& isAiming);

  engine::Ref<BoolVariable> _listenedAiming;
};

}  // namespace zindle
