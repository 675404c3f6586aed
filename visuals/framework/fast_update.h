#pragma once
// The framework's own update loop: three ordered callback lists (before, update, after) run once
// per frame, in that order, by the platform's frame loop itself. There is no host object in a
// scene, so unloading a scene never stops the components of the scenes that remain.
//
// A list keeps the order callbacks were added in; adding one twice lists it twice, and removing
// takes out the last equal entry (an absent one is ignored). Each list is read afresh when its
// phase begins: a change made during a phase counts from the next phase that reads that list, so a
// component disabled earlier in a phase is still called in it (destruction is deferred to the end
// of the frame, so it is still alive then).
//
// A callback that throws is logged, once per component, and the rest of the phase runs.

#include <vector>

#include "visuals/framework/visual_context.h"

namespace zindle::visuals {

class FastUpdate {
 public:
  static void AddOnBeforeUpdate(const UpdateCallback& callback);
  static void AddOnUpdate(const UpdateCallback& callback);
  static void AddOnAfterUpdate(const UpdateCallback& callback);
  static void RemoveOnBeforeUpdate(const UpdateCallback& callback);
  static void RemoveOnUpdate(const UpdateCallback& callback);
  static void RemoveOnAfterUpdate(const UpdateCallback& callback);

  // The frame pass: before, update, after. The platform frame loop calls it once per frame.
  static void UpdateFromMono();

  static const std::vector<UpdateCallback>& BeforeUpdateList();
  static const std::vector<UpdateCallback>& UpdateList();
  static const std::vector<UpdateCallback>& AfterUpdateList();
};

}  // namespace zindle::visuals
