#pragma once
// Animates one transform in the X/Y plane on three channels, each switched on apart: a rotation
// about Z, a scale, and a position along one of seven shapes (circle, rectangle, uniform
// rectangle, range, two points, two transforms, a polyline). A channel runs on the shared
// GlobalTimeSettings or, with AdvancedTiming, on its own timer, and then holds its pose while that
// timer waits or has completed. Position can also turn the target along its motion.
//
// Enabling registers with the update list, restarts the four timers by their play modes, raises
// the enable actions, and then either poses at once (so the enable frame advances twice: now and
// in the pass) or, in the OnPlay play mode, stops the channels until Play().
//
// Actions (transform_action.h) are hooked to the events when the component wakes; after editing
// Actions, call RegisterActions().

#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "platform/engine/object.h"
#include "platform/engine/transform.h"
#include "platform/signals/event.h"
#include "visuals/framework/update_in_editor_core.h"
#include "visuals/timing/i_reset_timers.h"
#include "visuals/timing/time_controler.h"
#include "visuals/transform/transform_action.h"
#include "visuals/transform/transform_animator_settings.h"

namespace zindle::visuals {

class TransformAnimatorUltimate : public UpdateInEditorCore, public IResetTimers {
 public:
  // No position recorded yet (single-precision values of the editor's constants).
  static constexpr glm::vec3 m_NoSetVector{-9876541.0f, 123456790.0f, -987654340.0f};

  // What is animated: the component's own transform when not set.
  engine::Ref<engine::Transform> Target;
  TimeControler GlobalTimeSettings;
  bool Position = false;
  visuals::PositionSettings PositionSettings;
  bool Rotation = false;
  visuals::RotationSettings RotationSettings;
  bool Scale = false;
  visuals::ScaleSettings ScaleSettings;
  std::vector<std::shared_ptr<TransformAction>> Actions;
  engine::Event<> m_ActionEnable;
  engine::Event<> m_ActionOnPlay;
  glm::vec3 m_LastPositionHelper = m_NoSetVector;

  void Awake() override;
  void OnEnable() override;
  void OnUpdate() override;

  // Restarts the timers of the channels that are on (rotation, position, scale) and raises the
  // play actions.
  void Play();
  // Holds the channels that are on at their start until Play().
  void Stop();
  // The enable handler again, while the component is active and enabled (a disabled one is never
  // put back in the update list).
  void ResetTimers() override;
  bool isActiveAndEnabled() const override { return IsActiveAndEnabled(); }
  // Target back to the identity pose at the origin, then the enable handler.
  void SetToDefault();
  void ResetScaleTime();
  void RegisterActions();
  void ResetAllActions();
  void AddActionEnabled(const TransformAction::Callback& callback);
  void AddActionOnPlay(const TransformAction::Callback& callback);
  // Hooks the callback to the loop events of the shared timing and of the channel's own one.
  void AddActionAnimation(TransformAction::Targets target, const TransformAction::AnimationCallback& callback);

  // The enable handler's work (registration aside). An action that restarts its own animator from
  // the enable actions does not start it again while it runs.
  void RunEnableHandler();

  // The timer a channel runs on.
  TimeControler& TimerOf(Settings& settings) {
    return settings.AdvancedTiming ? settings.TimeSettings : GlobalTimeSettings;
  }

 private:
  void UpdateRotation(engine::Transform& target, float globalT, float dt);
  void UpdateScale(engine::Transform& target, float globalT, float dt);
  void UpdatePosition(engine::Transform& target, float globalT, float dt);
  void RotateByDirection(engine::Transform& target);
  glm::vec2 ShapePoint(float p) const;

  bool m_InEnable = false;
};

}  // namespace zindle::visuals
