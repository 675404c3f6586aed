#pragma once
// The settings switch for the daily reward reminders. It shows the saved switch; until the player
// has answered the reminder question it hides its own object, as there is nothing to switch yet.
// A click flips the reminders (saved and signalled) and counts as the player's decision.

#include "platform/engine/component.h"
#include "platform/engine/object.h"

namespace engine {
class Button;
}

namespace zindle {

class AToggleableBehaviour;
class IDailyRewardsManager;

class DailyRewardSysNotificationToggle : public engine::Behaviour {
 public:
  // ---- editor data ----
  engine::Ref<AToggleableBehaviour> Toggle;

  void OnClick();
  void RefreshToggle();

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  // The service, looked up once and kept (null once it is gone).
  IDailyRewardsManager* Service();

  engine::Ref<engine::Button> _button;
  engine::Ref<engine::Object> _serviceObject;
  IDailyRewardsManager* _service = nullptr;
  bool _serviceLookedUp = false;
  bool _listening = false;
};

}  // namespace zindle
