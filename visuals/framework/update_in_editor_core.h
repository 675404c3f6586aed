#pragma once
// The base of every component of the visual framework. While the component is enabled its update
// operations sit in the framework's update lists (fast_update.h): by default only OnUpdate, in the
// update list. Enabling removes and re-adds each callback, so a component is never listed twice by
// its own enables; disabling or destroying takes it out of every list whatever its flags say now.
//
// Subclasses that extend the enable, disable or destroy handlers call these ones.

#include "platform/engine/component.h"

namespace zindle::visuals {

class UpdateInEditorCore : public engine::Behaviour {
 public:
  // The list that receives OnUpdate.
  enum class UpdateExecutionOrder { OnBeforeUpdate = 0, OnUpdate = 1, OnAfterUpdate = 2 };

  virtual bool RegisterOnBeforeUpdate() const { return false; }
  virtual bool RegisterOnUpdate() const { return true; }
  virtual bool RegisterOnAfterUpdate() const { return false; }
  virtual UpdateExecutionOrder OnUpdateExecutionOrder() const { return UpdateExecutionOrder::OnUpdate; }

  virtual void OnBeforeUpdate() {}
  virtual void OnUpdate() {}
  virtual void OnAfterUpdate() {}

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  // The game's scaled time since start, and the unscaled length of the last frame: the framework
  // animates on unscaled time, so it goes on while the game's time scale is 0.
  static float GetTime();
  static float GetDeltaTime();

 protected:
  void RegisterCallbacks();
  void RemoveCallbacks();
};

}  // namespace zindle::visuals
