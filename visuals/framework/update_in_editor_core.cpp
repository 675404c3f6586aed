/*
 * Keeps a component's callbacks in the FastUpdate lists from enable to disable or destroy.
 * Registration asks the virtual Register methods once, at enable time, so a changed answer takes
 * effect at the next enable. Removal asks nothing and tries each possible place, which is harmless
 * for absent entries and lets disable and destroy both run it.
 */
#include "visuals/framework/update_in_editor_core.h"

#include "platform/engine/time.h"
#include "visuals/framework/fast_update.h"

namespace zindle::visuals {

void UpdateInEditorCore::OnEnable() { RegisterCallbacks(); }
void UpdateInEditorCore::OnDisable() { RemoveCallbacks(); }
void UpdateInEditorCore::OnDestroy() { RemoveCallbacks(); }

float UpdateInEditorCore::GetTime() { return engine::Time::time(); }
float UpdateInEditorCore::GetDeltaTime() { return engine::Time::unscaledDeltaTime(); }

void UpdateInEditorCore::RegisterCallbacks() {
  const UpdateCallback before{this, UpdateOperation::OnBeforeUpdate};
  const UpdateCallback update{this, UpdateOperation::OnUpdate};
  const UpdateCallback after{this, UpdateOperation::OnAfterUpdate};
  if (RegisterOnBeforeUpdate()) {
    FastUpdate::RemoveOnBeforeUpdate(before);
    FastUpdate::AddOnBeforeUpdate(before);
  }
  // OnUpdate is added after OnBeforeUpdate and before OnAfterUpdate, so when it shares a list with
  // one of them the two still run in that order.
  if (RegisterOnUpdate()) {
    switch (OnUpdateExecutionOrder()) {
      case UpdateExecutionOrder::OnUpdate:
        FastUpdate::RemoveOnUpdate(update);
        FastUpdate::AddOnUpdate(update);
        break;
      case UpdateExecutionOrder::OnAfterUpdate:
        FastUpdate::RemoveOnAfterUpdate(update);
        FastUpdate::AddOnAfterUpdate(update);
        break;
      case UpdateExecutionOrder::OnBeforeUpdate:
        FastUpdate::RemoveOnBeforeUpdate(update);
        FastUpdate::AddOnBeforeUpdate(update);
        break;
    }
  }
  if (RegisterOnAfterUpdate()) {
    FastUpdate::RemoveOnAfterUpdate(after);
    FastUpdate::AddOnAfterUpdate(after);
  }
}

void UpdateInEditorCore::RemoveCallbacks() {
  // OnUpdate may sit in a list other than the one OnUpdateExecutionOrder names now, so it is taken
  // out of all three.
  const UpdateCallback update{this, UpdateOperation::OnUpdate};
  FastUpdate::RemoveOnBeforeUpdate({this, UpdateOperation::OnBeforeUpdate});
  FastUpdate::RemoveOnAfterUpdate({this, UpdateOperation::OnAfterUpdate});
  FastUpdate::RemoveOnUpdate(update);
  FastUpdate::RemoveOnBeforeUpdate(update);
  FastUpdate::RemoveOnAfterUpdate(update);
}

}  // namespace zindle::visuals
