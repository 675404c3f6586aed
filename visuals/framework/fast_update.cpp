#include "visuals/framework/fast_update.h"

#include <algorithm>
#include <exception>
#include <string>

#include "platform/engine/frame_drivers.h"
#include "platform/engine/log.h"
#include "visuals/framework/update_in_editor_core.h"

namespace zindle::visuals {

namespace {

void RemoveLastEqual(std::vector<UpdateCallback>& list, const UpdateCallback& callback) {
  const auto it = std::find(list.rbegin(), list.rend(), callback);
  if (it != list.rend()) list.erase(std::next(it).base());
}

const char* OperationName(UpdateOperation operation) {
  switch (operation) {
    case UpdateOperation::OnBeforeUpdate:
      return "OnBeforeUpdate";
    case UpdateOperation::OnUpdate:
      return "OnUpdate";
    case UpdateOperation::OnAfterUpdate:
      return "OnAfterUpdate";
  }
  return "?";
}

void ReportFailure(UpdateInEditorCore& component, UpdateOperation operation, const std::string& what) {
  // A broken component would otherwise fill the log every frame.
  if (!VisualContext::Get().failedComponents.insert(component.GetInstanceID()).second) return;
  engine::Log::Error("[FastUpdate] " + std::string(OperationName(operation)) + " of '" + component.Name() +
                     "' threw: " + what);
}

void RunPhase(const std::vector<UpdateCallback>& live) {
  // A copy: callbacks may add and remove entries while the phase runs.
  const std::vector<UpdateCallback> list = live;
  for (const UpdateCallback& callback : list) {
    UpdateInEditorCore* component = callback.component.Get();
    if (component == nullptr) continue;
    try {
      switch (callback.operation) {
        case UpdateOperation::OnBeforeUpdate:
          component->OnBeforeUpdate();
          break;
        case UpdateOperation::OnUpdate:
          component->OnUpdate();
          break;
        case UpdateOperation::OnAfterUpdate:
          component->OnAfterUpdate();
          break;
      }
    } catch (const std::exception& e) {
      if (UpdateInEditorCore* still = callback.component.Get()) ReportFailure(*still, callback.operation, e.what());
    } catch (...) {
      if (UpdateInEditorCore* still = callback.component.Get()) {
        ReportFailure(*still, callback.operation, "an exception that is not a std::exception");
      }
    }
  }
}

// The loop runs as a frame driver: after every behaviour's Update (the game root's fan-out to its
// services included), before the frame's routines and LateUpdate. So the framework animates on top
// of what the game placed this frame, and the cameras, canvases and trails of LateUpdate see the
// animated poses. The player's teardown resets the framework's state with it.
const bool kFastUpdateDriven = engine::FrameDrivers::Add(engine::FrameDriver{
    nullptr, [](float, float) { FastUpdate::UpdateFromMono(); }, [] { VisualContext::Get().reset(); }});

}  // namespace

void FastUpdate::AddOnBeforeUpdate(const UpdateCallback& callback) {
  (void)kFastUpdateDriven;
  VisualContext::Get().beforeUpdate.push_back(callback);
}
void FastUpdate::AddOnUpdate(const UpdateCallback& callback) {
  (void)kFastUpdateDriven;
  VisualContext::Get().update.push_back(callback);
}
void FastUpdate::AddOnAfterUpdate(const UpdateCallback& callback) {
  (void)kFastUpdateDriven;
  VisualContext::Get().afterUpdate.push_back(callback);
}
void FastUpdate::RemoveOnBeforeUpdate(const UpdateCallback& callback) {
  RemoveLastEqual(VisualContext::Get().beforeUpdate, callback);
}
void FastUpdate::RemoveOnUpdate(const UpdateCallback& callback) { RemoveLastEqual(VisualContext::Get().update, callback); }
void FastUpdate::RemoveOnAfterUpdate(const UpdateCallback& callback) {
  RemoveLastEqual(VisualContext::Get().afterUpdate, callback);
}

void FastUpdate::UpdateFromMono() {
  VisualContext& context = VisualContext::Get();
  RunPhase(context.beforeUpdate);
  RunPhase(context.update);
  RunPhase(context.afterUpdate);
}

const std::vector<UpdateCallback>& FastUpdate::BeforeUpdateList() { return VisualContext::Get().beforeUpdate; }
const std::vector<UpdateCallback>& FastUpdate::UpdateList() { return VisualContext::Get().update; }
const std::vector<UpdateCallback>& FastUpdate::AfterUpdateList() { return VisualContext::Get().afterUpdate; }

}  // namespace zindle::visuals
