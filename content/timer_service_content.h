#pragma once
// The one timer service of the managers scene, which the daily rewards and the special offers
// both keep their timers in.

namespace engine {
class Transform;
}

namespace zindle::content {

// Adds the service under the managers unless one is there already. It has to wake before the
// timers that look it up when they wake.
void EnsureTimerService(engine::Transform* managers);

}  // namespace zindle::content
