/*
 * Adds a timer service below the managers unless their hierarchy already holds one, inactive
 * objects included, so each feature that needs timers can ask for it without creating a second.
 */
#include "content/timer_service_content.h"

#include "economy/timers/local_timer_manager.h"
#include "economy/timers/unbiased_local_timer_manager.h"
#include "platform/engine/game_object.h"

namespace zindle::content {

void EnsureTimerService(engine::Transform* managers) {
  if (managers->GetGameObject()->GetComponentInChildren<LocalTimerManager>(true) != nullptr) return;
  auto* timers = engine::GameObject::Create("TimerManager", managers)->AddComponent<UnbiasedLocalTimerManager>();
  timers->RegInGlobalManager = true;
  timers->MoveUnderGlobalManager = false;
}

}  // namespace zindle::content
