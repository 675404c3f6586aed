#pragma once
// The window "ForceUpdate": a newer version of the app, with an optional reward for updating. The
// update button opens the store page at every click and reports the accepted offer at the first
// click of an opening; the not-now button (absent when the update is forced) reports the offer
// declined and closes with ForceUpdateResult(false).

#include <memory>

#include "core/versioning/version_number.h"
#include "meta/game_windows/zindle_window_controller.h"
#include "meta/reward_displays/reward_display.h"
#include "meta/rewards/a_zindle_reward_instance.h"
#include "platform/engine/object.h"
#include "platform/engine/ui/button.h"
#include "platform/engine/ui/text.h"

namespace engine {
class GameObject;
}

namespace zindle {

struct ForceUpdateContext {
  VersionNumber UserVersion;
  VersionNumber NewVersion;
  // May be null.
  std::shared_ptr<AZindleRewardInstance> UpdateReward;
  bool IsForcedUpdate = false;
};

struct ForceUpdateResult {
  bool AcceptedUpdate = false;
};

class ForceUpdateWindowController : public ZindleWindowController<ForceUpdateContext> {
 public:
  // ---- editor data; each may be missing ----
  engine::Ref<engine::Text> UserVersionDisplay;
  engine::Ref<engine::Text> NewVersionDisplay;
  engine::Ref<engine::GameObject> RewardDisplayTitle;
  engine::Ref<zindle::RewardDisplay> RewardDisplay;
  engine::Ref<engine::Button> ButtonUpdate;
  engine::Ref<engine::Button> ButtonNotNow;

  void OnShow() override;
  void OnHide() override;
  void OnUpdateClicked();
  void OnNotNowClicked();

 protected:
  void PrepareToOpenWindow(ForceUpdateContext* context) override;

 private:
  bool _hasAlreadyClickedUpdate = false;
  engine::Ref<engine::Button> _subscribedUpdate;
  engine::Ref<engine::Button> _subscribedNotNow;
};

}  // namespace zindle
