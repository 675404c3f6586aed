#pragma once
// The window "Gift": a gift box that opens after a rewarded video, or at once when the gift is
// pre-opened, shows its content (or, for a skin the player owns, the reimbursement), grants it
// silently and keeps the feedback for the close, when the coins fly from the close button. A won
// skin can be worn from the equip button. It closes with GiftResult(opened).
//
// The grant goes through the gift's own claim: a gift pays once, however often its window is
// opened again.

#include "interface/buttons/video_button.h"
#include "meta/game_windows/zindle_window_controller.h"
#include "meta/gifts/gift_context.h"
#include "meta/reward_displays/reward_display.h"
#include "platform/engine/object.h"
#include "platform/engine/rendering/animator.h"
#include "platform/engine/ui/button.h"
#include "view/loc/localize.h"

namespace zindle {

class GiftWindowController : public ZindleWindowController<GiftContext> {
 public:
  static constexpr const char* kReset = "Reset";
  static constexpr const char* kOpen = "Open";
  static constexpr const char* kIsDuplicate = "IsDuplicate";

  // ---- editor data; each may be missing ----
  engine::Ref<RewardDisplay> GiftRewardDisplay;
  engine::Ref<RewardDisplay> DuplicateReimbursementRewardDisplay;
  engine::Ref<VideoButton> OpenButton;
  engine::Ref<engine::Button> EquipCloseButton;
  engine::Ref<engine::Button> ClaimCloseButton;
  engine::Ref<engine::Animator> GiftAnimator;
  engine::Ref<Localize> TitleLocalize;
  std::string TitleTermStandard;
  std::string TitleTermPreOpened;

  bool IsOpened() const { return _claimed; }

  void OnWindowOpened() override;
  void OnShow() override;
  void OnHide() override;
  // The back key closes as the close button does.
  void HandleBackKeyPress() override;

  void Open();
  void OnCloseClicked();
  void OnEquipClicked();

 protected:
  void PrepareToOpenWindow(GiftContext* context) override;

 private:
  void RunPendingClaim();

  bool _claimed = false;
  RewardFeedback _claimAction;
  engine::Ref<VideoButton> _subscribedVideo;
  engine::Ref<engine::Button> _subscribedClose;
  engine::Ref<engine::Button> _subscribedEquip;
};

// Sounds the gift box's animation plays at its key moments.
class GiftAnimSounds : public engine::Behaviour {
 public:
  void PlaySoundWindup();
  void PlaySoundPop();
  void PlaySoundBubblePop();
  void PlaySoundImpact();
  void PlaySoundImpactBigger();
  void PlaySoundShowReward();
  void PlaySoundDuplicate();
};

}  // namespace zindle
